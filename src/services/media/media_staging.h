#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The private folder of the media edits' temporary files: the staged sources, the music copies,
// the builds and the derived uploads. Only files directly inside it are ever deleted by the
// edits; a path from anywhere else is left alone.
namespace MediaStaging {

[[nodiscard]] QString folder();
// Tests point the folder elsewhere; empty restores the default.
void setFolderForTesting(const QString& path);

// A new path in the folder: prefix + a fresh UUID + extension (with its dot, or empty). The
// folder is created (owner only); none with the reason in `error` when it cannot be.
[[nodiscard]] std::optional<QString> newPath(const QString& prefix, const QString& extension,
                                             QString& error);
// Writes the bytes to a new file prefix + UUID + extension; its path or none with `error`.
[[nodiscard]] std::optional<QString> writeNew(const QString& prefix, const QString& extension,
                                              const QByteArray& bytes, QString& error);
// Writes the bytes to a new file of exactly that name (one plain file name).
[[nodiscard]] std::optional<QString> writeNamed(const QString& fileName, const QByteArray& bytes,
                                                QString& error);
// Whether the path names a plain file directly inside the folder.
[[nodiscard]] bool isOwn(const QString& path);
// The path of `fileName` inside the folder when it is one plain file name of an existing own
// file; none for anything else (a path, "..", a missing file).
[[nodiscard]] std::optional<QString> resolveOwn(const QString& fileName);
// Deletes the file when it is the folder's own; anything else is left alone. Never fails.
void removeQuietly(const QString& path);
// Deletes every file that an earlier run left in the folder. Called once at start.
int sweepStale();

} // namespace MediaStaging
