#pragma once

#include <QFileDevice>
#include <QString>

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

} // namespace OwnerOnlyFiles
