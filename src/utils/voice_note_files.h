#pragma once

#include <QString>
#include <QtGlobal>

// Where voice notes are written and how their length reads.
namespace VoiceNoteFiles {

// The folder of this run's voice notes: a folder of its own under the temporary folder, with
// a unique name and readable by the user only (made on first use; empty when it cannot be
// made). The notes are handed to their host and outlive the run: the folder is not removed.
[[nodiscard]] QString privateFolder();

// A path in privateFolder() for a note begun at `epochMs`: "voice_note_<ms>.m4a", with "_<n>"
// before the extension while a file of that name exists. Empty without a folder.
[[nodiscard]] QString newNotePath(qint64 epochMs);

// "mm:ss" below an hour; "h:mm:ss" from an hour on (1 h 0 min 5 s reads "1:00:05"). Negative
// durations read as zero.
[[nodiscard]] QString formatDuration(qint64 milliseconds);

// Removes the file when it exists; never reports a failure.
void deleteQuietly(const QString& path);

} // namespace VoiceNoteFiles
