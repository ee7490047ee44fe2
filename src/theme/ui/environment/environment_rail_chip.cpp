#include "theme/ui/environment/environment_rail_chip.h"

#include "theme/app_theme.h"
#include "theme/ui/environment/environment_tone_mark.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QBoxLayout>
#include <QEvent>
#include <QVBoxLayout>

namespace {
constexpr TextStyle kTitleStyle{14, 500, 0, 1.3};
constexpr TextStyle kSubtitleStyle{12, 400, 0, 1.35};
constexpr QMarginsF kPadding{12, 8, 14, 8};
} // namespace

EnvironmentRailChip::EnvironmentRailChip(const EnvironmentRailItem& item, bool selected,
                                         std::function<void()> onTap, QWidget* parent)
    : EnvironmentSelectionSurface(kPadding, false, selected, std::move(onTap), parent)
    , m_item(item)
{
    setObjectName(QStringLiteral("EnvironmentRailChip"));
    m_dot = new EnvironmentToneMark(item.tone, kDotSize, kDotSize);
    m_title = new StyledTextLabel(item.title, kTitleStyle, &AppTheme::txtPrimary);
    m_title->setWordWrap(false);
    m_subtitle = new StyledTextLabel(item.subtitle, kSubtitleStyle, &AppTheme::txtSecondary);
    m_subtitle->setWordWrap(false);

    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);

    QBoxLayout* row = box();
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    row->addWidget(new ScaledGap(0, 8));
    row->addWidget(texts, 1, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setMaximumWidth(ZoomScope::pxi(this, kMaxWidth));
    setItem(item);
    selectionChanged();
}

void EnvironmentRailChip::setItem(const EnvironmentRailItem& item)
{
    m_item = item;
    m_dot->setTone(item.tone);
    m_title->setText(item.title);
    m_subtitle->setText(item.subtitle);
    setAccessibleName(item.title);
    setAccessibleDescription(item.subtitle);
    updateGeometry();
}

void EnvironmentRailChip::selectionChanged()
{
    m_title->setTextStyle(kTitleStyle.withWeight(isSelected() ? 600 : 500));
}

void EnvironmentRailChip::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        setMaximumWidth(ZoomScope::pxi(this, kMaxWidth));
    }
    EnvironmentSelectionSurface::changeEvent(event);
}
