#pragma once

#include <QFile>
#include <QString>

#include <sys/un.h>

// Where the servers that a test starts for itself (a session bus, an accessibility bus, a sound
// server) keep their sockets: the template of a private folder straight under /tmp, for a
// QTemporaryDir (mode 0700, removed with it). An AF_UNIX address holds at most 108 bytes of path,
// and the test's own temporary folder lives in the build folder, at whatever depth the checkout
// is; a socket there fails to bind, or binds at a cut-off path, once the checkout's path is long.
inline QString testSocketFolderTemplate()
{
    return QStringLiteral("/tmp/keld-XXXXXX");
}

// Whether `path` fits an AF_UNIX address whole, its closing zero included. A server that cuts a
// longer path listens at the cut-off one without a word.
[[nodiscard]] inline bool testSocketPathFits(const QString& path)
{
    return QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path));
}
