#include "widgets/goals/label_value_row.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/styled_text_label.h"

#include <QHBoxLayout>
#include <QWidget>

namespace {

constexpr int kLabelValueColumn = 96;

QColor labelValueSecondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

QColor labelValueTertiary(const QWidget* w)
{
    return AppTheme::txtTertiary(w);
}

} // namespace

QWidget* goalsLabelValueRow(const QString& label, const QString& value, const QString& name)
{
    auto* line = new QWidget;
    line->setObjectName(name);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* caption = new StyledTextLabel(label, TextStyles::caption, labelValueTertiary);
    caption->setFixedWidth(kLabelValueColumn);
    caption->setWordWrap(true);
    row->addWidget(caption, 0, Qt::AlignTop);
    auto* text = new StyledTextLabel(value, TextStyles::cardText, labelValueSecondary);
    text->setWordWrap(true);
    row->addWidget(text, 1, Qt::AlignTop);
    return line;
}
