#include "repositories/note_repository.h"

#include "services/dio_client.h"
#include "services/repository_conventions.h"
#include "services/repository_exception.h"
#include "utils/console.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

const QString kNoteRepositoryTag = QStringLiteral("NoteRepository");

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
    try {
        HttpRequest get = HttpRequest::get(QStringLiteral("/notes"));
        get.query = Conventions::pageQuery(request, search);
        const HttpResponse response = co_await DioClient::instance().request(std::move(get));
        const std::optional<Json> data = Conventions::statusEnvelope(response.data());
        if (!data) {
            co_return Conventions::emptyPage<Note>(request);
        }
        auto page = Conventions::directPage<Note>(*data);
        co_return page;
    } catch (const std::exception& error) {
        Conventions::logFailure(kNoteRepositoryTag, QStringLiteral("Failed to fetch notes"), error);
        throw;
    }
}

QCoro::Task<std::optional<Note>> NoteRepository::getNote(QString id)
{
    try {
        const HttpResponse response =
            co_await DioClient::instance().request(HttpRequest::get(notePath(id)));
        auto note = noteOf(response.data());
        co_return note;
    } catch (const std::exception& error) {
        Conventions::logFailure(kNoteRepositoryTag, QStringLiteral("Failed to fetch note ") + id,
                                error);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Note>> NoteRepository::createNote(NoteValues values)
{
    try {
        const HttpResponse response = co_await DioClient::instance().request(
            HttpRequest::post(QStringLiteral("/notes"), noteBody(values)));
        auto note = noteOf(response.data());
        co_return note;
    } catch (const std::exception& error) {
        Conventions::logFailure(kNoteRepositoryTag, QStringLiteral("Failed to create note"), error);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Note>> NoteRepository::updateNote(QString id, NoteValues values)
{
    try {
        const HttpResponse response = co_await DioClient::instance().request(
            HttpRequest::put(notePath(id), noteBody(values)));
        auto note = noteOf(response.data());
        co_return note;
    } catch (const std::exception& error) {
        Conventions::logFailure(kNoteRepositoryTag, QStringLiteral("Failed to update note ") + id,
                                error);
    }
    co_return std::nullopt;
}

QCoro::Task<bool> NoteRepository::deleteNote(QString id)
{
    try {
        const HttpResponse response =
            co_await DioClient::instance().request(HttpRequest::del(notePath(id)));
        co_return Conventions::statusEnvelope(response.data()).has_value();
    } catch (const std::exception& error) {
        Conventions::logFailure(kNoteRepositoryTag, QStringLiteral("Failed to delete note ") + id,
                                error);
    }
    co_return false;
}

QCoro::Task<JsonObject> NoteRepository::performBulkAction(JsonObject action)
{
    QString failure;
    try {
        const HttpResponse response = co_await DioClient::instance().request(
            HttpRequest::post(QStringLiteral("/notes/bulk"), action.json()));
        if (!Conventions::statusEnvelope(response.data())) {
            throw RepositoryException(QStringLiteral("Bulk action failed"));
        }
        co_return JsonObject(response.data());
    } catch (const std::exception& error) {
        Conventions::logFailure(kNoteRepositoryTag, QStringLiteral("Failed to perform bulk action"),
                                error);
        failure = Conventions::errorText(error);
    }
    throw RepositoryException(QStringLiteral("Failed to perform bulk action: ") + failure);
}

QCoro::Task<bool> NoteRepository::recordRelevanceFeedback(QString feedback, QString userId)
{
    try {
        const HttpResponse response = co_await DioClient::instance().request(
            HttpRequest::post(QStringLiteral("/notes/feedback"), feedbackBody(feedback, userId)));
        co_return Conventions::statusEnvelope(response.data()).has_value();
    } catch (const std::exception& error) {
        Conventions::logFailure(kNoteRepositoryTag,
                                QStringLiteral("Failed to record relevance feedback"), error);
    }
    co_return false;
}

QCoro::Task<QList<PlaybookLibraryEntry>> NoteRepository::listPlaybookLibrary()
{
    try {
        const HttpResponse response = co_await DioClient::instance().request(
            quiet(HttpRequest::get(QStringLiteral("/notes/library"))));
        QList<PlaybookLibraryEntry> entries;
        const std::optional<Json> data = Conventions::statusEnvelope(response.data());
        if (data && data->is_object()) {
            const Json* items = JsonRead::find(*data, "items");
            if (items && !items->is_array()) {
                throw JsonReadError(
                    JsonReadError::Kind::Type, QStringLiteral("items"),
                    QStringLiteral("expected a list, found %1").arg(JsonRead::typeName(*items)));
            }
            JsonRead::forEachObject(*data, "items", [&](const Json& item) {
                entries.append(PlaybookLibraryEntry::fromJson(item));
            });
        }
        co_return entries;
    } catch (const std::exception& error) {
        Conventions::logFailure(kNoteRepositoryTag,
                                QStringLiteral("Failed to fetch playbook library"), error);
        throw;
    }
}

QCoro::Task<std::optional<LibraryPlaybookDetail>> NoteRepository::getLibraryPlaybook(QString tag)
{
    try {
        const HttpResponse response =
            co_await DioClient::instance().request(quiet(HttpRequest::get(libraryPath(tag))));
        const std::optional<Json> data = Conventions::statusEnvelope(response.data());
        if (data && data->is_object()) {
            co_return LibraryPlaybookDetail::fromJson(*data);
        }
        co_return std::nullopt;
    } catch (const std::exception& error) {
        Conventions::logFailure(kNoteRepositoryTag,
                                QStringLiteral("Failed to fetch library playbook ") + tag, error);
    }
    co_return std::nullopt;
}

QCoro::Task<PlaybookImportResult> NoteRepository::importPlaybook(QString tag)
{
    try {
        const HttpResponse response = co_await DioClient::instance().request(
            quiet(HttpRequest::post(libraryPath(tag) + QStringLiteral("/import"))));
        const std::optional<Json> data = Conventions::statusEnvelope(response.data());
        if (!data || !data->is_object()) {
            throw RepositoryException(QStringLiteral("Failed to import playbook"));
        }
        co_return PlaybookImportResult::fromJson(*data);
    } catch (const std::exception& error) {
        Conventions::logFailure(kNoteRepositoryTag,
                                QStringLiteral("Failed to import playbook ") + tag, error);
        throw;
    }
}

QCoro::Task<QList<PlaybookNoteEntry>> NoteRepository::listPlaybookNotes()
{
    try {
        QList<PlaybookNoteEntry> found;
        for (int page = 1; page <= kScanPageLimit; ++page) {
            const HttpResponse response = co_await DioClient::instance().request(scanRequest(page));
            if (!scanPage(response.data(), found).goOn) {
                break;
            }
            if (page == kScanPageLimit) {
                consolePrint(QStringLiteral("[NoteRepository] listPlaybookNotes stopped at %1 "
                                            "pages (%2 playbooks from %3 notes scanned) — there "
                                            "may be more.")
                                 .arg(kScanPageLimit)
                                 .arg(found.size())
                                 .arg(kScanPageLimit * kScanPageSize));
            }
        }
        co_return found;
    } catch (const std::exception& error) {
        Conventions::logFailure(kNoteRepositoryTag, QStringLiteral("Failed to list playbook notes"),
                                error);
        throw;
    }
}
