#include "services/media/image_compression.h"

#include "services/stores/private_temp_folder.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QBuffer>
#include <QFile>
#include <QFuture>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPromise>
#include <QThread>

#include <qcorofuture.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr qint64 kCompressAbove = 3670016;
constexpr int kMaxSide = 2600;
constexpr int kQualities[] = {82, 70, 60};

const QString kFolderName = QStringLiteral("quobel_attachments");

QByteArray encodeJpeg(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image)) {
        return {};
    }
    return bytes;
}

int scaledSide(int side, double factor)
{
    return std::clamp(static_cast<int>(std::lround(side * factor)), 1, kMaxSide);
}

// Runs the compression in a one-off thread with its own copy of the bytes; the UI thread only
// waits for the answer.
QCoro::Task<std::optional<ImageCompressionResult>> compressInWorker(ImageCompressionRequest request)
{
    auto promise = std::make_shared<QPromise<std::optional<ImageCompressionResult>>>();
    QFuture<std::optional<ImageCompressionResult>> future = promise->future();
    promise->start();
    QThread* worker = QThread::create([promise, request = std::move(request)]() mutable {
        std::optional<ImageCompressionResult> result;
        try {
            result = compressImageForChatAttachment(std::move(request));
        } catch (...) {
            result.reset();
        }
        promise->addResult(std::move(result));
        promise->finish();
    });
    worker->setObjectName(QStringLiteral("ImageCompression"));
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start(QThread::LowPriority);
    co_return co_await future;
}

} // namespace

std::optional<ImageCompressionResult>
compressImageForChatAttachment(ImageCompressionRequest request)
{
    QBuffer buffer(&request.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize stored = reader.size();
    if (stored.isValid() && request.bytes.size() <= kCompressAbove &&
        std::max(stored.width(), stored.height()) <= kMaxSide) {
        return std::nullopt;
    }
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    const int longest = std::max(image.width(), image.height());
    if (request.bytes.size() <= kCompressAbove && longest <= kMaxSide) {
        return std::nullopt;
    }
    if (longest > kMaxSide) {
        const double factor = static_cast<double>(kMaxSide) / longest;
        image = image.scaled(scaledSide(image.width(), factor), scaledSide(image.height(), factor),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (image.hasAlphaChannel()) {
        // JPEG has no transparency: transparent parts become white instead of black.
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        painter.end();
        image = opaque;
    }
    QByteArray jpeg;
    for (const int quality : kQualities) {
        jpeg = encodeJpeg(image, quality);
        if (jpeg.isEmpty()) {
            return std::nullopt;
        }
        if (jpeg.size() <= kCompressAbove) {
            break;
        }
    }
    return ImageCompressionResult{std::move(jpeg)};
}

QString jpegNameFor(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    return stem + QStringLiteral(".jpg");
}

QString compressedImageFolder(const QString& tempFolder)
{
    return PrivateTempFolder(kFolderName, tempFolder).path();
}

void discardCompressedCopy(const QString& filePath, const QString& tempFolder)
{
    PrivateTempFolder(kFolderName, tempFolder).removeOwn(filePath);
}

QCoro::Task<Attachment> compressAttachmentIfImage(Attachment attachment, QString tempFolder)
{
    if (attachment.fileType() != AttachmentFileType::Image || !attachment.localPath() ||
        attachment.localPath()->isEmpty()) {
        co_return attachment;
    }
    QFile file(*attachment.localPath());
    if (!file.open(QIODevice::ReadOnly)) {
        debugPrint(lcContent(), QStringLiteral("[ImageCompression] ") +
                                    QStringLiteral("cannot read ") + attachment.fileName() +
                                    QStringLiteral(": ") + file.errorString());
        co_return attachment;
    }
    ImageCompressionRequest request{file.readAll()};
    file.close();
    const std::optional<ImageCompressionResult> result =
        co_await compressInWorker(std::move(request));
    if (!result) {
        co_return attachment;
    }
    const QString jpegName = jpegNameFor(attachment.fileName());
    QString error;
    const std::optional<QString> written =
        PrivateTempFolder(kFolderName, tempFolder)
            .writeNew(Attachment::generateId(jpegName), result->jpeg, error);
    if (!written) {
        debugPrint(lcContent(), QStringLiteral("[ImageCompression] ") + error);
        co_return attachment;
    }
    co_return attachment.copyWith({.fileName = jpegName,
                                   .localPath = *written,
                                   .mimeType = QStringLiteral("image/jpeg"),
                                   .size = result->jpeg.size()});
}
