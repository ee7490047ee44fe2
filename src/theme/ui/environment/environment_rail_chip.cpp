#include "theme/ui/environment/environment_rail_chip.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/environment/environment_tone_mark.h"
#include "theme/ui/scaled_gap.h"
#include "theme/zoom_scope.h"

#include <QBoxLayout>
#include <QEvent>

EnvironmentRailChip::EnvironmentRailChip(const EnvironmentRailItem& item, QWidget* parent)
    : EnvironmentSelectionSurface(item, TextStyles::menuLabel.withWeight(500).withHeight(1.3),
                                  TextStyles::caption.withHeight(1.35), style().padding, false,
                                  parent)
{
    setObjectName(QStringLiteral("EnvironmentRailChip"));
    m_dot = new EnvironmentToneMark(item.tone, kDotSize, kDotSize);
    QBoxLayout* row = box();
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    row->addWidget(new ScaledGap(0, 8));
    row->addWidget(takeTexts(), 1, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setMaximumWidth(ZoomScope::pxi(this, kMaxWidth));
    setItem(item);
    applySelectionLook();
}

void EnvironmentRailChip::itemChanged()
{
    m_dot->setTone(item().tone);
}

void EnvironmentRailChip::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        setMaximumWidth(ZoomScope::pxi(this, kMaxWidth));
    }
    EnvironmentSelectionSurface::changeEvent(event);
}
