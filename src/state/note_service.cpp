#include "state/note_service.h"

#include "utils/async_errors.h"
#include "utils/console.h"

#include <exception>

QCoro::Task<std::optional<Note>> NoteService::getNote(QString id)
{
    if (id.trimmed().isEmpty()) {
        consolePrint(QStringLiteral("[NoteService] Invalid note ID provided"));
        co_return std::nullopt;
    }
    std::optional<Note> note;
    try {
        note = co_await m_repository.getNote(id);
    } catch (...) {
        consolePrint(QStringLiteral("[NoteService] Failed to get note ") + id + QStringLiteral(": ") +
                     AsyncErrors::describe(std::current_exception()));
        note.reset();
    }
    co_return note;
}
