#pragma once

#include <QString>

#include <memory>
#include <optional>

class QFile;

// Where a downloaded file may land: directly inside one folder, under a name taken from outside
// input. A name is refused when it is empty, "." or "..", holds a forward or backward slash, a
// colon or a control character; a name that is taken is never replaced: the next free one of
// "name (1).ext", "name (2).ext" ... is used instead.
namespace DownloadFileNames {

[[nodiscard]] bool isSafeName(const QString& name);

// "report (2).pdf" for "report.pdf" and 2; a name without an extension (or a leading dot only)
// gets the number at its end.
[[nodiscard]] QString numberedName(const QString& name, int number);

// Creates a new file inside `folder` (made when missing) under `name` or the first free
// numbered name, opened for writing; an existing file is never opened. Nothing when the name is
// unsafe, the path would leave the folder, or no file could be created.
[[nodiscard]] std::unique_ptr<QFile> createUnique(const QString& folder, const QString& name);

} // namespace DownloadFileNames
