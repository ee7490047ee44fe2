#include "services/clipboard_paste_service.h"

#include "utils/console.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The user's own private runtime folder (XDG_RUNTIME_DIR, or a 0700 folder Qt makes for the
// user), so that pasted images never sit in a folder other users can read or plant links in.
QString defaultTempFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

const QString kOctetStream = QStringLiteral("application/octet-stream");
constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kGroupOrOther =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
// Name clashes within one millisecond get a "-1", "-2", ... suffix, this many at most.
constexpr int kMaxNameAttempts = 100;

void logFailure(const char* what, const QString& error)
{
    debugPrint(QStringLiteral("[ClipboardPasteService] ") + QLatin1String(what) + error);
}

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

bool isLink(const QFileInfo& info)
{
    return info.isSymLink() || info.isJunction();
}

// The paste folder exists as the user's own private directory: a real directory (not a link
// to one), owned by the user, with no access for anyone else.
bool checkPrivateFolder(const QString& folder, QString& error)
{
    const QFileInfo info(folder);
    if (isLink(info)) {
        error = folder + QStringLiteral(" is a symbolic link");
        return false;
    }
    if (!info.isDir()) {
        error = folder + QStringLiteral(" is not a directory");
        return false;
    }
#ifdef Q_OS_UNIX
    if (info.ownerId() != ::geteuid()) {
        error = folder + QStringLiteral(" belongs to another user");
        return false;
    }
#endif
    if ((info.permissions() & kGroupOrOther) && !QFile::setPermissions(folder, kOwnerOnlyFolder)) {
        error = QStringLiteral("cannot restrict access to ") + folder;
        return false;
    }
    return true;
}

// Deletes the plain files of `folder` last modified more than a day ago. Links, sub-folders
// and other entries stay; a file that cannot be deleted is skipped.
void prune(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.isReadable()) {
        logFailure("prune skipped: ", QStringLiteral("cannot list ") + folder);
        return;
    }
    const QDateTime cutoff =
        QDateTime::currentDateTime().addSecs(-ClipboardPasteService::kPruneAgeSeconds);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (isLink(entry) || !entry.isFile()) {
            continue;
        }
        const QDateTime modified = entry.lastModified();
        if (modified.isValid() && modified < cutoff) {
            QFile::remove(entry.filePath());
        }
    }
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
    : m_tempFolder(tempFolder.isEmpty() ? defaultTempFolder() : std::move(tempFolder))
{
}

QString ClipboardPasteService::pasteFolder() const
{
    return QDir(m_tempFolder).filePath(QStringLiteral("quobel_paste"));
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
        logFailure("files() failed: ", error);
        logFailure("image read failed: ", error);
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
        logFailure("image read failed: ", error);
    } else if (!png.isEmpty()) {
        if (std::optional<PastedFile> stored = storeImage(png)) {
            files.append(*std::move(stored));
        }
    }
    co_return files;
}

std::optional<PastedFile> ClipboardPasteService::storeImage(const QByteArray& png) const
{
    const QString folder = pasteFolder();
    QString error;
    const QFileInfo before(folder);
    if (before.exists() || isLink(before)) {
        if (!checkPrivateFolder(folder, error)) {
            logFailure("temp write failed: ", error);
            return std::nullopt;
        }
        prune(folder);
    } else {
        if (!QDir().mkpath(m_tempFolder)) {
            logFailure("temp write failed: ", QStringLiteral("cannot create ") + m_tempFolder);
            return std::nullopt;
        }
        // A folder that appeared meanwhile is checked below like any other.
        QDir().mkdir(folder, kOwnerOnlyFolder);
        if (!checkPrivateFolder(folder, error)) {
            logFailure("temp write failed: ", error);
            return std::nullopt;
        }
    }

    const QDir dir(folder);
    const QString stem =
        QStringLiteral("pasted-image-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const QString name =
            stem + (attempt == 0 ? QString() : QLatin1Char('-') + QString::number(attempt)) +
            QStringLiteral(".png");
        const QString path = dir.filePath(name);
        QFile file(path);
        // NewOnly never opens an existing entry, so a file or link in the way is not followed.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnlyFile)) {
            const QFileInfo inTheWay(path);
            if (inTheWay.exists() || isLink(inTheWay)) {
                continue;
            }
            logFailure("temp write failed: ", file.errorString());
            return std::nullopt;
        }
        bool written = file.write(png) == png.size() && file.flush();
#ifdef Q_OS_UNIX
        written = written && ::fsync(file.handle()) == 0;
#endif
        if (!written) {
            logFailure("temp write failed: ", file.errorString());
            file.close();
            file.remove();
            return std::nullopt;
        }
        file.close();
        return PastedFile{.path = path,
                          .name = name,
                          .mimeType = QStringLiteral("image/png"),
                          .size = png.size()};
    }
    logFailure("temp write failed: ", QStringLiteral("no free file name in ") + folder);
    return std::nullopt;
}
