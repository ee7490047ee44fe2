#pragma once

#include <qcorotask.h>

// Sends the diagnostic file of FileLogger to the service. Apart from FileLogger, which every
// service (the HTTP client too) writes to and which must not send through the client itself.
class LogFileUpload final {
public:
    LogFileUpload() = delete;

    // Sends a copy of the log to the service ("/upload/system-logs", multipart fields "file",
    // "source", "userId", "logType") and, once the service answered 200, removes what was sent
    // from the log; lines written while the upload ran stay. Throws std::runtime_error whose
    // text the caller shows: "No log file found or file is empty" (nothing is sent), "Upload
    // failed with status code: <status>", or the client's failure. A failed upload leaves the
    // log as it was. The copy (FileLogger::uploadCopyFileName() next to the log) exists only
    // meanwhile.
    static QCoro::Task<void> uploadLogFileToBackend();
};
