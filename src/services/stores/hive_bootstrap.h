#pragma once

#include <QString>
#include <QStringList>

#include <qcorotask.h>

// Starts the embedded store of key-value boxes once per run: makes the data folder the boxes'
// home and copies box files that older versions kept directly in the documents folder into it.
// Boxes are opened by their users (KeyValueBox in dataFolder()) after awaiting
// ensureInitialized.
class HiveBootstrap final {
public:
    HiveBootstrap() = delete;

    // DataFolder::subdirectory(), e.g. "keld-quobel-production". The diagnostic log lives in
    // this folder too.
    [[nodiscard]] static QString subdirectory();
    // DataFolder::documentsFolder(): the user's documents folder (or the folder tests set).
    [[nodiscard]] static QString documentsFolder();
    // The documents folder joined with subdirectory(): the home of the boxes.
    [[nodiscard]] static QString dataFolder();
    // Box files of older versions, in the order they are migrated.
    [[nodiscard]] static QStringList legacyBoxNames();

    // Completes at once when the store was started in this run; callers arriving while a start
    // runs share it. Fails (std::runtime_error) when the data folder cannot be made; the next
    // call then tries again. A failed migration is only a debug line.
    static QCoro::Task<void> ensureInitialized();
    [[nodiscard]] static bool isInitialized();

    // Tests only: replaces the documents folder (an empty text restores the real one) and
    // forgets the cached log file of FileLogger with it.
    static void setDocumentsFolderForTesting(const QString& path);
    // Tests only: forgets the start, so that the next ensureInitialized starts afresh.
    static void resetForTesting();

private:
    static QCoro::Task<void> run();
    static void migrateLegacyBoxes(const QString& documents, const QString& data);
};
