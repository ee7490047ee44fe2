#include "utils/owner_only_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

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

std::optional<QByteArray> readOwnRegularFile(const QString& path, qint64 maxBytes)
{
    if (path.isEmpty() || maxBytes < 0) {
        return std::nullopt;
    }
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    // The entry itself, not what a link points to.
    if (::lstat(name.constData(), &entry) != 0 || !S_ISREG(entry.st_mode) ||
        entry.st_uid != ::geteuid() || entry.st_size > maxBytes) {
        return std::nullopt;
    }
    // O_NONBLOCK: a pipe swapped in after the look above opens without waiting for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat opened {};
    // Still that entry once open: nothing was swapped in between.
    bool ok = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
              opened.st_dev == entry.st_dev && opened.st_ino == entry.st_ino &&
              opened.st_uid == ::geteuid() && opened.st_size <= maxBytes;
    QByteArray bytes;
    if (ok) {
        // One byte past the cap tells a file that grew since.
        bytes.resize(qsizetype(maxBytes) + 1);
        qsizetype filled = 0;
        while (filled < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                ok = false;
            }
            if (got <= 0) {
                break;
            }
            filled += got;
        }
        bytes.truncate(filled);
    }
    ::close(fd);
    if (!ok || bytes.size() > maxBytes) {
        return std::nullopt;
    }
    return bytes;
#else
    const QFileInfo info(path);
    if (info.isSymLink() || info.isJunction() || info.isShortcut() || !info.isFile() ||
        info.size() > maxBytes) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes) {
        return std::nullopt;
    }
    return bytes;
#endif
}

} // namespace OwnerOnlyFiles
