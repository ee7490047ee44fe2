#include "services/rest/office/routines_sequences_service.h"

#include "services/net/domain_reply.h"
#include "services/net/http_request.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

QString routinesSeg(const QString& id)
{
    return RepositoryConventions::pathSegment(id);
}

QList<Json> routinesLibraryRule(const Json& body)
{
    const Json* data = DomainReply::dataObject(body);
    if (!DomainReply::hasSuccessStatus(body) || !data) {
        return {};
    }
    const Json* items = JsonRead::find(*data, "items");
    if (items && !items->is_array()) {
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("data.items"),
                            QStringLiteral("expected a list, found ") + JsonRead::typeName(*items));
    }
    return items ? DomainReply::objectsOf(*items) : QList<Json>();
}

Json routinesStatusBody(const char* word)
{
    Json body = Json::object();
    body["status"] = word;
    return body;
}

const char* routineWire(RoutineStatus status)
{
    switch (status) {
    case RoutineStatus::paused:
        return "PAUSED";
    case RoutineStatus::completed:
        return "COMPLETED";
    case RoutineStatus::cancelled:
        return "CANCELLED";
    case RoutineStatus::scheduled:
    case RoutineStatus::unknown:
        break;
    }
    return "SCHEDULED";
}

const char* sequenceWire(SequenceStatus status)
{
    switch (status) {
    case SequenceStatus::paused:
        return "PAUSED";
    case SequenceStatus::archived:
        return "ARCHIVED";
    case SequenceStatus::active:
    case SequenceStatus::unknown:
        break;
    }
    return "ACTIVE";
}

const char* enrollmentWire(EnrollmentStatus status)
{
    switch (status) {
    case EnrollmentStatus::waiting:
        return "WAITING";
    case EnrollmentStatus::paused:
        return "PAUSED";
    case EnrollmentStatus::replied:
        return "REPLIED";
    case EnrollmentStatus::completed:
        return "COMPLETED";
    case EnrollmentStatus::stopped:
        return "STOPPED";
    case EnrollmentStatus::active:
    case EnrollmentStatus::unknown:
        break;
    }
    return "ACTIVE";
}

// What routines and sequences share: the service's name in its failure lines and the base of
// its paths.
struct RoutinesKind {
    RestCall::Origin origin;
    const char* base;
    // base + tail.
    [[nodiscard]] QString path(const QString& tail = {}) const
    {
        return QLatin1String(base) + tail;
    }
    // base + "/" + the encoded id + tail.
    [[nodiscard]] QString path(const QString& id, const QString& tail) const
    {
        return path(QLatin1Char('/') + routinesSeg(id) + tail);
    }
};

constexpr RoutinesKind kRoutinesKind{{lcOffice, "RoutinesService"}, "/routines"};
constexpr RoutinesKind kSequencesKind{{lcOffice, "SequencesService"}, "/sequences"};

HttpRequest routinesQuiet(HttpRequest request)
{
    request.suppressErrorToast = true;
    return request;
}

template <class T, class Source>
QCoro::Task<QList<T>> routinesList(RestCall::FailureLine failure, Source request)
{
    return RestCall::json(std::move(failure), std::move(request), [](const Json& body) {
        return DomainReply::records<T>(DomainReply::listOrPage(body));
    });
}

template <class T, class Source>
QCoro::Task<std::optional<T>> routinesGet(RestCall::FailureLine failure, Source request)
{
    return RestCall::json(std::move(failure), std::move(request), DomainReply::dataRecord<T>);
}

// PATCH base + "/" + id with {"status": status}: the record under "data", if any.
template <class T>
QCoro::Task<std::optional<T>> routinesPatchStatus(const RoutinesKind& kind, QString id,
                                                  const char* status)
{
    return routinesGet<T>(kind.origin.failed("patchStatus", id), [kind, id, status] {
        return HttpRequest::patch(kind.path(id, {}), routinesStatusBody(status));
    });
}

template <class T> QCoro::Task<QList<T>> routinesLibrary(const RoutinesKind& kind)
{
    return RestCall::json(
        kind.origin.failed(QStringLiteral("listLibrary")),
        routinesQuiet(HttpRequest::get(kind.path(QStringLiteral("/library")))),
        [](const Json& body) { return DomainReply::records<T>(routinesLibraryRule(body)); });
}

// POST base + "/library/" + tag + "/import": fails with refusal unless the reply is a success
// with a "data" object.
template <class T>
QCoro::Task<T> routinesImport(const RoutinesKind& kind, QString tag, const char* refusal)
{
    return RestCall::json(
        kind.origin.failed("importFromLibrary", tag),
        [kind, tag] {
            return routinesQuiet(HttpRequest::post(kind.path(
                QStringLiteral("/library/") + routinesSeg(tag) + QStringLiteral("/import"))));
        },
        [refusal](const Json& body) {
            const Json* data = DomainReply::dataObject(body);
            if (!DomainReply::hasSuccessStatus(body) || !data) {
                throw std::runtime_error(refusal);
            }
            return T::fromJson(*data);
        });
}

} // namespace

QCoro::Task<QList<Routine>> RoutinesService::listRoutines() const
{
    return routinesList<Routine>(kRoutinesKind.origin.failed(QStringLiteral("listRoutines")),
                                 HttpRequest::get(kRoutinesKind.path()));
}

