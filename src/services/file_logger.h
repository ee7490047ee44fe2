#pragma once

#include <QString>

// The program's one diagnostic file: "http_logs.txt" in the data folder (HiveBootstrap),
// append-only UTF-8 lines "[<local ISO time>] <message>". Each entry opens, appends in one
// write and closes the file. Callers redact what they log: nothing here masks secrets.
class FileLogger final {
public:
    FileLogger() = delete;

    // Appends one entry; never fails the caller. After a file-system error the path is resolved
    // again (and its folder made again) on the next call.
    static void log(const QString& message);
    // The full path of the log file, resolved as for a write (the folder is made when missing).
    [[nodiscard]] static QString getLogFilePath();
    // The platform's device identifier; empty when it has none.
    [[nodiscard]] static QString getDeviceId();

    [[nodiscard]] static QString fileName() { return QStringLiteral("http_logs.txt"); }
    [[nodiscard]] static QString uploadCopyFileName()
    {
        return QStringLiteral("http_logs_upload.txt");
    }

    // Tests only: forgets the cached path (HiveBootstrap::setDocumentsFolderForTesting calls it).
    static void resetForTesting();

    // Drops the first `bytes` bytes of the log, keeping anything appended after them (what
    // LogFileUpload sent).
    static void dropUploadedPrefix(qint64 bytes);

private:
    static QString resolve();
};
