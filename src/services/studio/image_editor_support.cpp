#include "services/studio/image_editor_support.h"

#include "services/studio/jpeg_reduced_decoder.h"
#include "utils/background_work.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>
#include <QTransform>
#include <QtMath>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace ImageEditorSupport {

namespace {

using Json = nlohmann::ordered_json;

// Keys tested in this order; each with the label it gives.
constexpr std::array<std::pair<const char*, const char*>, 16> kWeightTable{{
    {"thin", "Thin"},
    {"extralight", "Extra Light"},
    {"extra-light", "Extra Light"},
    {"ultralight", "Ultra Light"},
    {"light", "Light"},
    {"regular", "Regular"},
    {"book", "Regular"},
    {"medium", "Medium"},
    {"semibold", "SemiBold"},
    {"semi-bold", "SemiBold"},
    {"demibold", "SemiBold"},
    {"extrabold", "Extra Bold"},
    {"extra-bold", "Extra Bold"},
    {"bold", "Bold"},
    {"heavy", "Heavy"},
    {"black", "Black"},
}};

bool startsWith(const QByteArray& bytes, const char* prefix, qsizetype at = 0)
{
    return bytes.mid(at).startsWith(prefix);
}

QString baseNameOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

QString alphanumericKey(const QString& text)
{
    QString key;
    for (const QChar c : text.toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
            key.append(c);
        }
    }
    return key;
}

QString removeWholeWord(const QString& text, const QString& word)
{
    const QRegularExpression pattern(QStringLiteral("\\b") + QRegularExpression::escape(word) +
                                         QStringLiteral("\\b"),
                                     QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.remove(pattern);
    return out.trimmed();
}

// The size a picture of `stored` pixels is read at to show it at `fit`. A JPEG decodes at n/8
// of its size (n from 1 to 7) at once; read at exactly such a scale, the smallest still as
// large as `fit`, it needs no second pass that smooths it down to `fit`, which on a large
// photograph costs a fifth of its decoding. The canvas draws the copy to its size either way.
// A picture whose sides that scale does not divide evenly is read at `fit` itself.
QSize jpegScaleCovering(QImageReader& reader, QSize stored, QSize fit)
{
    const QSize asked(std::max(1, fit.width()), std::max(1, fit.height()));
    if (reader.format() != "jpeg") {
        return asked;
    }
    const double share =
        std::max(double(asked.width()) / stored.width(), double(asked.height()) / stored.height());
    const int eighths = std::max(1, qCeil(8 * share - 1e-9));
    if (eighths >= 8 || (stored.width() * eighths) % 8 != 0 ||
        (stored.height() * eighths) % 8 != 0) {
        return asked;
    }
    return QSize(stored.width() * eighths / 8, stored.height() * eighths / 8);
}

// A JPEG this large is decoded on several threads when it is read at a reduced scale.
constexpr qsizetype kSplitJpegBytes = 512 * 1024;
constexpr int kSplitJpegThreads = 4;

// The picture turned as its orientation says, as the reader turns what it reads.
QImage oriented(QImage image, QImageIOHandler::Transformations turn)
{
    if (turn == QImageIOHandler::TransformationNone) {
        return image;
    }
    if (turn == QImageIOHandler::TransformationRotate270) {
        return image.transformed(QTransform().rotate(270));
    }
    image = std::move(image).mirrored(turn.testFlag(QImageIOHandler::TransformationMirror),
                                      turn.testFlag(QImageIOHandler::TransformationFlip));
    if (turn.testFlag(QImageIOHandler::TransformationRotate90)) {
        image = image.transformed(QTransform().rotate(90));
    }
    return image;
}

// The picture `reader` is set to read, at `scaled`. A large JPEG read at a half, a quarter or an
// eighth of its size, or at a scale between that the reader would smooth down from the next
// larger of those, is decoded on several threads; anything that decoder does not read, by the
// reader.
QImage readReduced(const QByteArray& bytes, QImageReader& reader, QSize stored, QSize scaled)
{
    if (reader.format() == "jpeg" && bytes.size() >= kSplitJpegBytes) {
        const int eighths = scaled.width() * 8 / stored.width();
        const bool exact =
            QSize(stored.width() * eighths / 8, stored.height() * eighths / 8) == scaled;
        const int decoded = eighths <= 1 ? 1 : eighths <= 2 ? 2 : 4;
        if (exact && eighths >= 1 && eighths <= 4) {
            const int threads = std::clamp(QThread::idealThreadCount(), 1, kSplitJpegThreads);
            if (std::optional<QImage> image = JpegReducedDecoder::decode(bytes, decoded, threads)) {
                if (decoded != eighths) {
                    *image = image->scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                }
                return oriented(std::move(*image), reader.transformation());
            }
        }
    }
    return reader.read();
}

} // namespace

