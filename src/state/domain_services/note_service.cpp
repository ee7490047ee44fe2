#include "state/domain_services/note_service.h"

#include "services/net/rest_call.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <stdexcept>

namespace {

constexpr RestCall::Origin kNoteService{lcContent, "NoteService"};

// The values to send, or none (logged) when the title or content is blank.
std::optional<NoteRepository::NoteValues> noteServiceValues(const QString& content, bool isPrivate,
                                                            const QStringList& tags,
                                                            const QString& title)
{
    const QString trimmedTitle = title.trimmed();
    if (trimmedTitle.isEmpty()) {
        consolePrint(lcContent(), QStringLiteral("[NoteService] Note title cannot be empty"));
        return std::nullopt;
    }
    const QString trimmedContent = content.trimmed();
    if (trimmedContent.isEmpty()) {
        consolePrint(lcContent(), QStringLiteral("[NoteService] Note content cannot be empty"));
        return std::nullopt;
    }
    return NoteRepository::NoteValues{trimmedTitle, trimmedContent,
                                      NoteService::normalizedTags(tags), isPrivate};
}

nlohmann::ordered_json noteServiceBulkBody(const QStringList& noteIds)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["noteIds"] = JsonWrite::textList(noteIds);
    body["action"] = "delete";
    return body;
}

} // namespace

QStringList NoteService::normalizedTags(const QStringList& tags)
{
    QStringList kept;
    for (const QString& tag : tags) {
        const QString normal = tag.trimmed().toLower();
        if (!normal.isEmpty() && !kept.contains(normal)) {
            kept.append(normal);
        }
    }
    return kept;
}

QCoro::Task<std::optional<Note>> NoteService::getNote(QString id)
{
    if (id.trimmed().isEmpty()) {
        consolePrint(lcContent(), QStringLiteral("[NoteService] Invalid note ID provided"));
        co_return std::nullopt;
    }
    auto call =
        RestCall::orElse(RestCall::guarded(kNoteService.line(QStringLiteral("Failed to get note ") +
                                                             id + QStringLiteral(": ")),
                                           [this, id] { return m_repository.getNote(id); }),
                         std::optional<Note>());
    co_return co_await std::move(call);
}

QCoro::Task<PaginatedResponse<Note>> NoteService::getNotes(PaginationParams request,
                                                           std::optional<QString> search)
{
    return RestCall::guarded(
        kNoteService.line(QStringLiteral("Failed to get notes: ")),
        [this, request, search] { return m_repository.getNotes(request, search); });
}

QCoro::Task<std::optional<Note>> NoteService::createNote(QString content, bool isPrivate,
                                                         QStringList tags, QString title)
{
    const std::optional<NoteRepository::NoteValues> values =
        noteServiceValues(content, isPrivate, tags, title);
    if (!values) {
        co_return std::nullopt;
    }
    auto call = RestCall::orElse(
        RestCall::guarded(kNoteService.line(QStringLiteral("Failed to create note: ")),
                          [this, values] { return m_repository.createNote(*values); }),
        std::optional<Note>());
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<Note>> NoteService::updateNote(QString content, QString id,
                                                         bool isPrivate, QStringList tags,
                                                         QString title)
{
    if (id.trimmed().isEmpty()) {
        consolePrint(lcContent(), QStringLiteral("[NoteService] Invalid note ID provided"));
        co_return std::nullopt;
    }
    const std::optional<NoteRepository::NoteValues> values =
        noteServiceValues(content, isPrivate, tags, title);
    if (!values) {
        co_return std::nullopt;
    }
    auto call = RestCall::orElse(
        RestCall::guarded(
            kNoteService.line(QStringLiteral("Failed to update note ") + id + QStringLiteral(": ")),
            [this, id, values] { return m_repository.updateNote(id, *values); }),
        std::optional<Note>());
    co_return co_await std::move(call);
}

QCoro::Task<bool> NoteService::deleteNote(QString id)
{
    if (id.trimmed().isEmpty()) {
        consolePrint(lcContent(), QStringLiteral("[NoteService] Invalid note ID provided"));
        co_return false;
    }
    auto call = RestCall::orElse(
        RestCall::guarded(
            kNoteService.line(QStringLiteral("Failed to delete note ") + id + QStringLiteral(": ")),
            [this, id] { return m_repository.deleteNote(id); }),
        false);
    co_return co_await std::move(call);
}

QCoro::Task<JsonObject> NoteService::performBulkAction(QStringList noteIds)
{
    auto call = RestCall::recover(
        RestCall::guarded(kNoteService.line(QStringLiteral("Failed to perform bulk action: ")),
                          [this, noteIds] {
                              const JsonObject action(noteServiceBulkBody(noteIds));
                              return m_repository.performBulkAction(action);
                          }),
        [](const std::exception& failure) -> JsonObject {
            // The repository already words its failures so; they are passed on without a second
            // prefix.
            QString error = QString::fromUtf8(failure.what());
            const QString prefix = QStringLiteral("Failed to perform bulk action: ");
            if (error.startsWith(QLatin1String("Exception: "))) {
                error = error.mid(11);
            }
            throw std::runtime_error(
                (error.startsWith(prefix) ? error : prefix + error).toStdString());
        });
    co_return co_await std::move(call);
}

QCoro::Task<bool> NoteService::recordRelevanceFeedback(QString feedback, QString userId)
{
    if (feedback.trimmed().isEmpty() || userId.trimmed().isEmpty()) {
        co_return false;
    }
    auto recording = m_repository.recordRelevanceFeedback(feedback.trimmed(), userId);
    co_return co_await std::move(recording);
}
