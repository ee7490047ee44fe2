#pragma once

#include "models/note.h"
#include "repositories/note_repository.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

// The notes of the user as the pages use them, over a NoteRepository.
class NoteService final {
public:
    // A blank id gives none without a request (logged "[NoteService] Invalid note ID
    // provided"); else the repository's note. A failure is logged ("[NoteService] Failed to get
    // note <id>: <error>") and gives none.
    [[nodiscard]] QCoro::Task<std::optional<Note>> getNote(QString id);

private:
    NoteRepository m_repository;
};
