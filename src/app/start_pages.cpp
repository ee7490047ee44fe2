#include "app/start_pages.h"

#include "utils/read_only_pages.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace StartPages {

bool isOwnObject(std::string_view file, const QString& programFolder)
{
    if (file.empty()) {
        return true;
    }
    // The loader names a library by the path it found it at; the folder is compared as the
    // file system resolves both.
    const QString path = QString::fromUtf8(file.data(), qsizetype(file.size()));
    return !programFolder.isEmpty() && QFileInfo(path).canonicalPath() == programFolder;
}

std::size_t releaseOwnCode()
{
    const QString folder = QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
    return ReadOnlyPages::releaseObjects(
        [&folder](std::string_view file) { return isOwnObject(file, folder); });
}

} // namespace StartPages
