#include "services/media/media_source_policy.h"

#include "services/media/media_staging.h"
#include "utils/external_link_policy.h"

#include <QDir>
#include <QFileInfo>

namespace {

QStringList& mspAddedFolders()
{
    static QStringList folders;
    return folders;
}

bool mspIsLink(const QFileInfo& info)
{
    return info.isSymLink() || info.isJunction();
}

} // namespace

namespace MediaSourcePolicy {

std::optional<QString> playable(const QString& source, const QStringList& ownFolders)
{
    if (std::optional<QString> web = ExternalLinkPolicy::webAddress(source.trimmed())) {
        return web;
    }
    if (source.isEmpty() || !QDir::isAbsolutePath(source)) {
        return std::nullopt;
    }
    const QFileInfo file(source);
    // isFile() is false for a FIFO, a socket or a device, and lstat-like isSymLink() looks at
    // the entry itself.
    if (mspIsLink(file) || !file.isFile()) {
        return std::nullopt;
    }
    const QString parent = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (parent.isEmpty()) {
        return std::nullopt;
    }
    for (const QString& folder : ownFolders) {
        if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
            continue;
        }
        // A folder that is itself a link could lead anywhere.
        const QFileInfo ownInfo(folder);
        if (mspIsLink(ownInfo)) {
            continue;
        }
        const QString own = ownInfo.canonicalFilePath();
        if (!own.isEmpty() && own == parent) {
            return QDir(own).filePath(file.fileName());
        }
    }
    return std::nullopt;
}

std::optional<QString> playable(const QString& source)
{
    return playable(source, ownFolders());
}

QStringList ownFolders()
{
    QStringList folders{MediaStaging::folder()};
    folders += mspAddedFolders();
    return folders;
}

void addOwnFolder(const QString& path)
{
    if (!path.isEmpty() && !mspAddedFolders().contains(path)) {
        mspAddedFolders().append(path);
    }
}

QString refusalText()
{
    return QStringLiteral("Only web addresses and the app's own files can be played");
}

} // namespace MediaSourcePolicy
