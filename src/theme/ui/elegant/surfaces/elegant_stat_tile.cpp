#include "theme/ui/elegant/surfaces/elegant_stat_tile.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QVBoxLayout>

ElegantStatTile::ElegantStatTile(const QString& value, const QString& label, ElegantTone tone,
                                 QWidget* parent)
    : ElegantCard(nullptr, parent)
    , m_tone(tone)
{
    setPadding(QMarginsF(kPaddingX, kPaddingY, kPaddingX, kPaddingY));
    m_value = new StyledTextLabel(value, TextStyles::displayMedium.withSize(28).withHeight(1.0),
                                  [this](const QWidget*) { return valueColor(); });
    m_value->setWordWrap(false);
    m_label = new StyledTextLabel(label, TextStyles::bodySmall.withHeight(1.2),
                                  [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    bodyLayout()->setSpacing(ZoomScope::pxi(this, kGap));
    setChild(m_value);
    bodyLayout()->addWidget(m_label);
    bodyLayout()->addStretch(1);
    setAccessibleName(value + QLatin1Char(' ') + label);
}

QColor ElegantStatTile::valueColor() const
{
    return m_tone == ElegantTone::neutral ? AppTheme::txtPrimary(this) : elegantToneColor(m_tone);
}

void ElegantStatTile::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        bodyLayout()->setSpacing(ZoomScope::pxi(this, kGap));
    }
    ElegantCard::changeEvent(event);
}
