#pragma once

#include "services/artifacts/xlsx_archive.h"

#include <QObject>

// The entry of the ZIP module: the one object the program reaches QuaZip through. Made by the
// plugin loader when the first spreadsheet is opened, never deleted.
class ZipModulePlugin final : public QObject, public XlsxArchiveFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KELD_XLSX_ARCHIVE_FACTORY_IID)
    Q_INTERFACES(XlsxArchiveFactory)
public:
    explicit ZipModulePlugin(QObject* parent = nullptr);

    [[nodiscard]] std::unique_ptr<XlsxArchive> openArchive(const QByteArray& bytes) const override;
};
