#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>

class QLoggingCategory;

// The program's one diagnostic file: "http_logs.txt" in the data folder (DataFolder),
// append-only UTF-8 lines "[<local ISO time>] <message>". Each entry opens, appends in one
// write and closes the file. Callers redact what they log: nothing here masks secrets. The
// lines still hold e-mail addresses and request paths, so the file and its previous and upload
// copies are created readable by the owner only (0600), and an older, wider file is narrowed at
// the first write of a run.
//
// Size: an entry that would take the file past the cap first moves it to "http_logs.1.txt"
// (replacing the previous one) and starts a new file, so at most two files of about the cap
// each are kept. An entry larger than the cap is still written whole, into a fresh file.
class FileLogger final {
public:
    FileLogger() = delete;

    static constexpr qint64 kDefaultSizeCap = 20 * 1024 * 1024;
    // The step in which the upload copies and reads the log; it never reads the file at once.
    static constexpr qint64 kUploadChunkBytes = 1024 * 1024;
    // The permissions of the log and its copies.
    static constexpr QFileDevice::Permissions kOwnerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    // Appends one entry; never fails the caller. After a file-system error the path is resolved
    // again (and its folder made again) on the next call.
    static void log(const QString& message);
    // Appends one entry per message, all stamped with this moment, in one write.
    static void logAll(const QStringList& messages);
    // Prints message as a console line of category (a debug line when debug is set), then appends
    // it as log() does: for the lines that belong in the file as well as on the console.
    static void logAndPrint(const QLoggingCategory& category, const QString& message,
                            bool debug = false);
    // The full path of the log file, resolved as for a write (the folder is made when missing).
    [[nodiscard]] static QString getLogFilePath();
    // The platform's device identifier; empty when it has none.
    [[nodiscard]] static QString getDeviceId();

    [[nodiscard]] static QString fileName() { return QStringLiteral("http_logs.txt"); }
    [[nodiscard]] static QString previousFileName() { return QStringLiteral("http_logs.1.txt"); }
    [[nodiscard]] static QString uploadCopyFileName()
    {
        return QStringLiteral("http_logs_upload.txt");
    }

    // Tests only: forgets the cached path (HiveBootstrap::setDocumentsFolderForTesting calls it).
    static void resetForTesting();
    // Tests only: the size at which the log rotates (zero or less restores kDefaultSizeCap).
    static void setSizeCapForTesting(qint64 bytes);

    // Drops the first `bytes` bytes of the log (what LogFileUpload sent), keeping anything
    // appended after them, unless the log rotated since `rotation` (see rotationCount).
    static void dropUploadedPrefix(qint64 bytes, quint64 rotation);
    // How often the log has rotated in this process.
    [[nodiscard]] static quint64 rotationCount();

private:
    static QString resolve();
};
