#include "theme/ui/environment/environment_fullscreen_stage.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/keld_palette.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/environment/environment_stage_fade.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/window_caption_metrics.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace {

QColor white(const QWidget*)
{
    return QColor::fromRgba(KeldPalette::white);
}
} // namespace

EnvironmentFullscreenStage::EnvironmentFullscreenStage(const QString& label, QWidget* tile,
                                                       QWidget* parent)
    : QWidget(parent)
    , m_tile(tile)
{
    setObjectName(QStringLiteral("EnvironmentFullscreenStage"));
    setAccessibleName(label.isEmpty() ? QStringLiteral("Full screen") : label);
    setFocusPolicy(Qt::StrongFocus);
    // Controls over black: the dark theme's hover fills and text colours.
    AppTheme::setScopeTheme(this, AppTheme::darkTheme());
    if (m_tile) {
        m_tile->setParent(this);
    }
    m_label = new StyledTextLabel(label, TextStyles::compactStrong, white, this);
    m_label->setWordWrap(false);
    m_close = new TopBarIconButton(
        AppIcons::close, QStringLiteral("Exit full screen"), [this] { exitFullScreen(); }, this);
    m_close->setObjectName(QStringLiteral("EnvironmentFullscreenClose"));
    m_close->setIconColor(white);
    m_close->setToolTip(QStringLiteral("Exit full screen (Esc)"));
    place();
}

ElegantRoute* EnvironmentFullscreenStage::open(QWidget* context, const QString& label,
                                               QWidget* tile)
{
    OverlayHost* host = OverlayHost::of(context);
    // The page as it is now, faded out over the stage as it opens.
    const QPixmap before = host && host->isVisible() ? host->grab() : QPixmap();
    auto* stage = new EnvironmentFullscreenStage(label, tile);
    ElegantRoute* route = ElegantRoute::open(context, stage, {});
    if (!route) {
        return nullptr;
    }
    // After the push: the host notes the focus to give back before it moves into the entry.
    stage->setFocus(Qt::OtherFocusReason);
    if (!before.isNull()) {
        new EnvironmentStageFade(stage, before, stage->rect());
    }
    QPointer<EnvironmentFullscreenStage> closing(stage);
    QPointer<OverlayHost> pageHost(host);
    QObject::connect(route, &ElegantRoute::finished, stage, [closing, pageHost] {
        // The route ends before the stage leaves: picture it fading out over the page.
        if (!closing || !pageHost || !pageHost->isVisible() || !closing->isVisible()) {
            return;
        }
        QWidget* entry =
            closing->parentWidget() == pageHost ? closing.data() : closing->parentWidget();
        auto* fade = new EnvironmentStageFade(
            pageHost, closing->grab(),
            QRect(closing->mapTo(pageHost.data(), QPoint(0, 0)), closing->size()));
        // Where the stage's entry was: under anything stacked above it.
        if (entry && entry->parentWidget() == pageHost) {
            fade->stackUnder(entry);
        }
    });
    return route;
}

QRect EnvironmentFullscreenStage::tileRect(const QSize& size) const
{
    if (!m_tile) {
        return {};
    }
    const int insetX = ZoomScope::pxi(this, kTileInsetX);
    const int insetY = ZoomScope::pxi(this, kTileInsetY);
    const QRect room = QRect(QPoint(0, 0), size).adjusted(insetX, insetY, -insetX, -insetY);
    if (room.isEmpty()) {
        return {};
    }
    int w = room.width();
    int h = room.height();
    if (m_tile->hasHeightForWidth()) {
        h = m_tile->heightForWidth(w);
        if (h > room.height() && h > 0) {
            // Too tall at the full width: as wide as the height allows, keeping its shape.
            w = std::max(1, int(double(w) * room.height() / h));
            h = std::min(room.height(), m_tile->heightForWidth(w));
        }
    }
    return {room.x() + (room.width() - w) / 2, room.y() + (room.height() - h) / 2, w, h};
}

void EnvironmentFullscreenStage::place()
{
    for (auto* fade : findChildren<EnvironmentStageFade*>(Qt::FindDirectChildrenOnly)) {
        fade->setGeometry(rect());
    }
    if (m_tile) {
        m_tile->setGeometry(tileRect(size()));
    }
    const int inset = ZoomScope::pxi(this, kInset);
    const int strip = ZoomScope::pxi(this, WindowCaptionMetrics::kHeight);
    const QSize button = m_close->sizeHint();
    m_close->setGeometry(width() - inset - button.width(), strip + ZoomScope::pxi(this, 8),
                         button.width(), button.height());
    const int labelHeight = m_label->sizeHint().height();
    const int labelWidth = std::max(0, m_close->x() - 2 * inset);
    m_label->setGeometry(inset, m_close->geometry().center().y() - labelHeight / 2, labelWidth,
                         labelHeight);
}

void EnvironmentFullscreenStage::exitFullScreen()
{
    if (auto* route = ElegantRoute::of(this)) {
        route->maybePop();
    }
}

void EnvironmentFullscreenStage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(KeldPalette::black));
}

void EnvironmentFullscreenStage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void EnvironmentFullscreenStage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        place();
    }
    QWidget::changeEvent(event);
}
