#include "repositories/note_repository.h"

#include "services/net/dio_client.h"
#include "services/net/repository_conventions.h"
#include "services/net/repository_exception.h"
#include "services/net/rest_call.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

constexpr RestCall::Origin kNoteRepository{lcContent, "NoteRepository"};

QString notePath(const QString& id)
{
    return QStringLiteral("/notes/") + Conventions::pathSegment(id);
}

QString libraryPath(const QString& tag)
{
    return QStringLiteral("/notes/library/") + Conventions::pathSegment(tag);
}

Json noteBody(const NoteRepository::NoteValues& values)
{
    Json body = Json::object();
    body["title"] = JsonWrite::text(values.title);
    body["content"] = JsonWrite::text(values.content);
    body["tags"] = JsonWrite::textList(values.tags);
    body["isPrivate"] = values.isPrivate;
    return body;
}

Json feedbackBody(const QString& feedback, const QString& userId)
{
    Json body = Json::object();
    body["userId"] = JsonWrite::text(userId);
    body["feedbackType"] = "relevance";
    body["feedback"] = JsonWrite::text(feedback);
    return body;
}

HttpRequest quiet(HttpRequest request)
{
    request.suppressErrorToast = true;
    return request;
}

// The note under "data" of a success reply; none when the reply is not a success.
std::optional<Note> noteOf(const Json& body)
{
    const std::optional<Json> data = Conventions::statusEnvelope(body);
    if (!data) {
        return std::nullopt;
    }
    Conventions::requireObject(*data, "data");
    return Note::fromJson(*data);
}

bool isPlaybook(const Json& item)
{
    if (JsonRead::trueOnlyFlag(item, "isPlaybook")) {
        return true;
    }
    const Json* tags = JsonRead::find(item, "tags");
    if (!tags || !tags->is_array()) {
        return false;
    }
    for (const Json& tag : *tags) {
        if (tag.is_string() && tag.get_ref<const std::string&>().rfind("playbook:", 0) == 0) {
            return true;
        }
    }
    return false;
}

// What one page of the scan gave, and whether the scan goes on.
struct ScanStep {
    bool goOn = false;
};

// Reads one page of the scan into found; throws for a reading failure.
ScanStep scanPage(const Json& body, QList<PlaybookNoteEntry>& found)
{
    const std::optional<Json> data = Conventions::statusEnvelope(body);
    if (!data || !data->is_object()) {
        return {};
    }
    const Json* items = JsonRead::find(*data, "items");
    if (!items) {
        return {};
    }
    if (!items->is_array()) {
        throw JsonReadError(
            JsonReadError::Kind::Type, QStringLiteral("items"),
            QStringLiteral("expected a list, found %1").arg(JsonRead::typeName(*items)));
    }
    if (items->empty()) {
        return {};
    }
    for (const Json& item : *items) {
        if (item.is_object() && isPlaybook(item)) {
            found.append(PlaybookNoteEntry::fromJson(item));
        }
    }
    if (const Json* pagination = JsonRead::lenientObject(*data, "pagination")) {
        return {.goOn = JsonRead::trueOnlyFlag(*pagination, "hasMore")};
    }
    return {.goOn = items->size() >= static_cast<std::size_t>(NoteRepository::kScanPageSize)};
}

HttpRequest scanRequest(int page)
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/notes"));
    request.query = Conventions::pageQuery(
        PaginationParams{.page = page, .limit = NoteRepository::kScanPageSize});
    return request;
}

} // namespace

QCoro::Task<PaginatedResponse<Note>> NoteRepository::getNotes(PaginationParams request,
                                                              std::optional<QString> search)
{
    HttpRequest get = HttpRequest::get(QStringLiteral("/notes"));
    get.query = Conventions::pageQuery(request, search);
    return RestCall::json(kNoteRepository.repository(QStringLiteral("Failed to fetch notes")),
                          std::move(get), [request](const Json& body) {
                              const std::optional<Json> data = Conventions::statusEnvelope(body);
                              if (!data) {
                                  return Conventions::emptyPage<Note>(request);
                              }
                              return Conventions::directPage<Note>(*data);
                          });
}

QCoro::Task<std::optional<Note>> NoteRepository::getNote(QString id)
{
    return RestCall::orElse(
        RestCall::json(
            kNoteRepository.repository(QStringLiteral("Failed to fetch note ") + id),
            [id] { return HttpRequest::get(notePath(id)); }, noteOf),
        std::nullopt);
}

QCoro::Task<std::optional<Note>> NoteRepository::createNote(NoteValues values)
{
    return RestCall::orElse(
        RestCall::json(kNoteRepository.repository(QStringLiteral("Failed to create note")),
                       HttpRequest::post(QStringLiteral("/notes"), noteBody(values)), noteOf),
        std::nullopt);
}

QCoro::Task<std::optional<Note>> NoteRepository::updateNote(QString id, NoteValues values)
{
    return RestCall::orElse(
        RestCall::json(
            kNoteRepository.repository(QStringLiteral("Failed to update note ") + id),
            [id, values] { return HttpRequest::put(notePath(id), noteBody(values)); }, noteOf),
        std::nullopt);
}

