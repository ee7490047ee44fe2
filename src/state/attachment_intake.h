#pragma once

#include "models/attachment.h"
#include "services/rest/chat/file_upload_service.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

class AttachmentStagingController;

// The one way files reach a chat turn (picked, pasted or dropped): the limits of ten staged
// files and 25 MiB a file, staging at once so the composer shows the file, the upload, and the
// outcome written back into the staging controller. Holds no state; UI thread only.
class AttachmentIntake final {
public:
    static constexpr int kMaxFiles = 10;
    static constexpr qint64 kMaxBytes = 26214400;

    struct File {
        QString path;
        // From the picker when it knows it; else taken from the extension.
        std::optional<QString> mimeType = {};
    };

    struct Callbacks {
        // The staged record whose upload found a stored copy.
        std::function<void(const Attachment&)> onDuplicate;
        std::function<void(const QString& message)> onError;
        std::function<void(const QString& title, const QString& message)> onWarning;
    };

    // Whether the intake may still write into the staging controller; absent means yes.
    using CanWriteBack = std::function<bool()>;
    // Sends one file and gives back its record (FileUploadService::upload() is the app's).
    using Upload = FileUploadService::Upload;

    AttachmentIntake() = delete;

    // Handles the files one after another; completes when each accepted file is done. Refusals
    // go to the callbacks ("Maximum 10 files allowed", "File too large", "Could not read ",
    // "Failed to upload "); every failure affects only its own file. `logTag` names the
    // calling surface in diagnostic lines.
    [[nodiscard]] static QCoro::Task<void> addFiles(QList<File> files, QString logTag,
                                                    Callbacks callbacks,
                                                    AttachmentStagingController* staging,
                                                    FileUploadService::Upload upload);
    // As above; once `canWriteBack` answers false the uploads go on but the controller is no
    // longer written (the record is still staged at once, and duplicates still reach the
    // callback). Images are compressed in a worker thread first (compressAttachmentIfImage);
    // a compressed copy is removed once the service holds the file. A failed upload leaves the
    // staged record in place with its error.
    [[nodiscard]] static QCoro::Task<void> addFiles(QList<File> files, QString logTag,
                                                    Callbacks callbacks,
                                                    AttachmentStagingController* staging,
                                                    FileUploadService::Upload upload,
                                                    CanWriteBack canWriteBack);

    // The MIME type of a file name by its extension (ClipboardPasteService's table); the
    // extension is empty, and the type "application/octet-stream", when the name has no dot,
    // only a leading one, or ends with one.
    [[nodiscard]] static QString mimeTypeFor(const QString& fileName);
    // The extension as above, lower-cased.
    [[nodiscard]] static QString extensionOf(const QString& fileName);
};
