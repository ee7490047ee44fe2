#include "services/artifacts/zip/zip_module_plugin.h"

#include "services/artifacts/zip/quazip_xlsx_archive.h"

ZipModulePlugin::ZipModulePlugin(QObject* parent)
    : QObject(parent)
{
}

std::unique_ptr<XlsxArchive> ZipModulePlugin::openArchive(const QByteArray& bytes) const
{
    return std::make_unique<QuazipXlsxArchive>(bytes);
}
