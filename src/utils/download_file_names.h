#pragma once

#include <QString>

#include <memory>
#include <optional>

class QFile;

// Where a downloaded or saved file may land: directly inside one folder, under a name taken from
// outside input, one rule for every name the service suggests. A name is refused when it is
// empty, "." or ".."; holds a slash, a backslash or any of : * ? " < > |; holds a control
// character, a line or paragraph separator, or an invisible formatting character (among them
// the bidirectional controls such as U+202E, which make "report<U+202E>fdp.exe" show as
// "reportexe.pdf"); ends in a dot or a space; or has a stem that Windows reserves for a device
// (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, also with the superscript digits ¹ ² ³, in
// any case, under any extension: "nul.txt", "Com1.tar.gz"). A name that is taken is never
// replaced: the next free one of "name (1).ext", "name (2).ext" ... is used instead.
namespace DownloadFileNames {

[[nodiscard]] bool isSafeName(const QString& name);

// The name made safe: each slash, backslash and : * ? " < > | becomes "_"; control, separator
// and formatting characters (and broken UTF-16) are dropped; trailing dots and spaces are cut;
// a reserved stem gets a leading "_" ("_CON.txt"); nothing left gives "download". A safe name
// comes back unchanged, and the result is always safe.
[[nodiscard]] QString safeName(const QString& name);

// "report (2).pdf" for "report.pdf" and 2; a name without an extension (or a leading dot only)
// gets the number at its end.
[[nodiscard]] QString numberedName(const QString& name, int number);

// Creates a new file inside `folder` (made when missing) under `name` or the first free
// numbered name, opened for writing; an existing file is never opened. Nothing when the name is
// unsafe, the path would leave the folder, or no file could be created.
[[nodiscard]] std::unique_ptr<QFile> createUnique(const QString& folder, const QString& name);

} // namespace DownloadFileNames
