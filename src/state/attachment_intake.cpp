#include "state/attachment_intake.h"

#include "services/media/image_compression.h"
#include "services/platform/clipboard_paste_service.h"
#include "state/attachment_staging_controller.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QFileInfo>
#include <QPointer>

QString AttachmentIntake::extensionOf(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1) {
        return {};
    }
    return name.mid(dot + 1).toLower();
}

QString AttachmentIntake::mimeTypeFor(const QString& fileName)
{
    return ClipboardPasteService::mimeFromExtension(extensionOf(fileName));
}

QCoro::Task<void> AttachmentIntake::addFiles(QList<File> files, QString logTag, Callbacks callbacks,
                                             AttachmentStagingController* staging,
                                             FileUploadService::Upload upload)
{
    co_await addFiles(std::move(files), std::move(logTag), std::move(callbacks), staging,
                      std::move(upload), CanWriteBack());
}

QCoro::Task<void> AttachmentIntake::addFiles(QList<File> files, QString logTag, Callbacks callbacks,
                                             AttachmentStagingController* staging,
                                             FileUploadService::Upload upload,
                                             CanWriteBack canWriteBack)
{
    if (files.isEmpty() || !staging || !upload) {
        co_return;
    }
    QPointer<AttachmentStagingController> controller(staging);
    const auto warn = [&callbacks](const QString& title, const QString& message) {
        if (callbacks.onWarning) {
            callbacks.onWarning(title, message);
        }
    };
    const auto mayWrite = [&controller, &canWriteBack] {
        return controller && (!canWriteBack || canWriteBack());
    };
    const qsizetype room = kMaxFiles - controller->attachments().size();
    if (room <= 0) {
        warn(QStringLiteral("Maximum 10 files allowed"), {});
        co_return;
    }
    if (files.size() > room) {
        files = files.first(room);
        warn(QStringLiteral("Maximum 10 files allowed"),
             QStringLiteral("Kept the first ") + QString::number(room) + QLatin1Char('.'));
    }
    const QString tag = QLatin1Char('[') + logTag + QStringLiteral("] ");
    for (const File& file : files) {
        const QFileInfo info(file.path);
        const QString name = info.fileName();
        if (!info.exists() || !info.isFile()) {
            debugPrint(lcChat(), tag + QStringLiteral("cannot read ") + name +
                                     QStringLiteral(": no such file"));
            if (callbacks.onError) {
                callbacks.onError(QStringLiteral("Could not read ") + name);
            }
            continue;
        }
        if (info.size() > kMaxBytes) {
            warn(QStringLiteral("File too large"), QStringLiteral("Max 25MB."));
            continue;
        }
        if (!controller) {
            co_return;
        }
        const QString mimeType =
            file.mimeType && !file.mimeType->isEmpty() ? *file.mimeType : mimeTypeFor(name);
        const Attachment staged = Attachment::fromLocalFile(name, Attachment::generateId(name),
                                                            info.filePath(), mimeType, info.size());
        controller->add(staged);
        debugPrint(lcChat(), tag + QStringLiteral("staged ") + name + QStringLiteral(" from ") +
                                 info.filePath() + QStringLiteral(" (") +
                                 QString::number(info.size()) + QStringLiteral(" bytes)"));

        Attachment current = staged;
        if (current.fileType() == AttachmentFileType::Image) {
            current = co_await compressAttachmentIfImage(current);
            const bool compressed = current.localPath() != staged.localPath();
            if (compressed && mayWrite()) {
                controller->update(current.id(), current);
            }
        }
        const bool ownsCopy = current.localPath() != staged.localPath();
        const QString id = current.id();
        auto onProgress = [controller, canWriteBack, current, id](int percent) {
            if (controller && (!canWriteBack || canWriteBack())) {
                controller->update(id, current.copyWith({.uploadProgress = percent,
                                                         .uploadStatus = UploadStatus::Uploading}));
            }
        };
        try {
            const Attachment result = co_await upload(current, onProgress);
            debugPrint(lcChat(), tag + name + QStringLiteral(" upload ended: ") +
                                     enumText(result.uploadStatus()) + QStringLiteral(" ") +
                                     result.url().value_or(QString()));
            if (mayWrite()) {
                controller->update(id, result);
            }
            if (ownsCopy && (result.uploadStatus() == UploadStatus::Success ||
                             result.uploadStatus() == UploadStatus::Duplicate)) {
                // The service holds the file now; the shrunken copy has done its job.
                discardCompressedCopy(*current.localPath());
            }
            if (result.uploadStatus() == UploadStatus::Duplicate && callbacks.onDuplicate) {
                callbacks.onDuplicate(result);
            }
        } catch (const std::exception& error) {
            debugPrint(lcChat(), tag + name + QStringLiteral(" upload failed: ") +
                                     QString::fromUtf8(error.what()));
            if (mayWrite()) {
                controller->update(
                    id, current.copyWith({.errorMessage = QString::fromUtf8(error.what()),
                                          .uploadStatus = UploadStatus::Error}));
            }
            if (callbacks.onError) {
                callbacks.onError(QStringLiteral("Failed to upload ") + name);
            }
        }
    }
}
