#include "theme/ui/shell/scope_add_row.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/styled_text_label.h"

#include <QVBoxLayout>

ScopeAddRow::ScopeAddRow(const QString& text, const QMarginsF& padding, std::function<void()> onTap,
                         QWidget* parent)
    : InkTapSurface(parent)
{
    setObjectName(QStringLiteral("ScopeAddRow"));
    setAccessibleName(text);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    m_label = new StyledTextLabel(text, TextStyles::menuLabel.withWeight(500),
                                  [](const QWidget*) { return AppTheme::color(AppTheme::accent); });
    m_label->setWordWrap(false);
    layout->addWidget(m_label);
    setPadding(padding);
    setRadius(CornerRadii::all(6));
    setOnTap(std::move(onTap));
}

QString ScopeAddRow::text() const
{
    return m_label->text();
}
