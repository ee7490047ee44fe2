#include "services/stores/data_folder.h"

#include "config/brand_config.h"
#include "config/env_config.h"

#include <QStandardPaths>

namespace {

QString& documentsOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QString DataFolder::subdirectory()
{
    return QStringLiteral("keld-") + BrandConfig::brand() + QLatin1Char('-') +
           EnvConfig::environmentKey();
}

QString DataFolder::documentsFolder()
{
    const QString& folder = documentsOverride();
    if (!folder.isEmpty()) {
        return folder;
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString DataFolder::path()
{
    return documentsFolder() + QLatin1Char('/') + subdirectory();
}

void DataFolder::setDocumentsFolderForTesting(const QString& path)
{
    documentsOverride() = path;
}