std::optional<Json> decodeMessage(const Json* arg)
{
    if (!arg) {
        return std::nullopt;
    }
    if (arg->is_object()) {
        return *arg;
    }
    if (!arg->is_string()) {
        return std::nullopt;
    }
    Json parsed = Json::parse(arg->get_ref<const std::string&>(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

bool looksLikeSvgText(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        return false;
    }
    const QString head = QString::fromUtf8(bytes.left(512));
    qsizetype start = 0;
    while (start < head.size() && head.at(start).isSpace()) {
        ++start;
    }
    const QStringView text = QStringView(head).mid(start);
    return text.startsWith(u"<svg") || text.startsWith(u"<?xml") || text.contains(u"<svg");
}

std::optional<QString> fileExtensionLower(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == fileName.size() - 1) {
        return std::nullopt;
    }
    return fileName.mid(dot + 1).toLower();
}

std::optional<QString> sniffImageFormat(const QByteArray& bytes, const QString& fileName,
                                        const std::optional<QString>& mimeType)
{
    if (bytes.size() >= 4) {
        if (startsWith(bytes, "\x89PNG")) {
            return QStringLiteral("png");
        }
        if (startsWith(bytes, "\xFF\xD8\xFF")) {
            return QStringLiteral("jpeg");
        }
        if (startsWith(bytes, "GIF")) {
            return QStringLiteral("gif");
        }
        if (startsWith(bytes, "BM")) {
            return QStringLiteral("bmp");
        }
        if (bytes.size() >= 12 && startsWith(bytes, "RIFF") && startsWith(bytes, "WEBP", 8)) {
            return QStringLiteral("webp");
        }
    }
    if (looksLikeSvgText(bytes)) {
        return QStringLiteral("svg");
    }
    if (mimeType) {
        const QString mime = mimeType->toLower();
        static const std::array<std::pair<const char*, const char*>, 7> kMimeTable{{
            {"svg", "svg"},
            {"png", "png"},
            {"jpeg", "jpeg"},
            {"jpg", "jpeg"},
            {"webp", "webp"},
            {"gif", "gif"},
            {"bmp", "bmp"},
        }};
        for (const auto& [needle, format] : kMimeTable) {
            if (mime.contains(QLatin1String(needle))) {
                return QString::fromLatin1(format);
            }
        }
    }
    if (const auto extension = fileExtensionLower(fileName)) {
        if (*extension == u"jpg" || *extension == u"jpeg") {
            return QStringLiteral("jpeg");
        }
        static const QStringList kSame{QStringLiteral("svg"), QStringLiteral("png"),
                                       QStringLiteral("webp"), QStringLiteral("gif"),
                                       QStringLiteral("bmp")};
        if (kSame.contains(*extension)) {
            return *extension;
        }
    }
    return std::nullopt;
}

QString fontWeightLabel(const QString& fileName)
{
    const QString lower = fileName.toLower();
    const bool italic = lower.contains(u"italic") || lower.contains(u"oblique");
    QString label = QStringLiteral("Regular");
    for (const auto& [key, text] : kWeightTable) {
        if (lower.contains(QLatin1String(key))) {
            label = QString::fromLatin1(text);
            break;
        }
    }
    return italic ? label + QStringLiteral(" Italic") : label;
}

QString resolveFontFamily(const QString& fileName, const std::optional<QString>& bodyFont,
                          const std::optional<QString>& headingFont)
{
    const QString base = baseNameOf(fileName);
    const QString fileKey = alphanumericKey(base);
    for (const auto& font : {bodyFont, headingFont}) {
        if (!font) {
            continue;
        }
        const QString name = font->trimmed();
        if (name.isEmpty()) {
            continue;
        }
        const QString key = alphanumericKey(name);
        if (!key.isEmpty() && fileKey.contains(key)) {
            return name;
        }
    }
    static const QRegularExpression kDashes(QStringLiteral("[-_]+"));
    static const QRegularExpression kSpaces(QStringLiteral("\\s+"));
    QString family = QString(base).replace(kDashes, QStringLiteral(" ")).trimmed();
    for (const auto& [key, text] : kWeightTable) {
        Q_UNUSED(text);
        family = removeWholeWord(family, QString::fromLatin1(key));
    }
    family = removeWholeWord(family, QStringLiteral("italic"));
    family = removeWholeWord(family, QStringLiteral("oblique"));
    family = family.replace(kSpaces, QStringLiteral(" ")).trimmed();
    return family.isEmpty() ? base : family;
}

std::optional<QString> fontFormatFromFileName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return std::nullopt;
    }
    const QString extension = fileName.mid(dot + 1).toLower();
    static const QStringList kFormats{QStringLiteral("ttf"), QStringLiteral("otf"),
                                      QStringLiteral("woff"), QStringLiteral("woff2")};
    if (kFormats.contains(extension)) {
        return extension;
    }
    return std::nullopt;
}

