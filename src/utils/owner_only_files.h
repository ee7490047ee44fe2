#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

// The user's own data on disk (the preferences with the signed-in user's record and drafts,
// the key-value boxes, the log): no other account on the machine may read it. Files are the
// owner's to read and write, folders the owner's to enter. On platforms without Unix
// permissions the narrowing does what the platform's file permissions allow (little).
namespace OwnerOnlyFiles {

inline constexpr QFileDevice::Permissions kFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadUser | QFileDevice::WriteUser;
inline constexpr QFileDevice::Permissions kFolder =
    kFile | QFileDevice::ExeOwner | QFileDevice::ExeUser;

// Makes the folder when it is missing (its missing parents too), the folder itself owner-only;
// an existing folder is left as it is. False when it is not a folder afterwards.
[[nodiscard]] bool makeFolder(const QString& path);
// Narrows an existing file or folder to its owner when others may reach it; a missing one, or
// a symbolic link, is left alone. False when it could not be narrowed.
bool narrow(const QString& path);
// Creates the file empty and owner-only when it does not exist, so that what opens it later
// (SQLite) finds it narrow; an existing file is narrowed instead. False on failure.
bool createIfMissing(const QString& path);

// The bytes of a small file that something outside the program may have placed: only a regular
// file (not a link, a pipe or a device) owned by this user and at most maxBytes long, opened
// without following a link and without blocking, and checked again once open. None for
// anything else, at once: a pipe in a shared folder cannot hold the caller. On Windows, where
// a file cannot be a pipe, the owner is not compared: the caller reads from a folder of the
// user's own there.
[[nodiscard]] std::optional<QByteArray> readOwnRegularFile(const QString& path, qint64 maxBytes);

} // namespace OwnerOnlyFiles
