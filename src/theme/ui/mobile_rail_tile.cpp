#include "theme/ui/mobile_rail_tile.h"

#include "theme/app_theme.h"
#include "theme/text_style.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/text_lines.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Assets are addressed without a leading "/" ("assets/icons/magic.svg").
QString resourceAsset(const QString& asset)
{
    return asset.startsWith(QLatin1Char('/')) ? asset.mid(1) : asset;
}
} // namespace

MobileRailTile::MobileRailTile(const QString& label, std::function<void()> onTap,
                               const std::optional<QString>& asset,
                               const std::optional<AppIcon>& icon, bool muted, QWidget* parent)
    : InkTapSurface(parent)
    , m_label(label)
    , m_muted(muted)
{
    setAccessibleName(label);
    setRadius(CornerRadii::all(12));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    const auto iconColor = [muted](const QWidget* w) {
        return muted ? AppTheme::txtSecondary(w) : AppTheme::txtPrimary(w);
    };
    QWidget* iconView = nullptr;
    if (asset && !asset->isEmpty()) {
        m_shownAsset = *asset;
        iconView = new AssetIconView(resourceAsset(*asset), kIconSize, iconColor);
    } else {
        iconView = new LineIconView(icon.value_or(AppIcons::moreHorizontal), kIconSize, iconColor);
    }
    column->addWidget(iconView, 0, Qt::AlignHCenter);
    // The label is painted into the room below the icon.
    m_labelSpace = new QWidget;
    m_labelSpace->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_labelSpace);
    setPadding(QMarginsF(kPaddingX, kPaddingY, kPaddingX, kPaddingY));
    setOnTap(std::move(onTap));
    changeEvent(nullptr);
}

double MobileRailTile::labelWidth() const
{
    return std::max(1.0, width() - 2 * ZoomScope::px(this, kPaddingX));
}

QStringList MobileRailTile::shownLines() const
{
    return lineTexts(wrapTextLines(m_label, ZoomScope::font(this, TextStyles::railLabel),
                                   labelWidth(), kMaxLines));
}

QSize MobileRailTile::sizeHint() const
{
    const QSize base = InkTapSurface::sizeHint();
    return QSize(ZoomScope::pxi(this, 96), base.height());
}

void MobileRailTile::changeEvent(QEvent* event)
{
    if (event) {
        InkTapSurface::changeEvent(event);
    }
    if (!event || event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        const double lines = TextStyles::railLabel.lineHeight(ZoomScope::of(this)) * kMaxLines;
        m_labelSpace->setFixedHeight(
            static_cast<int>(std::ceil(ZoomScope::px(this, kGap) + lines)));
    }
}

void MobileRailTile::paintEvent(QPaintEvent* event)
{
    InkTapSurface::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = ZoomScope::font(this, TextStyles::railLabel);
    painter.setFont(font);
    painter.setPen(AppTheme::txtSecondary(this));
    const QFontMetricsF metrics(font);
    const double lineHeight = TextStyles::railLabel.lineHeight(ZoomScope::of(this));
    double top = m_labelSpace->geometry().top() + ZoomScope::px(this, kGap);
    const double padding = ZoomScope::px(this, kPaddingX);
    for (const WrappedLine& line : wrapTextLines(m_label, font, labelWidth(), kMaxLines)) {
        const double x = padding + (labelWidth() - line.width) / 2;
        painter.drawText(QPointF(x, top + centredBaseline(lineHeight, metrics)), line.text);
        top += lineHeight;
    }
}
