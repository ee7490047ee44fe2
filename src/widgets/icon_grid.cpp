#include "widgets/icon_grid.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The picture of one tile: icon, status dot and label. Lets every press through to the tile.
class TileFace final : public QWidget {
public:
    TileFace(const IconGridItem& item, QWidget* parent)
        : QWidget(parent)
        , m_item(item)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The face starts where the dot's overhang starts, so the dot is not cut off.
        const double icon = ZoomScope::px(this, IconGrid::kIconSize);
        const double inset = ZoomScope::px(this, IconGrid::kBadgeOverhang);
        const QRectF iconBox((width() - icon) / 2, inset, icon, icon);
        AssetIconView::paintTinted(
            painter, iconBox,
            QStringLiteral("assets/icons/") + m_item.icon + QStringLiteral(".svg"),
            AppTheme::withOpacity(AppTheme::txtPrimary(this), IconGrid::kIconOpacity));
        if (m_item.showBadge) {
            const double side = ZoomScope::px(this, IconGrid::kBadgeSize);
            const double overhang = ZoomScope::px(this, IconGrid::kBadgeOverhang);
            const double border = ZoomScope::px(this, IconGrid::kBadgeBorder);
            const QRectF dot(iconBox.right() + overhang - side, iconBox.top() - overhang, side,
                             side);
            painter.setPen(QPen(AppTheme::bgCard(this), border));
            painter.setBrush(m_item.effectiveBadgeColor(this));
            painter.drawEllipse(dot.adjusted(border / 2, border / 2, -border / 2, -border / 2));
        }
        const QFont font = ZoomScope::font(this, TextStyles::labelSmall.withWeight(400));
        const QFontMetricsF metrics(font);
        const double top = inset + icon + ZoomScope::px(this, IconGrid::kLabelGap);
        const QRectF labelBox(0, top, width(), height() - top);
        painter.setFont(font);
        painter.setPen(AppTheme::withOpacity(AppTheme::txtSecondary(this), 0.8));
        painter.drawText(labelBox, Qt::AlignHCenter | Qt::AlignVCenter,
                         metrics.elidedText(m_item.label, Qt::ElideRight, width()));
    }

private:
    IconGridItem m_item;
};

} // namespace

QColor IconGridItem::effectiveBadgeColor(const QWidget* context) const
{
    return badgeColor.value_or(AppTheme::tokens(context).accent);
}

IconGrid::IconGrid(QList<IconGridItem> items, QWidget* parent)
    : QWidget(parent)
    , m_items(std::move(items))
{
    setObjectName(QStringLiteral("IconGrid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const IconGridItem& item : std::as_const(m_items)) {
        auto* tile = new InkTapSurface(this);
        tile->setObjectName(QStringLiteral("IconGridTile"));
        tile->setAccessibleName(item.label);
        tile->setRadius(CornerRadii::all(kSplashRadius));
        tile->setOnTap(item.onTap);
        auto* layout = new QVBoxLayout(tile);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new TileFace(item, tile));
        m_tiles.append(tile);
    }
}

double IconGrid::tileWidth(double width)
{
    return std::max(0.0, (width - (kColumns - 1) * kSpacing) / kColumns);
}

double IconGrid::scale() const
{
    return ZoomScope::of(this);
}

double IconGrid::tileHeight() const
{
    const double s = scale();
    return 2 * kTilePadding * s + kIconSize * s + kLabelGap * s +
           TextStyles::labelSmall.withWeight(400).lineHeight(s);
}

int IconGrid::heightForWidth(int) const
{
    const auto rows = (m_items.size() + kColumns - 1) / kColumns;
    if (rows == 0) {
        return 0;
    }
    return int(std::ceil(rows * tileHeight() + (rows - 1) * kRunSpacing * scale()));
}

QSize IconGrid::sizeHint() const
{
    const int width = int(std::ceil((kColumns * 72 + (kColumns - 1) * kSpacing) * scale()));
    return {width, heightForWidth(width)};
}

QSize IconGrid::minimumSizeHint() const
{
    return {0, heightForWidth(width())};
}

void IconGrid::resizeEvent(QResizeEvent*)
{
    place();
}

void IconGrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        updateGeometry();
        place();
    }
    QWidget::changeEvent(event);
}

void IconGrid::place()
{
    const double s = scale();
    const double spacing = kSpacing * s;
    const double tile = std::max(0.0, (width() - (kColumns - 1) * spacing) / kColumns);
    const double height = tileHeight();
    const double padding = kTilePadding * s;
    const double overhang = kBadgeOverhang * s;
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const auto column = i % kColumns;
        const auto row = i / kColumns;
        const QRectF box(column * (tile + spacing), row * (height + kRunSpacing * s), tile, height);
        m_tiles[i]->setGeometry(box.toRect());
        m_tiles[i]->layout()->setContentsMargins(0, int(std::lround(padding - overhang)), 0,
                                                 int(std::lround(padding)));
    }
}