QCoro::Task<bool> NoteRepository::deleteNote(QString id)
{
    return RestCall::orElse(
        RestCall::json(
            kNoteRepository.repository(QStringLiteral("Failed to delete note ") + id),
            [id] { return HttpRequest::del(notePath(id)); },
            [](const Json& body) { return Conventions::statusEnvelope(body).has_value(); }),
        false);
}

QCoro::Task<JsonObject> NoteRepository::performBulkAction(JsonObject action)
{
    auto call = RestCall::json(
        kNoteRepository.repository(QStringLiteral("Failed to perform bulk action")),
        HttpRequest::post(QStringLiteral("/notes/bulk"), action.json()), [](const Json& body) {
            if (!Conventions::statusEnvelope(body)) {
                throw RepositoryException(QStringLiteral("Bulk action failed"));
            }
            return JsonObject(body);
        });
    QString failure;
    try {
        co_return co_await std::move(call);
    } catch (const std::exception& error) {
        failure = Conventions::errorText(error);
    }
    throw RepositoryException(QStringLiteral("Failed to perform bulk action: ") + failure);
}

QCoro::Task<bool> NoteRepository::recordRelevanceFeedback(QString feedback, QString userId)
{
    return RestCall::orElse(
        RestCall::json(
            kNoteRepository.repository(QStringLiteral("Failed to record relevance feedback")),
            HttpRequest::post(QStringLiteral("/notes/feedback"), feedbackBody(feedback, userId)),
            [](const Json& body) { return Conventions::statusEnvelope(body).has_value(); }),
        false);
}

QCoro::Task<QList<PlaybookLibraryEntry>> NoteRepository::listPlaybookLibrary()
{
    return RestCall::json(
        kNoteRepository.repository(QStringLiteral("Failed to fetch playbook library")),
        quiet(HttpRequest::get(QStringLiteral("/notes/library"))), [](const Json& body) {
            QList<PlaybookLibraryEntry> entries;
            const std::optional<Json> data = Conventions::statusEnvelope(body);
            if (data && data->is_object()) {
                const Json* items = JsonRead::find(*data, "items");
                if (items && !items->is_array()) {
                    throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("items"),
                                        QStringLiteral("expected a list, found %1")
                                            .arg(JsonRead::typeName(*items)));
                }
                JsonRead::forEachObject(*data, "items", [&](const Json& item) {
                    entries.append(PlaybookLibraryEntry::fromJson(item));
                });
            }
            return entries;
        });
}

QCoro::Task<std::optional<LibraryPlaybookDetail>> NoteRepository::getLibraryPlaybook(QString tag)
{
    return RestCall::orElse(
        RestCall::json(
            kNoteRepository.repository(QStringLiteral("Failed to fetch library playbook ") + tag),
            [tag] { return quiet(HttpRequest::get(libraryPath(tag))); },
            [](const Json& body) -> std::optional<LibraryPlaybookDetail> {
                const std::optional<Json> data = Conventions::statusEnvelope(body);
                if (data && data->is_object()) {
                    return LibraryPlaybookDetail::fromJson(*data);
                }
                return std::nullopt;
            }),
        std::nullopt);
}

QCoro::Task<PlaybookImportResult> NoteRepository::importPlaybook(QString tag)
{
    return RestCall::json(
        kNoteRepository.repository(QStringLiteral("Failed to import playbook ") + tag),
        [tag] { return quiet(HttpRequest::post(libraryPath(tag) + QStringLiteral("/import"))); },
        [](const Json& body) {
            const std::optional<Json> data = Conventions::statusEnvelope(body);
            if (!data || !data->is_object()) {
                throw RepositoryException(QStringLiteral("Failed to import playbook"));
            }
            return PlaybookImportResult::fromJson(*data);
        });
}

QCoro::Task<QList<PlaybookNoteEntry>> NoteRepository::listPlaybookNotes()
{
    const auto scan = []() -> QCoro::Task<QList<PlaybookNoteEntry>> {
        QList<PlaybookNoteEntry> found;
        for (int page = 1; page <= kScanPageLimit; ++page) {
            auto reading = DioClient::instance().request(scanRequest(page));
            const HttpResponse response = co_await std::move(reading);
            if (!scanPage(response.data(), found).goOn) {
                break;
            }
            if (page == kScanPageLimit) {
                consolePrint(lcContent(),
                             QStringLiteral("[NoteRepository] listPlaybookNotes stopped at %1 "
                                            "pages (%2 playbooks from %3 notes scanned) — there "
                                            "may be more.")
                                 .arg(kScanPageLimit)
                                 .arg(found.size())
                                 .arg(kScanPageLimit * kScanPageSize));
            }
        }
        co_return found;
    };
    return RestCall::guarded(
        kNoteRepository.repository(QStringLiteral("Failed to list playbook notes")), scan);
}
