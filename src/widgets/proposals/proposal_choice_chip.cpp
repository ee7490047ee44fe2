#include "widgets/proposals/proposal_choice_chip.h"

#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QPainter>

ProposalChoiceChip::ProposalChoiceChip(const QString& label, bool selected,
                                       std::function<void()> onTap, ElegantTone tone,
                                       QWidget* parent)
    : ElegantPressable(parent)
    , m_chip(new ElegantToneChip(label, tone, selected, this))
{
    auto* layout = new QHBoxLayout(this);
    // Room for the focus ring around the chip.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_chip);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(label);
    setAccessibleDescription(selected ? QStringLiteral("Selected") : QString());
    setCursor(Qt::PointingHandCursor);
    connect(this, &ElegantPressable::tapped, this, [action = std::move(onTap)] {
        // Copy first: the action may delete this chip.
        if (const auto run = action) {
            run();
        }
    });
}

QString ProposalChoiceChip::label() const
{
    return m_chip->label();
}

bool ProposalChoiceChip::isSelected() const
{
    return m_chip->isSolid();
}

void ProposalChoiceChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPressable(painter, rect(), ZoomScope::px(this, 4));
}
