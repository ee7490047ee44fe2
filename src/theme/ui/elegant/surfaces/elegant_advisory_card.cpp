#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>

ElegantAdvisoryCard::ElegantAdvisoryCard(const QString& label, const QString& body,
                                         ElegantTone tone, QWidget* parent)
    : ElegantCard(nullptr, parent)
{
    setPadding(QMarginsF(kPadding, kPadding, kPadding, kPadding));
    setRadius(kDefaultRadius);
    setElevation(ElegantElevation::standard);
    setAccent(elegantToneColor(tone));

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ZoomScope::pxi(this, kGap));
    m_chip = new ElegantToneChip(label, tone, true);
    // The chip keeps its label's width; the body takes what is left.
    m_chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_body = new StyledTextLabel(body, AppTheme::bodyMedium);
    layout->addWidget(m_chip, 0, Qt::AlignTop);
    layout->addWidget(m_body, 1, Qt::AlignTop);
    setChild(row);
    setAccessibleName(label + QStringLiteral(": ") + body);
}

void ElegantAdvisoryCard::changeEvent(QEvent* event)
{
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) && child() &&
        child()->layout()) {
        child()->layout()->setSpacing(ZoomScope::pxi(this, kGap));
    }
    ElegantCard::changeEvent(event);
}
