#include "services/platform/clipboard_paste_service.h"

#include "services/stores/private_temp_folder.h"

#include "utils/console.h"
#include "utils/log_categories.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace {

const QString kOctetStream = QStringLiteral("application/octet-stream");
// Name clashes within one millisecond get a "-1", "-2", ... suffix, this many at most.
constexpr int kMaxNameAttempts = 100;

// The clipboard's contents, or null (with the reason) when there is no clipboard to read.
const QMimeData* clipboardData(QString& error)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        error = QStringLiteral("no GUI application");
        return nullptr;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data) {
        error = QStringLiteral("clipboard unavailable");
    }
    return data;
}

// Text after the name's last dot, lower-cased; empty when the name has no dot.
QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// Files copied in the file manager, as local paths in clipboard order.
QStringList clipboardFilePaths(const QMimeData& data)
{
    QStringList paths;
    if (!data.hasUrls()) {
        return paths;
    }
    const QList<QUrl> urls = data.urls();
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    return paths;
}

// The clipboard's image as PNG bytes; empty when it holds no image.
QByteArray clipboardImagePng(const QMimeData& data, QString& error)
{
    if (!data.hasImage()) {
        return {};
    }
    const QImage image = qvariant_cast<QImage>(data.imageData());
    if (image.isNull()) {
        return {};
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        error = QStringLiteral("cannot encode the image as PNG");
        return {};
    }
    return png;
}

} // namespace

ClipboardPasteService::ClipboardPasteService(QString tempFolder)
    : m_tempFolder(std::move(tempFolder))
{
}

QString ClipboardPasteService::pasteFolder() const
{
    return PrivateTempFolder(QStringLiteral("quobel_paste"), m_tempFolder).path();
}

QString ClipboardPasteService::mimeFromExtension(const QString& extension)
{
    static const QHash<QString, QString> table{
        {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
        {QStringLiteral("doc"), QStringLiteral("application/msword")},
        {QStringLiteral("docx"),
         QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document")},
        {QStringLiteral("xls"), QStringLiteral("application/vnd.ms-excel")},
        {QStringLiteral("xlsx"),
         QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")},
        {QStringLiteral("ppt"), QStringLiteral("application/vnd.ms-powerpoint")},
        {QStringLiteral("pptx"),
         QStringLiteral(
             "application/vnd.openxmlformats-officedocument.presentationml.presentation")},
        {QStringLiteral("txt"), QStringLiteral("text/plain")},
        {QStringLiteral("csv"), QStringLiteral("text/csv")},
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("gif"), QStringLiteral("image/gif")},
        {QStringLiteral("webp"), QStringLiteral("image/webp")},
        {QStringLiteral("heic"), QStringLiteral("image/heic")},
        {QStringLiteral("mp4"), QStringLiteral("video/mp4")},
        {QStringLiteral("mov"), QStringLiteral("video/quicktime")},
    };
    return table.value(extension.toLower(), kOctetStream);
}

QCoro::Task<QList<PastedFile>> ClipboardPasteService::read(int maxItems) const
{
    QList<PastedFile> files;
    if (maxItems <= 0) {
        co_return files;
    }
    QString error;
    const QMimeData* data = clipboardData(error);
    if (!data) {
        debugPrint(lcContent(), QStringLiteral("[ClipboardPasteService] files() failed: ") + error);
        debugPrint(lcContent(),
                   QStringLiteral("[ClipboardPasteService] image read failed: ") + error);
        co_return files;
    }

    const QStringList paths = clipboardFilePaths(*data);
    for (const QString& path : paths) {
        if (files.size() >= maxItems) {
            break;
        }
        const QFileInfo info(path);
        if (!info.isFile()) {
            continue;
        }
        const QString name = info.fileName();
        files.append({.path = info.absoluteFilePath(),
                      .name = name,
                      .mimeType = mimeFromExtension(extensionOf(name)),
                      .size = info.size()});
    }
    if (!files.isEmpty()) {
        co_return files;
    }

    const QByteArray png = clipboardImagePng(*data, error);
    if (!error.isEmpty()) {
        debugPrint(lcContent(),
                   QStringLiteral("[ClipboardPasteService] image read failed: ") + error);
    } else if (!png.isEmpty()) {
        if (std::optional<PastedFile> stored = storeImage(png)) {
            files.append(*std::move(stored));
        }
    }
    co_return files;
}

std::optional<PastedFile> ClipboardPasteService::storeImage(const QByteArray& png) const
{
    const PrivateTempFolder folder(QStringLiteral("quobel_paste"), m_tempFolder);
    const QDir dir(folder.path());
    const QString stem =
        QStringLiteral("pasted-image-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const QString name =
            stem + (attempt == 0 ? QString() : QLatin1Char('-') + QString::number(attempt)) +
            QStringLiteral(".png");
        QString error;
        if (std::optional<QString> path = folder.writeNew(name, png, error)) {
            return PastedFile{.path = *std::move(path),
                              .name = name,
                              .mimeType = QStringLiteral("image/png"),
                              .size = png.size()};
        }
        // A file or link already under this name is never written through: take the next name.
        const QFileInfo inTheWay(dir.filePath(name));
        if (inTheWay.exists() || inTheWay.isSymLink()) {
            continue;
        }
        debugPrint(lcContent(),
                   QStringLiteral("[ClipboardPasteService] temp write failed: ") + error);
        return std::nullopt;
    }
    debugPrint(lcContent(), QStringLiteral("[ClipboardPasteService] temp write failed: ") +
                                QStringLiteral("no free file name in ") + folder.path());
    return std::nullopt;
}
