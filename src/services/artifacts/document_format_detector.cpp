#include "services/artifacts/document_format_detector.h"

#include "utils/link_classifier.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

std::optional<DocumentFormat> DocumentFormatDetector::formatForExtension(const QString& extension)
{
    struct Row {
        const char* extension;
        DocumentFormat format;
    };
    static const Row table[] = {
        {"md", DocumentFormat::markdown},  {"markdown", DocumentFormat::markdown},
        {"txt", DocumentFormat::markdown}, {"text", DocumentFormat::markdown},
        {"csv", DocumentFormat::csv},      {"xlsx", DocumentFormat::xlsx},
        {"pdf", DocumentFormat::pdf},      {"docx", DocumentFormat::docx},
        {"doc", DocumentFormat::docx},     {"pptx", DocumentFormat::pptx},
        {"ppt", DocumentFormat::pptx},     {"jpg", DocumentFormat::image},
        {"jpeg", DocumentFormat::image},   {"png", DocumentFormat::image},
        {"webp", DocumentFormat::image},   {"gif", DocumentFormat::image},
        {"heic", DocumentFormat::image},   {"mp4", DocumentFormat::video},
        {"mov", DocumentFormat::video},    {"webm", DocumentFormat::video},
        {"mkv", DocumentFormat::video},    {"mp3", DocumentFormat::audio},
        {"wav", DocumentFormat::audio},    {"m4a", DocumentFormat::audio},
        {"aac", DocumentFormat::audio},    {"ogg", DocumentFormat::audio},
    };
    for (const Row& row : table) {
        if (extension == QLatin1String(row.extension)) {
            return row.format;
        }
    }
    return std::nullopt;
}

std::optional<DocumentFormat> DocumentFormatDetector::fromPath(const QString& path)
{
    static const QRegularExpression queryOrFragment(QStringLiteral("[?#]"));
    const QString lower = path.toLower();
    const QString bare = lower.left(
        lower.indexOf(queryOrFragment) < 0 ? lower.size() : lower.indexOf(queryOrFragment));
    if (bare.endsWith(QLatin1String(".sorel.html"))) {
        return DocumentFormat::deck;
    }
    if (bare.endsWith(QLatin1String(".magazine.html"))) {
        return DocumentFormat::magazine;
    }
    const qsizetype dot = lower.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == lower.size() - 1) {
        return std::nullopt;
    }
    QString extension = lower.mid(dot + 1);
    const qsizetype cut = extension.indexOf(queryOrFragment);
    if (cut >= 0) {
        extension.truncate(cut);
    }
    return formatForExtension(extension);
}

std::optional<DocumentFormat> DocumentFormatDetector::fromUrl(const QString& url)
{
    const QUrl parsed(url.trimmed());
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    if (auto format = fromPath(parsed.path())) {
        return format;
    }
    const QUrlQuery query(parsed);
    for (const QString& key : {QStringLiteral("format"), QStringLiteral("ext")}) {
        if (query.hasQueryItem(key)) {
            if (auto format = formatForExtension(query.queryItemValue(key).toLower())) {
                return format;
            }
        }
    }
    const QStringList segments = parsed.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (isSignedExpiringUrl(url) && !segments.isEmpty() &&
        segments.last().toLower() == QLatin1String("pdf")) {
        return DocumentFormat::pdf;
    }
    return std::nullopt;
}

std::optional<DocumentFormat> DocumentFormatDetector::detect(const QString& pathOrUrl,
                                                             const std::optional<QByteArray>& bytes)
{
    if (auto format = fromPath(pathOrUrl)) {
        return format;
    }
    return bytes ? fromBytes(*bytes) : std::nullopt;
}

std::optional<DocumentFormat> DocumentFormatDetector::fromBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    if (bytes.startsWith(QByteArrayLiteral("%PDF"))) {
        return DocumentFormat::pdf;
    }
    // Every ZIP container counts as a workbook: only a name or a hint tells the others apart.
    if (bytes.startsWith(QByteArrayLiteral("PK\x03\x04"))) {
        return DocumentFormat::xlsx;
    }
    const QByteArray head = bytes.left(1024);
    const qsizetype lineFeeds = head.count('\n');
    const qsizetype commas = head.count(',');
    if (lineFeeds >= 1 && static_cast<double>(commas) / static_cast<double>(lineFeeds + 1) >= 2.0) {
        return DocumentFormat::csv;
    }
    return DocumentFormat::markdown;
}

std::optional<DocumentFormat> DocumentFormatDetector::fromMimeType(const QString& mimeType)
{
    const QString bare = mimeType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (bare.isEmpty() || bare == QLatin1String("text/html")) {
        return std::nullopt;
    }
    for (DocumentFormat format : allDocumentFormats()) {
        if (bare == ::mimeType(format)) {
            return format;
        }
    }
    if (bare.startsWith(QLatin1String("image/"))) {
        return DocumentFormat::image;
    }
    if (bare.startsWith(QLatin1String("video/"))) {
        return DocumentFormat::video;
    }
    if (bare.startsWith(QLatin1String("audio/"))) {
        return DocumentFormat::audio;
    }
    return std::nullopt;
}

std::optional<DocumentFormat> DocumentFormatDetector::fromKind(const QString& kind)
{
    for (DocumentFormat format : allDocumentFormats()) {
        if (kind == wireKind(format)) {
            return format;
        }
    }
    return std::nullopt;
}

char16_t DocumentFormatDetector::iconForKind(const QString& kind)
{
    static const QHash<QString, char16_t> icons = {
        {QStringLiteral("csv"), 0xE326},      {QStringLiteral("xlsx"), 0xE157},
        {QStringLiteral("image"), 0xE0F6},    {QStringLiteral("video"), 0xE1A5},
        {QStringLiteral("audio"), 0xE122},    {QStringLiteral("docx"), 0xE0CC},
        {QStringLiteral("pptx"), 0xE0CC},     {QStringLiteral("pdf"), 0xE0CC},
        {QStringLiteral("markdown"), 0xE0CC}, {QStringLiteral("md"), 0xE0CC},
        {QStringLiteral("txt"), 0xE0CC},      {QStringLiteral("deck"), 0xE4AE},
        {QStringLiteral("magazine"), 0xE348},
    };
    return icons.value(kind.toLower(), char16_t(0xE0C0));
}
