#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <memory>
#include <optional>

// The rules of the image editor's bridge that need no window: the reading of the web
// application's messages, image format detection, the naming of brand fonts and the brand
// thumbnails. Pure functions; the thumbnail scaling is safe on any thread.
namespace ImageEditorSupport {

// The longer side of a brand thumbnail, in pixels.
inline constexpr int kBrandThumbnailSide = 128;

// The message of one bridge call: an object as it is, a text holding a JSON object parsed;
// none for anything else (no argument, bad JSON, an array, a number).
[[nodiscard]] std::optional<nlohmann::ordered_json>
decodeMessage(const nlohmann::ordered_json* arg);

// "png", "jpeg", "gif", "bmp", "webp" or "svg" from the bytes first, then the MIME type, then
// the file name's extension; none when nothing tells.
[[nodiscard]] std::optional<QString> sniffImageFormat(const QByteArray& bytes,
                                                      const QString& fileName,
                                                      const std::optional<QString>& mimeType);
// The first 512 bytes, decoded leniently and left-trimmed, start with "<svg" or "<?xml" or
// hold "<svg".
[[nodiscard]] bool looksLikeSvgText(const QByteArray& bytes);
// The text after the last ".", lower-cased; none without a "." or with nothing after it.
[[nodiscard]] std::optional<QString> fileExtensionLower(const QString& fileName);

// "Thin" … "Black" for the first weight word the file name holds, "Regular" without one;
// " Italic" follows for an italic or oblique file.
[[nodiscard]] QString fontWeightLabel(const QString& fileName);
// The family of a brand font file: the kit's body or heading font when the file's name holds
// it (compared on letters and digits only), else the file's base name without weight and style
// words.
[[nodiscard]] QString resolveFontFamily(const QString& fileName,
                                        const std::optional<QString>& bodyFont,
                                        const std::optional<QString>& headingFont);
// "ttf", "otf", "woff" or "woff2" from the extension; none for any other file.
[[nodiscard]] std::optional<QString> fontFormatFromFileName(const QString& fileName);

// The image re-encoded as PNG, scaled (nearest neighbour) so that its longer side is at most
// kBrandThumbnailSide; bytes that are no image come back unchanged. A format that can decode at
// a reduced size (JPEG) is decoded at the smallest such size still twice the thumbnail's.
[[nodiscard]] QByteArray downscaleForBrandThumbnail(const QByteArray& bytes);
// The same in a short-lived worker off the calling thread: the worker gets its own copy of the
// bytes and shares nothing; the result comes back to the thread that awaits. `ranOn`, when
// given, hears the worker's thread (checks and benchmarks).
[[nodiscard]] QCoro::Task<QByteArray>
downscaleForBrandThumbnailInWorker(QByteArray bytes, std::shared_ptr<const void*> ranOn = {});

// A reduced copy of a large picture for the editor's canvas to show, while the picture itself
// stays what is edited and saved.
struct EditorPreview {
    // BMP, or PNG for a picture with transparency: formats that cost next to nothing to write
    // and to read back, since the copy is made and shown on the way to the editor being ready.
    QByteArray bytes;
    QByteArray mimeType;
    // The copy's size and the picture's own, both as shown (turned by the picture's orientation).
    QSize size;
    QSize pictureSize;
};
// The copy of the picture in `bytes` that fits `box` (pixels, as shown), as large as fits; a
// JPEG comes at the smallest of its own reduced scales (n/8) still as large as that, when its
// sides allow. None when the picture already fits, or it is not a still picture that can be
// read here (an SVG, an animation, damaged bytes): the editor is then given the picture itself.
[[nodiscard]] std::optional<EditorPreview> editorPreview(const QByteArray& bytes, QSize box);
// The same in a short-lived worker off the calling thread, as the brand thumbnails are made.
[[nodiscard]] QCoro::Task<std::optional<EditorPreview>> editorPreviewInWorker(QByteArray bytes,
                                                                              QSize box);

} // namespace ImageEditorSupport
