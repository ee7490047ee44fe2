#pragma once

#include <QByteArray>
#include <QFile>

// Whether a library whose file name holds `name` is mapped into this process: how the tests of
// the modules loaded on first use tell that a library has not been loaded yet.
inline bool isMappedInThisProcess(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return false;
    }
    return maps.readAll().contains(name);
}
