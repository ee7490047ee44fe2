#pragma once

#include "services/artifacts/xlsx_workbook_reader.h"
#include "state/artifact_panel/editable_artifact.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <memory>
#include <optional>

// The read-only buffer of a spreadsheet: every sheet read into a grid of texts when it is
// built, never changed, and saved back as exactly the bytes it was built from. The only state
// that changes is the sheet the viewer shows.
class XlsxBuffer final : public EditableArtifact {
    Q_OBJECT
public:
    // Sheets as the reader gave them; the bytes are the clean snapshot.
    XlsxBuffer(QByteArray bytes, QList<XlsxSheet> sheets, QObject* parent = nullptr);

    // Reads the workbook on the calling thread. Throws XlsxReadError.
    [[nodiscard]] static std::shared_ptr<XlsxBuffer> fromBytes(const QByteArray& bytes);
    // Reads the workbook on a worker thread and builds the buffer on the calling (UI) thread
    // when it is read. Fails with the reader's XlsxReadError, and with XlsxReadCancelled soon
    // after the caller sets `cancelled` (the worker stops reading then).
    [[nodiscard]] static QCoro::Task<std::shared_ptr<XlsxBuffer>>
    load(QByteArray bytes, std::shared_ptr<std::atomic<bool>> cancelled = nullptr);

    [[nodiscard]] QString kind() const override { return QStringLiteral("xlsx"); }
    [[nodiscard]] DocumentFormat format() const override { return DocumentFormat::xlsx; }

    [[nodiscard]] QStringList sheetNames() const;
    [[nodiscard]] const std::optional<QString>& activeSheetName() const { return m_active; }
    // Notifies only when the name changes.
    void setActiveSheetName(const std::optional<QString>& name);
    // The sheet's first row; empty for an unknown sheet or one without rows.
    [[nodiscard]] QStringList headersFor(const QString& sheet) const;
    // The rows after the first; empty for an unknown sheet or one with fewer than two rows.
    [[nodiscard]] QList<QStringList> bodyFor(const QString& sheet) const;
    // The sheet as UTF-8 CSV, every row (an empty one too) ending in "\r\n"; empty bytes for an
    // unknown sheet.
    [[nodiscard]] QByteArray exportSheetAsCsv(const QString& sheet) const;
    // The bytes it was built from.
    [[nodiscard]] QByteArray serialize() const override;

private:
    [[nodiscard]] const XlsxSheet* sheet(const QString& name) const;

    QList<XlsxSheet> m_sheets;
    std::optional<QString> m_active;
};
