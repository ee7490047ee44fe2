#include "support/fixtures.h"

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

// The fixtures folder of the checkout, written by the build (tests/support/CMakeLists.txt).
const char* keldFixturesSourceDir();

QString Fixtures::dir()
{
    const QString fromEnv = qEnvironmentVariable("KELD_FIXTURES_DIR");
    return QDir::cleanPath(fromEnv.isEmpty() ? QString::fromUtf8(keldFixturesSourceDir())
                                             : fromEnv);
}

QString Fixtures::path(const QString& name)
{
    return QDir::cleanPath(dir() + QLatin1Char('/') + name);
}

QByteArray Fixtures::bytes(const QString& name)
{
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("fixture %s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
    }
    return file.readAll();
}

nlohmann::ordered_json Fixtures::json(const QString& name)
{
    const QByteArray data = bytes(name);
    return nlohmann::ordered_json::parse(data.constBegin(), data.constEnd());
}
