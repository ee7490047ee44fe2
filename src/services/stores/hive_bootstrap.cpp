#include "services/stores/hive_bootstrap.h"

#include "services/stores/data_folder.h"
#include "services/stores/file_logger.h"
#include "services/stores/key_value_box.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/owner_only_files.h"
#include "utils/single_flight.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

struct BootstrapState {
    bool initialized = false;
    QString home;
    SingleFlight<void> start;
};

BootstrapState& bootstrapState()
{
    static BootstrapState s;
    return s;
}

QString quotedName(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

QString HiveBootstrap::subdirectory()
{
    return DataFolder::subdirectory();
}

QString HiveBootstrap::documentsFolder()
{
    return DataFolder::documentsFolder();
}

QString HiveBootstrap::dataFolder()
{
    const auto& s = bootstrapState();
    if (s.initialized) {
        return s.home;
    }
    return DataFolder::path();
}

QStringList HiveBootstrap::legacyBoxNames()
{
    return {QStringLiteral("widget_cache"), QStringLiteral("dismissed_widgets"),
            QStringLiteral("desktop_context_buffer")};
}

bool HiveBootstrap::isInitialized()
{
    return bootstrapState().initialized;
}

QCoro::Task<void> HiveBootstrap::ensureInitialized()
{
    auto& s = bootstrapState();
    if (s.initialized) {
        co_return;
    }
    co_await s.start.run([]() { return run(); });
}

QCoro::Task<void> HiveBootstrap::run()
{
    const auto documents = documentsFolder();
    const auto home = documents + QLatin1Char('/') + subdirectory();
    // The boxes and the log live here: the user's alone (older versions left it open).
    if (!OwnerOnlyFiles::makeFolder(home) || !OwnerOnlyFiles::narrow(home)) {
        throw std::runtime_error(
            (QStringLiteral("cannot create the data folder ") + home).toStdString());
    }
    try {
        migrateLegacyBoxes(documents, home);
    } catch (const std::exception& error) {
        debugPrint(lcStore(), QStringLiteral("[HiveBootstrap] legacy migration skipped: ") +
                                  QString::fromUtf8(error.what()));
    }
    auto& s = bootstrapState();
    s.home = home;
    s.initialized = true;
    co_return;
}

void HiveBootstrap::migrateLegacyBoxes(const QString& documents, const QString& data)
{
    for (const auto& name : legacyBoxNames()) {
        const auto fileName = KeyValueBox::fileNameFor(name);
        const auto target = data + QLatin1Char('/') + fileName;
        // Only a file is the box; a folder of that name makes the copy below fail.
        if (QFileInfo(target).isFile()) {
            continue;
        }
        const QFileInfo legacy(documents + QLatin1Char('/') + fileName);
        if (!legacy.exists() || legacy.isDir()) {
            continue;
        }
        if (!QDir().mkpath(data)) {
            throw std::runtime_error((QStringLiteral("cannot create ") + data).toStdString());
        }
        QFile source(legacy.filePath());
        if (!source.copy(target)) {
            throw std::runtime_error((QStringLiteral("cannot copy ") + quotedName(name) +
                                      QStringLiteral(": ") + source.errorString())
                                         .toStdString());
        }
        // The copy keeps the legacy file's permissions.
        OwnerOnlyFiles::narrow(target);
        debugPrint(lcStore(), QStringLiteral("[HiveBootstrap] migrated ") + quotedName(name) +
                                  QStringLiteral(" into ") + subdirectory());
        FileLogger::log(QStringLiteral("[HiveBootstrap] migrated box ") + quotedName(name) +
                        QStringLiteral(" into ") + subdirectory());
    }
}

void HiveBootstrap::setDocumentsFolderForTesting(const QString& path)
{
    DataFolder::setDocumentsFolderForTesting(path);
    FileLogger::resetForTesting();
}

void HiveBootstrap::resetForTesting()
{
    auto& s = bootstrapState();
    s.initialized = false;
    s.home.clear();
}
