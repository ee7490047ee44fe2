#include "theme/ui/environment/environment_rail_row.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/environment/environment_tone_mark.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"

#include <QBoxLayout>

namespace {
constexpr QMarginsF kEnvironmentRailRowPadding{10, 10, 14, 10};
} // namespace

EnvironmentRailRow::EnvironmentRailRow(const EnvironmentRailItem& item, QWidget* parent)
    : EnvironmentSelectionSurface(item, TextStyles::sheetHeading.withWeight(500),
                                  TextStyles::caption.withHeight(1.35), kEnvironmentRailRowPadding,
                                  true, parent)
{
    setObjectName(QStringLiteral("EnvironmentRailRow"));
    m_bar = new EnvironmentToneMark(item.tone, kBarWidth, kBarHeight);
    const auto toneColor = [this](const QWidget*) { return elegantToneColor(this->item().tone); };
    m_badge = new StyledTextLabel(QString(), TextStyles::chipLabel.withSpacing(0.0), toneColor);
    m_badge->setWordWrap(false);
    m_dot = new EnvironmentToneMark(item.tone, kDotSize, kDotSize);

    QBoxLayout* row = box();
    row->addWidget(m_bar, 0, Qt::AlignVCenter);
    row->addWidget(new ScaledGap(0, 12));
    row->addWidget(takeTexts(), 1, Qt::AlignVCenter);
    row->addWidget(new ScaledGap(0, 10));
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    setItem(item);
    applySelectionLook();
}

void EnvironmentRailRow::itemChanged()
{
    const EnvironmentRailItem& shown = item();
    m_badge->setText(shown.badge.value_or(QString()));
    m_badge->setVisible(shown.badge.has_value());
    m_dot->setTone(shown.tone);
    m_dot->setVisible(!shown.badge.has_value());
    m_bar->setTone(shown.tone);
    if (shown.badge) {
        setAccessibleDescription(shown.subtitle + QStringLiteral(", ") + *shown.badge);
    }
}

StyledTextLabel* EnvironmentRailRow::badgeLabel() const
{
    return item().badge ? m_badge : nullptr;
}

EnvironmentToneMark* EnvironmentRailRow::dot() const
{
    return item().badge ? nullptr : m_dot;
}

void EnvironmentRailRow::selectionChanged()
{
    m_bar->setOpacity(selection());
}
