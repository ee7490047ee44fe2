#include "services/routines_sequences_service.h"

#include "services/dio_client.h"
#include "services/domain_reply.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

QString routinesSeg(const QString& id)
{
    return RepositoryConventions::pathSegment(id);
}

// "data" as a list, or a page's "items" (which must then be a list).
QList<Json> routinesListRule(const Json& body)
{
    const Json* data = body.is_object() ? JsonRead::find(body, "data") : nullptr;
    if (!data) {
        return {};
    }
    if (data->is_array()) {
        return DomainReply::objectsOf(*data);
    }
    if (!data->is_object()) {
        return {};
    }
    const Json* items = JsonRead::find(*data, "items");
    if (items && !items->is_array()) {
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("data.items"),
                            QStringLiteral("expected a list, found ") + JsonRead::typeName(*items));
    }
    return items ? DomainReply::objectsOf(*items) : QList<Json>();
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

template <class T> QList<T> routinesReadAll(const QList<Json>& entries)
{
    QList<T> records;
    for (const Json& entry : entries) {
        records.append(T::fromJson(entry));
    }
    return records;
}

template <class T> std::optional<T> routinesRecord(const Json& body)
{
    if (const Json* data = DomainReply::dataObject(body)) {
        return T::fromJson(*data);
    }
    return std::nullopt;
}

Json routinesStatusBody(const char* word)
{
    Json body = Json::object();
    body["status"] = word;
    return body;
}

void routinesLog(const char* tag, const QString& what, const std::exception_ptr& failure)
{
    consolePrint(QLatin1Char('[') + QLatin1String(tag) + QStringLiteral("] ") + what +
                 QStringLiteral(" failed: ") + AsyncErrors::describe(failure));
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

QCoro::Task<HttpResponse> routinesSend(HttpRequest request)
{
    co_return co_await DioClient::instance().request(std::move(request));
}

} // namespace

