#include "utils/owner_only_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace OwnerOnlyFiles {

namespace {

constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

bool makeFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        return true;
    }
    if (info.exists() || info.isSymLink() || !QDir().mkpath(path)) {
        return false;
    }
    return QFile::setPermissions(path, kFolder);
}

bool narrow(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isSymLink()) {
        return true;
    }
    const QFileDevice::Permissions now = info.permissions();
    if (!(now & kOthers)) {
        return true;
    }
    return QFile::setPermissions(path, info.isDir() ? kFolder : (now & ~kOthers));
}

bool createIfMissing(const QString& path)
{
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        return narrow(path);
    }
    QFile file(path);
    // NewOnly: a file that appears meanwhile is not opened (nor a link followed).
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kFile)) {
        return QFileInfo::exists(path) && narrow(path);
    }
    file.close();
    return true;
}

} // namespace OwnerOnlyFiles
