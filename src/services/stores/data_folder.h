#pragma once

#include <QString>

// Where the program keeps its files: the folder "keld-<brand>-<environment>" in the user's
// documents folder, home of the key-value boxes (HiveBootstrap) and of the diagnostic log
// (FileLogger). Only the location: nothing is made here.
namespace DataFolder {

// "keld-" + brand + "-" + environment, e.g. "keld-quobel-production".
[[nodiscard]] QString subdirectory();
// The user's documents folder (or the folder tests set).
[[nodiscard]] QString documentsFolder();
// The documents folder joined with subdirectory().
[[nodiscard]] QString path();

// Tests only: replaces the documents folder (an empty text restores the real one). Tests call
// HiveBootstrap::setDocumentsFolderForTesting, which also has the log find its file again.
void setDocumentsFolderForTesting(const QString& path);

} // namespace DataFolder
