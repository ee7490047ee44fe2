#include "pages/desktop/desktop_home_page.h"

#include "config/brand_config.h"
#include "theme/app_theme.h"
#include "theme/box_decoration.h"
#include "theme/motion.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/design_button.h"
#include "theme/ui/text_lines.h"
#include "theme/zoom_scope.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double kDesktopTileRadius = 16;
constexpr double kDesktopTileHairline = 1;
// Room around a tile's card for its shadow; half the gap between two cards.
constexpr double kDesktopTileRoom = 8;
constexpr double kDesktopTilePadding = 16;
constexpr int kDesktopTileMaxLines = 2;
constexpr int kDesktopTileHoverMillis = 150;
constexpr TextStyle kDesktopTileText = TextStyles::labelMedium.withSize(15);

// One prompt tile: the preset's label centred on a card. Hovered, the border darkens and, in the
// light theme, the shadow grows, over 150 ms.
class DesktopPromptTile final : public DesignButton {
public:
    DesktopPromptTile(const QString& label, std::function<void()> onTap, QWidget* parent = nullptr)
        : DesignButton(parent)
    {
        setText(label);
        setAccessibleName(label);
        setPressedCallback(std::move(onTap));
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        QObject::connect(m_hover, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const double room = ZoomScope::px(this, kDesktopTileRoom);
        const double card = std::max(0.0, width - 2 * room);
        return static_cast<int>(std::ceil(card / DesktopHomePage::kTileAspect + 2 * room));
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const int width = ZoomScope::pxi(this, DesktopHomePage::kGridMaxWidth / 2);
        return {width, heightForWidth(width)};
    }
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        const int width = ZoomScope::pxi(this, 160);
        return {width, heightForWidth(width)};
    }

protected:
    void refreshLook() override
    {
        const double target = isHovered() ? 1.0 : 0.0;
        if (m_target != target) {
            m_target = target;
            const double from = m_hover->state() == QAbstractAnimation::Running
                                    ? m_hover->currentValue().toDouble()
                                    : 1.0 - target;
            m_hover->stop();
            Motion::run(m_hover, from, target, kDesktopTileHoverMillis, QEasingCurve::Linear);
        }
        update();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double t = m_hover->state() == QAbstractAnimation::Running
                             ? m_hover->currentValue().toDouble()
                             : m_target;
        const double room = ZoomScope::px(this, kDesktopTileRoom);
        const QRectF card = QRectF(rect()).adjusted(room, room, -room, -room);
        const CornerRadii radii = CornerRadii::all(ZoomScope::px(this, kDesktopTileRadius));

        BoxDecoration box;
        box.fill = AppTheme::bgCard(this);
        const QColor rest = AppTheme::bdrLight(this);
        const QColor hover = AppTheme::bdrMedium(this);
        box.borderColor = QColor::fromRgbF(rest.redF() + (hover.redF() - rest.redF()) * t,
                                           rest.greenF() + (hover.greenF() - rest.greenF()) * t,
                                           rest.blueF() + (hover.blueF() - rest.blueF()) * t,
                                           rest.alphaF() + (hover.alphaF() - rest.alphaF()) * t);
        box.borderWidth = std::max(1.0, ZoomScope::px(this, kDesktopTileHairline));
        box.radius = radii;
        if (!AppTheme::isDark(this)) {
            // The card's own shadow at rest, the full themed shadow when hovered.
            for (BoxShadow shadow : AppTheme::shadowThemed(this)) {
                shadow.color.setAlphaF(shadow.color.alphaF() * (0.35 + 0.65 * t));
                box.shadows.append(shadow);
            }
        }
        box.paint(painter, card);

        const QFont font = ZoomScope::font(this, kDesktopTileText);
        const QFontMetricsF metrics(font);
        const double padding = ZoomScope::px(this, kDesktopTilePadding);
        const QRectF textBox = card.adjusted(padding, 0, -padding, 0);
        const QList<WrappedLine> lines =
            wrapTextLines(text(), font, textBox.width(), kDesktopTileMaxLines);
        const double lineHeight = metrics.height() * kDesktopTileText.height;
        double y = card.center().y() - lineHeight * lines.size() / 2;
        painter.setFont(font);
        painter.setPen(AppTheme::txtPrimary(this));
        for (const WrappedLine& line : lines) {
            const double baseline = y + centredBaseline(lineHeight, metrics);
            painter.drawText(QPointF(textBox.center().x() - line.width / 2, baseline), line.text);
            y += lineHeight;
        }
        if (showsFocusRing()) {
            paintFocusRing(painter, card, radii, false);
        }
    }

private:
    QVariantAnimation* m_hover = new QVariantAnimation(this);
    double m_target = 0;
};

} // namespace

DesktopHomePage::DesktopHomePage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
{
    setAccessibleName(tr("Home"));

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);
    auto* column = new QWidget(this);
    column->setMaximumWidth(ZoomScope::pxi(this, kMaxWidth));
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    outer->addWidget(column, 100);
    outer->addStretch(1);

    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addStretch(3);

    auto* monogram = new AssetIconView(
        BrandConfig::asset(QStringLiteral("monogram.svg")), kMonogramSize,
        [](const QWidget* w) { return AppTheme::withOpacity(AppTheme::txtPrimary(w), 0.5); },
        column);
    monogram->setAccessibleName(BrandConfig::appName());
    stack->addWidget(monogram, 0, Qt::AlignHCenter);
    stack->addSpacing(ZoomScope::pxi(this, kMonogramGap));

    auto* grid = new QWidget(column);
    const double room = kDesktopTileRoom;
    grid->setMaximumWidth(ZoomScope::pxi(this, kGridMaxWidth + 2 * room));
    grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(0);
    const QList<InteractionPreset> presets =
        m_controller ? m_controller->presets() : QList<InteractionPreset>{};
    for (qsizetype i = 0; i < presets.size(); ++i) {
        auto* tile = new DesktopPromptTile(
            presets.at(i).label,
            [this, i] {
                if (m_controller) {
                    m_controller->choose(i);
                }
            },
            grid);
        tile->setObjectName(QStringLiteral("DesktopPromptTile_") + presets.at(i).id);
        cells->addWidget(tile, static_cast<int>(i / 2), static_cast<int>(i % 2));
        m_tiles.append(tile);
    }
    cells->setColumnStretch(0, 1);
    cells->setColumnStretch(1, 1);
    auto* gridRow = new QHBoxLayout;
    gridRow->setContentsMargins(0, 0, 0, 0);
    gridRow->addStretch(1);
    gridRow->addWidget(grid, 100);
    gridRow->addStretch(1);
    stack->addLayout(gridRow);
    stack->addStretch(2);
}

DesktopHomePage::~DesktopHomePage() = default;

void DesktopHomePage::paintEvent(QPaintEvent*)
{
    // Read at every paint, so that the page follows the theme.
    QPainter(this).fillRect(rect(), AppTheme::bg(this));
}
