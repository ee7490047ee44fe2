#include "state/artifact_panel/xlsx_buffer.h"

#include "state/artifact_panel/csv_buffer.h"
#include "utils/background_work.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include <variant>

XlsxBuffer::XlsxBuffer(QByteArray bytes, QList<XlsxSheet> sheets, QObject* parent)
    : EditableArtifact(parent)
    , m_sheets(std::move(sheets))
{
    setOriginalBytes(std::move(bytes));
    if (!m_sheets.isEmpty()) {
        m_active = m_sheets.first().name;
    }
}

std::shared_ptr<XlsxBuffer> XlsxBuffer::fromBytes(const QByteArray& bytes)
{
    return std::make_shared<XlsxBuffer>(bytes, XlsxWorkbookReader::read(bytes));
}

QCoro::Task<std::shared_ptr<XlsxBuffer>>
XlsxBuffer::load(QByteArray bytes, std::shared_ptr<std::atomic<bool>> cancelled)
{
    struct Cancelled {};
    using Outcome = std::variant<QList<XlsxSheet>, QString, Cancelled>;
    // The worker gets its own copy of the bytes and of the flag's owner and hands back plain
    // values; the QObject is made here, on the thread that awaits.
    QFuture<Outcome> future =
        QtConcurrent::run(&BackgroundWork::pool(), [bytes, cancelled]() -> Outcome {
            try {
                return XlsxWorkbookReader::read(bytes, cancelled.get());
            } catch (const XlsxReadCancelled&) {
                return Cancelled{};
            } catch (const std::exception& error) {
                return QString::fromUtf8(error.what());
            }
        });
    Outcome outcome = co_await future;
    if (std::holds_alternative<Cancelled>(outcome)) {
        throw XlsxReadCancelled();
    }
    if (auto* failure = std::get_if<QString>(&outcome)) {
        throw XlsxReadError(failure->toStdString());
    }
    co_return std::make_shared<XlsxBuffer>(std::move(bytes),
                                           std::get<QList<XlsxSheet>>(std::move(outcome)));
}

QStringList XlsxBuffer::sheetNames() const
{
    QStringList names;
    for (const XlsxSheet& s : m_sheets) {
        names.append(s.name);
    }
    return names;
}

void XlsxBuffer::setActiveSheetName(const std::optional<QString>& name)
{
    if (name == m_active) {
        return;
    }
    m_active = name;
    notify();
}

const XlsxSheet* XlsxBuffer::sheet(const QString& name) const
{
    for (const XlsxSheet& s : m_sheets) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

QStringList XlsxBuffer::headersFor(const QString& name) const
{
    const XlsxSheet* s = sheet(name);
    return s && !s->rows.isEmpty() ? s->rows.first() : QStringList{};
}

QList<QStringList> XlsxBuffer::bodyFor(const QString& name) const
{
    const XlsxSheet* s = sheet(name);
    return s && s->rows.size() > 1 ? s->rows.mid(1) : QList<QStringList>{};
}

QByteArray XlsxBuffer::exportSheetAsCsv(const QString& name) const
{
    const XlsxSheet* s = sheet(name);
    if (!s) {
        return {};
    }
    QString out;
    for (const QStringList& row : s->rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0) {
                out += QLatin1Char(',');
            }
            out += CsvBuffer::escapeField(row.at(i));
        }
        out += QLatin1String("\r\n");
    }
    return out.toUtf8();
}

QByteArray XlsxBuffer::serialize() const
{
    return originalBytes().value_or(QByteArray());
}
