#include "theme/ui/elegant/surfaces/elegant_stats_row.h"

#include "theme/ui/elegant/surfaces/elegant_stat_tile.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>

ElegantStatsRow::ElegantStatsRow(const QList<ElegantStatTile*>& tiles, QWidget* parent)
    : QWidget(parent)
    , m_tiles(tiles)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ZoomScope::pxi(this, kGap));
    for (ElegantStatTile* tile : tiles) {
        // Ignored: the share does not depend on how long a tile's text is.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHorizontalStretch(1);
        tile->setSizePolicy(policy);
        layout->addWidget(tile, 1);
    }
}

void ElegantStatsRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        layout()->setSpacing(ZoomScope::pxi(this, kGap));
    }
    QWidget::changeEvent(event);
}
