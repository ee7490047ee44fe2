#include "services/stores/private_temp_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kGroupOrOther =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

bool isLink(const QFileInfo& info)
{
    return info.isSymLink() || info.isJunction();
}

QString privateBase()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

} // namespace

PrivateTempFolder::PrivateTempFolder(QString name, QString base)
    : m_path(QDir(base.isEmpty() ? privateBase() : base).filePath(name))
{
}

QString PrivateTempFolder::path() const
{
    return m_path;
}

bool PrivateTempFolder::ensure(QString& error) const
{
    QFileInfo info(m_path);
    if (!info.exists() && !isLink(info)) {
        if (!QDir().mkpath(m_path)) {
            error = QStringLiteral("cannot create ") + m_path;
            return false;
        }
        QFile::setPermissions(m_path, kOwnerOnlyFolder);
        info = QFileInfo(m_path);
    }
    if (isLink(info)) {
        error = m_path + QStringLiteral(" is a symbolic link");
        return false;
    }
    if (!info.isDir()) {
        error = m_path + QStringLiteral(" is not a directory");
        return false;
    }
#ifdef Q_OS_UNIX
    if (info.ownerId() != ::geteuid()) {
        error = m_path + QStringLiteral(" belongs to another user");
        return false;
    }
#endif
    if ((info.permissions() & kGroupOrOther) && !QFile::setPermissions(m_path, kOwnerOnlyFolder)) {
        error = QStringLiteral("cannot restrict access to ") + m_path;
        return false;
    }
    return true;
}

std::optional<QString> PrivateTempFolder::writeNew(const QString& fileName, const QByteArray& bytes,
                                                   QString& error) const
{
    if (fileName.isEmpty() || fileName != QFileInfo(fileName).fileName() ||
        fileName == QLatin1String(".") || fileName == QLatin1String("..")) {
        error = QStringLiteral("not a plain file name: ") + fileName;
        return std::nullopt;
    }
    if (!ensure(error)) {
        return std::nullopt;
    }
    const QDateTime cutoff = QDateTime::currentDateTime().addSecs(-kPruneAgeSeconds);
    const QFileInfoList entries = QDir(m_path).entryInfoList(QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (!isLink(entry) && entry.isFile() && entry.lastModified().isValid() &&
            entry.lastModified() < cutoff) {
            QFile::remove(entry.filePath());
        }
    }
    const QString target = QDir(m_path).filePath(fileName);
    QFile file(target);
    // NewOnly: fails on an existing file or link instead of writing through it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnlyFile)) {
        error =
            QStringLiteral("cannot create ") + target + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    bool written = file.write(bytes) == bytes.size() && file.flush();
#ifdef Q_OS_UNIX
    // On disk before anyone is handed the path.
    written = written && ::fsync(file.handle()) == 0;
#endif
    if (!written) {
        error =
            QStringLiteral("cannot write ") + target + QStringLiteral(": ") + file.errorString();
        file.close();
        QFile::remove(target);
        return std::nullopt;
    }
    file.close();
    return target;
}

bool PrivateTempFolder::removeOwn(const QString& filePath) const
{
    const QFileInfo info(filePath);
    if (isLink(info) || !info.isFile() ||
        QFileInfo(info.absolutePath()).canonicalFilePath() !=
            QFileInfo(m_path).canonicalFilePath()) {
        return false;
    }
    return QFile::remove(info.filePath());
}
