#pragma once

#include "models/attachment.h"

#include <QByteArray>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The bytes of an image to shrink, handed to the background worker.
struct ImageCompressionRequest {
    QByteArray bytes;
};

// The JPEG the worker made.
struct ImageCompressionResult {
    QByteArray jpeg;
};

// Images above 3.5 MiB or 2600 pixels on the longest side are turned upright by their
// orientation metadata, scaled to at most 2600 pixels on the longest side and encoded as JPEG
// (quality 82, then 70 and 60 while above 3.5 MiB). Nothing when the image stays as it is or
// cannot be decoded. Touches no shared state: runs in the worker thread.
[[nodiscard]] std::optional<ImageCompressionResult>
compressImageForChatAttachment(ImageCompressionRequest request);

// An image record with a local file goes through compressImageForChatAttachment in a one-off
// worker thread that gets its own copy of the bytes; a compressed copy is written to the
// private folder "quobel_attachments" of the user's runtime folder (or of `tempFolder` when
// given) and the record comes back pointing at it (name ending ".jpg", "image/jpeg", the
// JPEG's size; id and file type kept). Anything else, and every failure (logged under
// "[ImageCompression]"), gives the record unchanged.
[[nodiscard]] QCoro::Task<Attachment> compressAttachmentIfImage(Attachment attachment,
                                                                QString tempFolder = {});

// "photo.heic" -> "photo.jpg", "a.b.png" -> "a.b.jpg", "photo" and ".hidden" get ".jpg"
// appended.
[[nodiscard]] QString jpegNameFor(const QString& fileName);

// The folder that compressed copies are written to.
[[nodiscard]] QString compressedImageFolder(const QString& tempFolder = {});

// Removes a compressed copy made by compressAttachmentIfImage once it is no longer needed;
// any other file is left alone.
void discardCompressedCopy(const QString& filePath, const QString& tempFolder = {});
