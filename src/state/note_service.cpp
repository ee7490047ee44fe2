#include "state/note_service.h"

#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <stdexcept>

namespace {

void noteServiceLog(const QString& line)
{
    consolePrint(QStringLiteral("[NoteService] ") + line);
}

// The values to send, or none (logged) when the title or content is blank.
std::optional<NoteRepository::NoteValues> noteServiceValues(const QString& content, bool isPrivate,
                                                            const QStringList& tags,
                                                            const QString& title)
{
    const QString trimmedTitle = title.trimmed();
    if (trimmedTitle.isEmpty()) {
        noteServiceLog(QStringLiteral("Note title cannot be empty"));
        return std::nullopt;
    }
    const QString trimmedContent = content.trimmed();
    if (trimmedContent.isEmpty()) {
        noteServiceLog(QStringLiteral("Note content cannot be empty"));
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
        noteServiceLog(QStringLiteral("Invalid note ID provided"));
        co_return std::nullopt;
    }
    std::optional<Note> note;
    try {
        note = co_await m_repository.getNote(id);
    } catch (...) {
        noteServiceLog(QStringLiteral("Failed to get note ") + id + QStringLiteral(": ") +
                       AsyncErrors::describe(std::current_exception()));
        note.reset();
    }
    co_return note;
}

QCoro::Task<PaginatedResponse<Note>> NoteService::getNotes(PaginationParams request,
                                                           std::optional<QString> search)
{
    std::exception_ptr failure;
    try {
        auto page = co_await m_repository.getNotes(request, search);
        co_return page;
    } catch (...) {
        failure = std::current_exception();
    }
    noteServiceLog(QStringLiteral("Failed to get notes: ") + AsyncErrors::describe(failure));
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<Note>> NoteService::createNote(QString content, bool isPrivate,
                                                         QStringList tags, QString title)
{
    const std::optional<NoteRepository::NoteValues> values =
        noteServiceValues(content, isPrivate, tags, title);
    if (!values) {
        co_return std::nullopt;
    }
    std::optional<Note> note;
    try {
        note = co_await m_repository.createNote(*values);
    } catch (...) {
        noteServiceLog(QStringLiteral("Failed to create note: ") +
                       AsyncErrors::describe(std::current_exception()));
        note.reset();
    }
    co_return note;
}

QCoro::Task<std::optional<Note>> NoteService::updateNote(QString content, QString id,
                                                         bool isPrivate, QStringList tags,
                                                         QString title)
{
    if (id.trimmed().isEmpty()) {
        noteServiceLog(QStringLiteral("Invalid note ID provided"));
        co_return std::nullopt;
    }
    const std::optional<NoteRepository::NoteValues> values =
        noteServiceValues(content, isPrivate, tags, title);
    if (!values) {
        co_return std::nullopt;
    }
    std::optional<Note> note;
    try {
        note = co_await m_repository.updateNote(id, *values);
    } catch (...) {
        noteServiceLog(QStringLiteral("Failed to update note ") + id + QStringLiteral(": ") +
                       AsyncErrors::describe(std::current_exception()));
        note.reset();
    }
    co_return note;
}

QCoro::Task<bool> NoteService::deleteNote(QString id)
{
    if (id.trimmed().isEmpty()) {
        noteServiceLog(QStringLiteral("Invalid note ID provided"));
        co_return false;
    }
    bool deleted = false;
    try {
        deleted = co_await m_repository.deleteNote(id);
    } catch (...) {
        noteServiceLog(QStringLiteral("Failed to delete note ") + id + QStringLiteral(": ") +
                       AsyncErrors::describe(std::current_exception()));
        deleted = false;
    }
    co_return deleted;
}

QCoro::Task<JsonObject> NoteService::performBulkAction(QStringList noteIds)
{
    QString error;
    try {
        const JsonObject action(noteServiceBulkBody(noteIds));
        auto reply = co_await m_repository.performBulkAction(action);
        co_return reply;
    } catch (...) {
        error = AsyncErrors::describe(std::current_exception());
    }
    noteServiceLog(QStringLiteral("Failed to perform bulk action: ") + error);
    // The repository already words its failures so; they are passed on without a second prefix.
    const QString prefix = QStringLiteral("Failed to perform bulk action: ");
    if (error.startsWith(QLatin1String("Exception: "))) {
        error = error.mid(11);
    }
    throw std::runtime_error(
        (error.startsWith(prefix) ? error : prefix + error).toStdString());
}

QCoro::Task<bool> NoteService::recordRelevanceFeedback(QString feedback, QString userId)
{
    if (feedback.trimmed().isEmpty() || userId.trimmed().isEmpty()) {
        co_return false;
    }
    co_return co_await m_repository.recordRelevanceFeedback(feedback.trimmed(), userId);
}
