#include "theme/ui/environment/environment_rail_row.h"

#include "theme/app_theme.h"
#include "theme/ui/environment/environment_tone_mark.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"

#include <QBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr TextStyle kTitleStyle{16, 500, 0, 1.3};
constexpr TextStyle kSubtitleStyle{12, 400, 0, 1.35};
constexpr TextStyle kBadgeStyle{13, 500, 0, 1.3};
constexpr QMarginsF kPadding{10, 10, 14, 10};
} // namespace

EnvironmentRailRow::EnvironmentRailRow(const EnvironmentRailItem& item, bool selected,
                                       std::function<void()> onTap, QWidget* parent)
    : EnvironmentSelectionSurface(kPadding, true, selected, std::move(onTap), parent)
    , m_item(item)
{
    setObjectName(QStringLiteral("EnvironmentRailRow"));
    m_bar = new EnvironmentToneMark(item.tone, kBarWidth, kBarHeight);
    m_title = new StyledTextLabel(item.title, kTitleStyle, &AppTheme::txtPrimary);
    m_title->setWordWrap(false);
    m_subtitle = new StyledTextLabel(item.subtitle, kSubtitleStyle, &AppTheme::txtSecondary);
    m_subtitle->setWordWrap(false);
    const auto toneColor = [this](const QWidget*) { return elegantToneColor(m_item.tone); };
    m_badge = new StyledTextLabel(item.badge.value_or(QString()), kBadgeStyle, toneColor);
    m_badge->setWordWrap(false);
    m_dot = new EnvironmentToneMark(item.tone, kDotSize, kDotSize);

    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);

    QBoxLayout* row = box();
    row->addWidget(m_bar, 0, Qt::AlignVCenter);
    row->addWidget(new ScaledGap(0, 12));
    row->addWidget(texts, 1, Qt::AlignVCenter);
    row->addWidget(new ScaledGap(0, 10));
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    setItem(item);
    selectionChanged();
}

void EnvironmentRailRow::setItem(const EnvironmentRailItem& item)
{
    m_item = item;
    m_title->setText(item.title);
    m_subtitle->setText(item.subtitle);
    m_badge->setText(item.badge.value_or(QString()));
    m_badge->setVisible(item.badge.has_value());
    m_dot->setTone(item.tone);
    m_dot->setVisible(!item.badge.has_value());
    m_bar->setTone(item.tone);
    setAccessibleName(item.title);
    setAccessibleDescription(item.badge ? item.subtitle + QStringLiteral(", ") + *item.badge
                                        : item.subtitle);
    update();
}

StyledTextLabel* EnvironmentRailRow::badgeLabel() const
{
    return m_item.badge ? m_badge : nullptr;
}

EnvironmentToneMark* EnvironmentRailRow::dot() const
{
    return m_item.badge ? nullptr : m_dot;
}

void EnvironmentRailRow::selectionChanged()
{
    m_bar->setOpacity(selection());
    m_title->setTextStyle(kTitleStyle.withWeight(isSelected() ? 600 : 500));
}
