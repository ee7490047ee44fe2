#pragma once

#include "models/attachment.h"

#include <qcorotask.h>

#include <functional>

// Sends one local file to the API host ("/upload/multiple", multipart) and gives back a copy of
// its record: uploaded (the service's id and address), already stored (status Duplicate with
// the stored copy as duplicateOf) or failed (status Error with a message for the user). Upload
// failures never throw. One instance for the run; UI thread only.
class FileUploadService final {
public:
    using Progress = std::function<void(int percent)>;
    // The form of uploadFile as callers pass it on.
    using Upload = std::function<QCoro::Task<Attachment>(Attachment, Progress)>;

    [[nodiscard]] static FileUploadService& instance();

    [[nodiscard]] QCoro::Task<Attachment> uploadFile(Attachment attachment,
                                                     Progress onProgress = {}) const;
    // instance().uploadFile as a function value.
    [[nodiscard]] static Upload upload();

private:
    FileUploadService() = default;
};
