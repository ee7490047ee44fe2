#include "services/media/media_staging.h"

#include "services/stores/private_temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

QString& msOverride()
{
    static QString path;
    return path;
}

PrivateTempFolder msFolder()
{
    if (!msOverride().isEmpty()) {
        const QFileInfo info(msOverride());
        return PrivateTempFolder(info.fileName(), info.absolutePath());
    }
    return PrivateTempFolder(QStringLiteral("quobel_media"));
}

QString msName(const QString& prefix, const QString& extension)
{
    return prefix + QUuid::createUuid().toString(QUuid::WithoutBraces) + extension;
}

} // namespace

QString MediaStaging::folder()
{
    return msFolder().path();
}

void MediaStaging::setFolderForTesting(const QString& path)
{
    msOverride() = path;
}

std::optional<QString> MediaStaging::newPath(const QString& prefix, const QString& extension,
                                             QString& error)
{
    const PrivateTempFolder staging = msFolder();
    if (!staging.prepare(error)) {
        return std::nullopt;
    }
    return QDir(staging.path()).filePath(msName(prefix, extension));
}

std::optional<QString> MediaStaging::writeNew(const QString& prefix, const QString& extension,
                                              const QByteArray& bytes, QString& error)
{
    return msFolder().writeNew(msName(prefix, extension), bytes, error);
}

std::optional<QString> MediaStaging::writeNamed(const QString& fileName, const QByteArray& bytes,
                                                QString& error)
{
    return msFolder().writeNew(fileName, bytes, error);
}

bool MediaStaging::isOwn(const QString& path)
{
    if (path.isEmpty()) {
        return false;
    }
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile()) {
        return false;
    }
    return QFileInfo(info.absolutePath()).canonicalFilePath() ==
           QFileInfo(folder()).canonicalFilePath();
}

std::optional<QString> MediaStaging::resolveOwn(const QString& fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..") ||
        fileName.contains(u'/') || fileName.contains(u'\\')) {
        return std::nullopt;
    }
    const QString path = QDir(folder()).filePath(fileName);
    if (!isOwn(path)) {
        return std::nullopt;
    }
    return path;
}

void MediaStaging::removeQuietly(const QString& path)
{
    if (path.isEmpty()) {
        return;
    }
    msFolder().removeOwn(path);
}

int MediaStaging::sweepStale()
{
    const QString path = folder();
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink()) {
        return 0;
    }
    int removed = 0;
    const QFileInfoList entries = QDir(path).entryInfoList(QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (msFolder().removeOwn(entry.filePath())) {
            ++removed;
        }
    }
    return removed;
}