QCoro::Task<QList<Routine>> RoutinesService::listRoutines() const
{
    std::exception_ptr failure;
    try {
        const HttpResponse response = co_await routinesSend(HttpRequest::get(QStringLiteral("/routines")));
        co_return routinesReadAll<Routine>(routinesListRule(response.data()));
    } catch (...) {
        failure = std::current_exception();
    }
    routinesLog("RoutinesService", QStringLiteral("listRoutines"), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<Routine>> RoutinesService::patchStatus(QString routineId,
                                                                 RoutineStatus status) const
{
    std::exception_ptr failure;
    try {
        const HttpRequest request = HttpRequest::patch(QStringLiteral("/routines/") + routinesSeg(routineId),
                                                       routinesStatusBody(routineWire(status)));
        const HttpResponse response = co_await routinesSend(request);
        co_return routinesRecord<Routine>(response.data());
    } catch (...) {
        failure = std::current_exception();
    }
    routinesLog("RoutinesService", QStringLiteral("patchStatus(") + routineId + QLatin1Char(')'), failure);
    std::rethrow_exception(failure);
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
    std::exception_ptr failure;
    try {
        const HttpRequest request =
            HttpRequest::post(QStringLiteral("/routines/") + routinesSeg(routineId) + QStringLiteral("/trigger"));
        co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), request);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    routinesLog("RoutinesService", QStringLiteral("trigger(") + routineId + QLatin1Char(')'), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<bool> RoutinesService::remove(QString routineId) const
{
    std::exception_ptr failure;
    try {
        const HttpRequest request = HttpRequest::del(QStringLiteral("/routines/") + routinesSeg(routineId));
        co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), request);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    routinesLog("RoutinesService", QStringLiteral("remove(") + routineId + QLatin1Char(')'), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<QList<CheckinLibraryEntry>> RoutinesService::listLibrary() const
{
    std::exception_ptr failure;
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/routines/library"));
        request.suppressErrorToast = true;
        const HttpResponse response = co_await routinesSend(request);
        co_return routinesReadAll<CheckinLibraryEntry>(routinesLibraryRule(response.data()));
    } catch (...) {
        failure = std::current_exception();
    }
    routinesLog("RoutinesService", QStringLiteral("listLibrary"), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<CheckinImportResult> RoutinesService::importFromLibrary(QString tag) const
{
    std::exception_ptr failure;
    try {
        HttpRequest request = HttpRequest::post(QStringLiteral("/routines/library/") + routinesSeg(tag) +
                                                QStringLiteral("/import"));
        request.suppressErrorToast = true;
        const HttpResponse response = co_await routinesSend(request);
        const Json* data = DomainReply::dataObject(response.data());
        if (!DomainReply::hasSuccessStatus(response.data()) || !data) {
            throw std::runtime_error("Failed to import check-in");
        }
        co_return CheckinImportResult::fromJson(*data);
    } catch (...) {
        failure = std::current_exception();
    }
    routinesLog("RoutinesService", QStringLiteral("importFromLibrary(") + tag + QLatin1Char(')'), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<QList<Sequence>> SequencesService::listSequences() const
{
    std::exception_ptr failure;
    try {
        const HttpResponse response = co_await routinesSend(HttpRequest::get(QStringLiteral("/sequences")));
        co_return routinesReadAll<Sequence>(routinesListRule(response.data()));
    } catch (...) {
        failure = std::current_exception();
    }
    routinesLog("SequencesService", QStringLiteral("listSequences"), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<Sequence>> SequencesService::getSequence(QString sequenceId) const
{
    if (sequenceId.trimmed().isEmpty()) {
        co_return std::nullopt;
    }
    std::exception_ptr failure;
    try {
        const HttpResponse response =
            co_await routinesSend(HttpRequest::get(QStringLiteral("/sequences/") + routinesSeg(sequenceId)));
        co_return routinesRecord<Sequence>(response.data());
    } catch (...) {
        failure = std::current_exception();
    }
    routinesLog("SequencesService", QStringLiteral("getSequence(") + sequenceId + QLatin1Char(')'), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<QList<SequenceEnrollment>> SequencesService::listEnrollments(QString sequenceId) const
{
    std::exception_ptr failure;
    try {
        const HttpResponse response = co_await routinesSend(HttpRequest::get(
            QStringLiteral("/sequences/") + routinesSeg(sequenceId) + QStringLiteral("/enrollments")));
        co_return routinesReadAll<SequenceEnrollment>(routinesListRule(response.data()));
    } catch (...) {
        failure = std::current_exception();
    }
    routinesLog("SequencesService", QStringLiteral("listEnrollments(") + sequenceId + QLatin1Char(')'),
                failure);
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<SequenceEnrollment>>
SequencesService::patchEnrollment(QString sequenceId, QString enrollmentId,
                                  EnrollmentStatus status) const
{
    std::exception_ptr failure;
    try {
        const HttpRequest request = HttpRequest::patch(
            QStringLiteral("/sequences/") + routinesSeg(sequenceId) + QStringLiteral("/enrollments/") +
                routinesSeg(enrollmentId),
            routinesStatusBody(enrollmentWire(status)));
        const HttpResponse response = co_await routinesSend(request);
        co_return routinesRecord<SequenceEnrollment>(response.data());
    } catch (...) {
        failure = std::current_exception();
    }
    routinesLog("SequencesService",
                QStringLiteral("patchEnrollment(") + sequenceId + QLatin1Char('/') + enrollmentId +
                    QLatin1Char(')'),
                failure);
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<Sequence>> SequencesService::patchStatus(QString sequenceId,
                                                                   SequenceStatus status) const
{
    std::exception_ptr failure;
    try {
        const HttpRequest request = HttpRequest::patch(QStringLiteral("/sequences/") + routinesSeg(sequenceId),
                                                       routinesStatusBody(sequenceWire(status)));
        const HttpResponse response = co_await routinesSend(request);
        co_return routinesRecord<Sequence>(response.data());
    } catch (...) {
        failure = std::current_exception();
    }
    routinesLog("SequencesService", QStringLiteral("patchStatus(") + sequenceId + QLatin1Char(')'), failure);
    std::rethrow_exception(failure);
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
    std::exception_ptr failure;
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/sequences/library"));
        request.suppressErrorToast = true;
        const HttpResponse response = co_await routinesSend(request);
        co_return routinesReadAll<FollowUpPlanLibraryEntry>(routinesLibraryRule(response.data()));
    } catch (...) {
        failure = std::current_exception();
    }
    routinesLog("SequencesService", QStringLiteral("listLibrary"), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<FollowUpPlanLibraryDetail>>
SequencesService::getLibraryEntry(QString tag) const
{
    std::optional<FollowUpPlanLibraryDetail> detail;
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/sequences/library/") + routinesSeg(tag));
        request.suppressErrorToast = true;
        const HttpResponse response = co_await routinesSend(request);
        const Json* data = DomainReply::dataObject(response.data());
        if (DomainReply::hasSuccessStatus(response.data()) && data) {
            detail = FollowUpPlanLibraryDetail::fromJson(*data);
        }
    } catch (...) {
        routinesLog("SequencesService", QStringLiteral("getLibraryEntry(") + tag + QLatin1Char(')'),
                    std::current_exception());
        detail.reset();
    }
    co_return detail;
}

QCoro::Task<FollowUpPlanImportResult> SequencesService::importFromLibrary(QString tag) const
{
    std::exception_ptr failure;
    try {
        HttpRequest request = HttpRequest::post(QStringLiteral("/sequences/library/") + routinesSeg(tag) +
                                                QStringLiteral("/import"));
        request.suppressErrorToast = true;
        const HttpResponse response = co_await routinesSend(request);
        const Json* data = DomainReply::dataObject(response.data());
        if (!DomainReply::hasSuccessStatus(response.data()) || !data) {
            throw std::runtime_error("Failed to import follow-up plan");
        }
        co_return FollowUpPlanImportResult::fromJson(*data);
    } catch (...) {
        failure = std::current_exception();
    }
    routinesLog("SequencesService", QStringLiteral("importFromLibrary(") + tag + QLatin1Char(')'), failure);
    std::rethrow_exception(failure);
}
