#include "services/attachment_intake.h"

#include "state/attachment_staging_controller.h"
#include "utils/console.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>

QString AttachmentIntake::mimeTypeFor(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1) {
        return QStringLiteral("application/octet-stream");
    }
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    return type.isDefault() ? QStringLiteral("application/octet-stream") : type.name();
}

QCoro::Task<void> AttachmentIntake::addFiles(QList<File> files, QString logTag,
                                             Callbacks callbacks,
                                             AttachmentStagingController* staging,
                                             FileUploadService::Upload upload)
{
    if (files.isEmpty() || !staging) {
        co_return;
    }
    QPointer<AttachmentStagingController> controller(staging);
    const auto warn = [&](const QString& title, const QString& message) {
        if (callbacks.onWarning) {
            callbacks.onWarning(title, message);
        }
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
            debugPrint(tag + QStringLiteral("cannot read ") + name);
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
        const Attachment staged = Attachment::fromLocalFile(
            name, Attachment::generateId(name), info.filePath(),
            file.mimeType.value_or(mimeTypeFor(name)), info.size());
        controller->add(staged);
        debugPrint(tag + QStringLiteral("staged ") + name + QStringLiteral(" (") +
                   QString::number(info.size()) + QStringLiteral(" bytes)"));
        const QString id = staged.id();
        auto onProgress = [controller, staged, id](int percent) {
            if (controller) {
                controller->update(id, staged.copyWith({.uploadProgress = percent,
                                                        .uploadStatus = UploadStatus::Uploading}));
            }
        };
        try {
            const Attachment result = co_await upload(staged, onProgress);
            debugPrint(tag + name + QStringLiteral(" upload ended: ") +
                       enumText(result.uploadStatus()));
            if (controller) {
                controller->update(id, result);
            }
            if (result.uploadStatus() == UploadStatus::Duplicate && callbacks.onDuplicate) {
                callbacks.onDuplicate(result);
            }
        } catch (const std::exception& error) {
            debugPrint(tag + name + QStringLiteral(" upload failed: ") +
                       QString::fromUtf8(error.what()));
            if (controller) {
                controller->update(id, staged.copyWith({.errorMessage = QString::fromUtf8(
                                                            error.what()),
                                                        .uploadStatus = UploadStatus::Error}));
            }
            if (callbacks.onError) {
                callbacks.onError(QStringLiteral("Failed to upload ") + name);
            }
        }
    }
}