QByteArray downscaleForBrandThumbnail(const QByteArray& bytes)
{
    QBuffer source;
    source.setData(bytes);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source);
    if (reader.format() == "jpeg") {
        // Decoding a large photograph whole takes a tenth of a second or more; JPEG decodes at
        // 1/2, 1/4 or 1/8 of its size directly, in a fraction of that.
        const QSize stored = reader.size();
        int divisor = 8;
        while (divisor > 1 &&
               std::max(stored.width(), stored.height()) / divisor < 2 * kBrandThumbnailSide) {
            divisor /= 2;
        }
        if (divisor > 1) {
            reader.setScaledSize(QSize(std::max(1, stored.width() / divisor),
                                       std::max(1, stored.height() / divisor)));
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return bytes;
    }
    const int width = image.width();
    const int height = image.height();
    if (std::max(width, height) > kBrandThumbnailSide) {
        QSize target;
        if (width >= height) {
            target = QSize(kBrandThumbnailSide,
                           std::max(1, qRound(double(height) * kBrandThumbnailSide / width)));
        } else {
            target = QSize(std::max(1, qRound(double(width) * kBrandThumbnailSide / height)),
                           kBrandThumbnailSide);
        }
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return bytes;
    }
    return out;
}

namespace {

// The brand thumbnails are made one at a time on their own worker: decoding a kit's large
// photographs side by side takes both cores of a small machine from the interface thread. One
// at a time costs the kit's answer at most one reduced-size decode (tens of milliseconds), as
// the kit is answered once all of them are made.
struct BrandThumbnailPool {
    BrandThumbnailPool() { pool.setMaxThreadCount(1); }
    QThreadPool pool;
};
Q_GLOBAL_STATIC(BrandThumbnailPool, brandThumbnailPool)

} // namespace

QCoro::Task<QByteArray> downscaleForBrandThumbnailInWorker(QByteArray bytes,
                                                           std::shared_ptr<const void*> ranOn)
{
    QFuture<QByteArray> future =
        QtConcurrent::run(&brandThumbnailPool->pool, [input = std::move(bytes), ranOn] {
            if (ranOn) {
                *ranOn = QThread::currentThread();
            }
            return downscaleForBrandThumbnail(input);
        });
    co_return co_await future;
}

std::optional<EditorPreview> editorPreview(const QByteArray& bytes, QSize box)
{
    if (box.width() <= 0 || box.height() <= 0 || looksLikeSvgText(bytes)) {
        return std::nullopt;
    }
    QBuffer source;
    source.setData(bytes);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid() || reader.supportsAnimation() || reader.imageCount() > 1) {
        return std::nullopt;
    }
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize picture = turned ? stored.transposed() : stored;
    if (picture.width() <= box.width() && picture.height() <= box.height()) {
        return std::nullopt;
    }
    // The reader's scaled size is of the picture as stored, before its orientation turns it.
    const QSize reduced = stored.scaled(turned ? box.transposed() : box, Qt::KeepAspectRatio);
    const QSize scaled = jpegScaleCovering(reader, stored, reduced);
    reader.setScaledSize(scaled);
    reader.setQuality(100);
    const QImage image = readReduced(bytes, reader, stored, scaled);
    if (image.isNull()) {
        return std::nullopt;
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    const bool clear = image.hasAlphaChannel();
    if (!image.save(&buffer, clear ? "PNG" : "BMP", clear ? 80 : -1)) {
        return std::nullopt;
    }
    return EditorPreview{std::move(out),
                         clear ? QByteArrayLiteral("image/png") : QByteArrayLiteral("image/bmp"),
                         image.size(), picture};
}

QCoro::Task<std::optional<EditorPreview>> editorPreviewInWorker(QByteArray bytes, QSize box)
{
    QFuture<std::optional<EditorPreview>> future =
        QtConcurrent::run(&BackgroundWork::pool(),
                          [input = std::move(bytes), box] { return editorPreview(input, box); });
    co_return co_await future;
}

} // namespace ImageEditorSupport
