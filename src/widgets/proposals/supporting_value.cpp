#include "widgets/proposals/supporting_value.h"

#include "theme/app_theme.h"

SupportingValue::SupportingValue(const QString& text, bool emptyShowsDash, QWidget* parent)
    : StyledTextLabel(parent)
    , m_dash(emptyShowsDash && text.trimmed().isEmpty())
{
    setTextStyle(AppTheme::bodyMedium);
    setText(m_dash ? QStringLiteral("\u2014") : text.trimmed());
    setColorSource([this](const QWidget* w) {
        return m_dash ? AppTheme::txtTertiary(w) : AppTheme::txtSecondary(w);
    });
    setAccessibleName(m_dash ? QStringLiteral("No value") : text.trimmed());
}
