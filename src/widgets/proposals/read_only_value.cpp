#include "widgets/proposals/read_only_value.h"

#include "theme/app_theme.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"

#include <QVBoxLayout>

namespace {

const QString kEmDash = QStringLiteral("\u2014");

} // namespace

QStringList ReadOnlyValue::linesFor(const QString& text, bool multiLine)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return {kEmDash};
    }
    if (!multiLine) {
        return {trimmed};
    }
    const QStringList parts = trimmed.split(QLatin1Char('\n'));
    QStringList lines{parts.first().trimmed()};
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString line = parts.at(i).trimmed();
        if (!line.isEmpty()) {
            lines.append(line);
        }
    }
    return lines;
}

ReadOnlyValue::ReadOnlyValue(const QString& text, bool multiLine, QWidget* parent)
    : QWidget(parent)
    , m_lines(linesFor(text, multiLine))
    , m_empty(text.trimmed().isEmpty())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_empty) {
        column->addWidget(
            new StyledTextLabel(m_lines.first(), AppTheme::bodyMedium,
                                [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
    } else {
        column->addWidget(
            new StyledTextLabel(m_lines.first(), AppTheme::bodyMedium,
                                [](const QWidget* w) { return AppTheme::txtPrimary(w); }));
        for (qsizetype i = 1; i < m_lines.size(); ++i) {
            column->addWidget(new ScaledGap(kExtraLineGap));
            column->addWidget(
                new StyledTextLabel(m_lines.at(i), AppTheme::labelMedium,
                                    [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
        }
    }
    setAccessibleName(m_empty ? QStringLiteral("No value") : m_lines.join(QLatin1Char('\n')));
}
