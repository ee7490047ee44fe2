#include "theme/ui/elegant/setup_walkthrough/tracking_surface_tile.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/elegant/setup_walkthrough/surface_meta_line.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr double kTrackingSurfaceTileIconSize = 22;
constexpr double kTrackingSurfaceTileIconTop = 2;
constexpr double kTrackingSurfaceTileIconGap = 12;
constexpr double kSubtitleGap = 2;
constexpr double kMetaGap = 6;
constexpr double kTrackingSurfaceTileBottomSpacing = 8;
constexpr QMarginsF kCardPadding{14, 12, 14, 12};
} // namespace

TrackingSurfaceTile::TrackingSurfaceTile(const QString& title, const QString& subtitle,
                                         bool selected, std::function<void()> onTap,
                                         const QStringList& meta, const QString& cadence,
                                         QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_selected(selected)
{
    setObjectName(QStringLiteral("TrackingSurfaceTile"));
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    m_card = new ElegantCard(nullptr, this);
    m_card->setPadding(kCardPadding);
    m_card->setRadius(6);
    m_card->setOnTap(std::move(onTap));
    outer->addWidget(m_card);

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_icon = new LineIconView(AppIcons::square, kTrackingSurfaceTileIconSize,
                              &AppTheme::txtSecondary, content);
    m_icon->setTopPadding(kTrackingSurfaceTileIconTop);
    m_icon->setObjectName(QStringLiteral("tileCheck"));
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addSpacing(0);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* titleLabel = new StyledTextLabel(title, AppTheme::bodyMedium.withWeight(600),
                                           LabelStyles::primary, content);
    titleLabel->setObjectName(QStringLiteral("tileTitle"));
    column->addWidget(titleLabel);
    column->addSpacing(0);
    auto* subtitleLabel =
        new StyledTextLabel(subtitle, AppTheme::bodySmall, LabelStyles::muted, content);
    subtitleLabel->setObjectName(QStringLiteral("tileSubtitle"));
    column->addWidget(subtitleLabel);
    column->addSpacing(0);
    QStringList facts = meta;
    facts.append(cadence);
    m_meta = new SurfaceMetaLine(facts, content);
    column->addWidget(m_meta);
    row->addLayout(column, 1);
    m_card->setChild(content);
    applySelection();
    applyMetrics();
}

void TrackingSurfaceTile::setSelected(bool selected)
{
    if (m_selected == selected) {
        return;
    }
    m_selected = selected;
    applySelection();
}

void TrackingSurfaceTile::applySelection()
{
    if (m_selected) {
        m_icon->setIcon(AppIcons::squareCheckBig,
                        [](const QWidget*) { return AppTheme::color(AppTheme::accent); });
    } else {
        m_icon->setIcon(AppIcons::square, &AppTheme::txtSecondary);
    }
    m_card->setAccessibleName(m_title);
    m_card->setAccessibleDescription(m_selected ? QStringLiteral("Selected")
                                                : QStringLiteral("Not selected"));
}

void TrackingSurfaceTile::applyMetrics()
{
    layout()->setContentsMargins(0, 0, 0, ZoomScope::pxi(this, kTrackingSurfaceTileBottomSpacing));
    auto* row = static_cast<QHBoxLayout*>(m_card->child()->layout());
    row->itemAt(1)->spacerItem()->changeSize(ZoomScope::pxi(this, kTrackingSurfaceTileIconGap), 0,
                                             QSizePolicy::Fixed, QSizePolicy::Minimum);
    auto* column = static_cast<QVBoxLayout*>(row->itemAt(2)->layout());
    column->itemAt(1)->spacerItem()->changeSize(0, ZoomScope::pxi(this, kSubtitleGap),
                                                QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->itemAt(3)->spacerItem()->changeSize(0, ZoomScope::pxi(this, kMetaGap),
                                                QSizePolicy::Minimum, QSizePolicy::Fixed);
    row->invalidate();
}

void TrackingSurfaceTile::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}