QCoro::Task<std::optional<Routine>> RoutinesService::patchStatus(QString routineId,
                                                                 RoutineStatus status) const
{
    return routinesPatchStatus<Routine>(kRoutinesKind, std::move(routineId), routineWire(status));
}

QCoro::Task<std::optional<Routine>> RoutinesService::pause(QString routineId) const
{
    return patchStatus(std::move(routineId), RoutineStatus::paused);
}

QCoro::Task<std::optional<Routine>> RoutinesService::resume(QString routineId) const
{
    return patchStatus(std::move(routineId), RoutineStatus::scheduled);
}

QCoro::Task<bool> RoutinesService::trigger(QString routineId) const
{
    return RestCall::send(
        kRoutinesKind.origin.failed("trigger", routineId),
        [routineId] {
            return HttpRequest::post(kRoutinesKind.path(routineId, QStringLiteral("/trigger")));
        },
        [] { return true; });
}

QCoro::Task<bool> RoutinesService::remove(QString routineId) const
{
    return RestCall::send(
        kRoutinesKind.origin.failed("remove", routineId),
        [routineId] { return HttpRequest::del(kRoutinesKind.path(routineId, {})); },
        [] { return true; });
}

QCoro::Task<QList<CheckinLibraryEntry>> RoutinesService::listLibrary() const
{
    return routinesLibrary<CheckinLibraryEntry>(kRoutinesKind);
}

QCoro::Task<CheckinImportResult> RoutinesService::importFromLibrary(QString tag) const
{
    return routinesImport<CheckinImportResult>(kRoutinesKind, std::move(tag),
                                               "Failed to import check-in");
}

QCoro::Task<QList<Sequence>> SequencesService::listSequences() const
{
    return routinesList<Sequence>(kSequencesKind.origin.failed(QStringLiteral("listSequences")),
                                  HttpRequest::get(kSequencesKind.path()));
}

QCoro::Task<std::optional<Sequence>> SequencesService::getSequence(QString sequenceId) const
{
    if (sequenceId.trimmed().isEmpty()) {
        co_return std::nullopt;
    }
    auto call = routinesGet<Sequence>(
        kSequencesKind.origin.failed("getSequence", sequenceId),
        [sequenceId] { return HttpRequest::get(kSequencesKind.path(sequenceId, {})); });
    co_return co_await std::move(call);
}

QCoro::Task<QList<SequenceEnrollment>> SequencesService::listEnrollments(QString sequenceId) const
{
    return routinesList<SequenceEnrollment>(
        kSequencesKind.origin.failed("listEnrollments", sequenceId), [sequenceId] {
            return HttpRequest::get(
                kSequencesKind.path(sequenceId, QStringLiteral("/enrollments")));
        });
}

QCoro::Task<std::optional<SequenceEnrollment>>
SequencesService::patchEnrollment(QString sequenceId, QString enrollmentId,
                                  EnrollmentStatus status) const
{
    return routinesGet<SequenceEnrollment>(
        kSequencesKind.origin.failed(QStringLiteral("patchEnrollment(") + sequenceId +
                                     QLatin1Char('/') + enrollmentId + QLatin1Char(')')),
        [sequenceId, enrollmentId, status] {
            return HttpRequest::patch(
                kSequencesKind.path(sequenceId,
                                    QStringLiteral("/enrollments/") + routinesSeg(enrollmentId)),
                routinesStatusBody(enrollmentWire(status)));
        });
}

QCoro::Task<std::optional<Sequence>> SequencesService::patchStatus(QString sequenceId,
                                                                   SequenceStatus status) const
{
    return routinesPatchStatus<Sequence>(kSequencesKind, std::move(sequenceId),
                                         sequenceWire(status));
}

QCoro::Task<std::optional<Sequence>> SequencesService::pause(QString sequenceId) const
{
    return patchStatus(std::move(sequenceId), SequenceStatus::paused);
}

QCoro::Task<std::optional<Sequence>> SequencesService::resume(QString sequenceId) const
{
    return patchStatus(std::move(sequenceId), SequenceStatus::active);
}

QCoro::Task<std::optional<Sequence>> SequencesService::archive(QString sequenceId) const
{
    return patchStatus(std::move(sequenceId), SequenceStatus::archived);
}

QCoro::Task<QList<FollowUpPlanLibraryEntry>> SequencesService::listLibrary() const
{
    return routinesLibrary<FollowUpPlanLibraryEntry>(kSequencesKind);
}

QCoro::Task<std::optional<FollowUpPlanLibraryDetail>>
SequencesService::getLibraryEntry(QString tag) const
{
    return RestCall::orElse(RestCall::json(
                                kSequencesKind.origin.failed("getLibraryEntry", tag),
                                [tag] {
                                    return routinesQuiet(HttpRequest::get(kSequencesKind.path(
                                        QStringLiteral("/library/") + routinesSeg(tag))));
                                },
                                [](const Json& body) {
                                    const Json* data = DomainReply::dataObject(body);
                                    std::optional<FollowUpPlanLibraryDetail> detail;
                                    if (DomainReply::hasSuccessStatus(body) && data) {
                                        detail = FollowUpPlanLibraryDetail::fromJson(*data);
                                    }
                                    return detail;
                                }),
                            std::nullopt);
}

QCoro::Task<FollowUpPlanImportResult> SequencesService::importFromLibrary(QString tag) const
{
    return routinesImport<FollowUpPlanImportResult>(kSequencesKind, std::move(tag),
                                                    "Failed to import follow-up plan");
}
