#include "theme/ui/elegant/live_camera_tile.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/keld_palette.h"
#include "theme/ui/design_button.h"
#include "theme/ui/elegant/camera_feed_view.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/row_bands.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/ui/web_module.h"
#include "theme/zoom_scope.h"
#include "utils/camera_feed_rules.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPropertyAnimation>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// An icon button of the bar: no padding, at least 28 × 28, a white 16-pixel icon, a round
// splash of radius 18 while hovered or pressed; its label is the tooltip.
class ControlButton final : public DesignButton {
public:
    ControlButton(const AppIcon& icon, const QString& tooltip, std::function<void()> onPressed)
        : m_icon(icon)
    {
        setToolTip(tooltip);
        setAccessibleName(tooltip);
        setPressedCallback(std::move(onPressed));
        applyMetrics();
    }

protected:
    void applyMetrics() override
    {
        setFixedSize(ZoomScope::pxi(this, 28), ZoomScope::pxi(this, 28));
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isHovered() || isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(
                QColor::fromRgba(KeldPalette::alpha(KeldPalette::white, isDown() ? 56 : 32)));
            const double r = std::min(ZoomScope::px(this, 18), width() / 2.0);
            painter.drawEllipse(QRectF(rect()).center(), r, r);
        }
        const double icon = ZoomScope::px(this, 16);
        AppIcons::paint(painter, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon),
                        m_icon, QColor::fromRgba(KeldPalette::white));
        if (showsFocusRing()) {
            paintFocusRing(painter, QRectF(rect()), CornerRadii::all(width() / 2.0), false);
        }
    }

private:
    AppIcon m_icon;
};

// The bar's backdrop: black from transparent at the top to 0.55 at the bottom.
class BarSurface final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor::fromRgba(KeldPalette::alpha(KeldPalette::black, 0)));
        gradient.setColorAt(1, AppTheme::withOpacity(KeldPalette::black, 0.55));
        painter.fillRect(rect(), gradient);
    }
};

} // namespace

LiveCameraTile::LiveCameraTile(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_stream(CameraFeedRules::effectiveStream(m_params.streamUrl))
{
    setObjectName(QStringLiteral("LiveCameraTile"));
    setAccessibleName(m_params.feedCaption.isEmpty() ? tr("Live camera") : m_params.feedCaption);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_Hover);

    m_watchdog.setSingleShot(true);
    m_watchdog.setInterval(CameraFeedRules::kWatchdogMs);
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        if (!m_loading) {
            return;
        }
        m_failed = true;
        m_loading = false;
        dropView();
        refresh();
    });

    m_spinner = new IndeterminateSpinner(28, 2.4, this);
    m_spinner->setColorSource(
        [color = m_params.feedColor](const QWidget*) { return AppTheme::withOpacity(color, 0.8); });
    buildFailurePanel();
    if (m_params.showChrome) {
        buildBar();
    }

    m_appState = QGuiApplication::applicationState();
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                const bool resumed =
                    state == Qt::ApplicationActive && m_appState != Qt::ApplicationActive;
                m_appState = state;
                if (resumed && isVisible()) {
                    reload();
                }
            });

    createView();
    startWatchdog();
    refresh();
    if (m_view && (!m_stream.isEmpty() || CameraFeedRules::isWebLink(m_params.embedUrl))) {
        return;
    }
    // Nothing loadable (an embed address that is not a web link is never requested), or no
    // web view to load it in.
    settleFailed();
}

LiveCameraTile::~LiveCameraTile()
{
    m_watchdog.stop();
}

QString LiveCameraTile::source() const
{
    return m_stream.isEmpty() ? m_params.embedUrl : m_stream;
}

QString LiveCameraTile::viewKey() const
{
    return QStringLiteral("camera-%1-%2").arg(source()).arg(m_reloadCount);
}

bool LiveCameraTile::chromeVisible() const
{
    return CameraFeedRules::chromeVisible(m_params.autoHideChrome, m_hovered, m_loading, m_failed);
}

double LiveCameraTile::barOpacity() const
{
    return m_barOpacity ? m_barOpacity->opacity() : 0.0;
}

void LiveCameraTile::buildFailurePanel()
{
    m_failurePanel = new QWidget(this);
    m_failurePanel->setObjectName(QStringLiteral("CameraFailurePanel"));
    auto* column = new QVBoxLayout(m_failurePanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QColor feed = m_params.feedColor;
    column->addWidget(
        new LineIconView(AppIcons::videoOff, 40,
                         [feed](const QWidget*) { return AppTheme::withOpacity(feed, 0.7); }),
        0, Qt::AlignHCenter);
    column->addWidget(new ScaledGap(6));
    auto* message =
        new StyledTextLabel(tr("Feed unreachable"), AppTheme::bodySmall, LabelStyles::muted);
    message->setObjectName(QStringLiteral("CameraFailureText"));
    message->setAlignment(Qt::AlignHCenter);
    message->setWordWrap(false);
    column->addWidget(message, 0, Qt::AlignHCenter);
    column->addWidget(new ScaledGap(8));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ZoomScope::pxi(this, 8));
    const auto accent = [](const QWidget*) { return AppTheme::color(AppTheme::accent); };
    row->addWidget(new LineIconView(AppIcons::refreshCw, 16, accent));
    row->addWidget(
        new StyledTextLabel(tr("Reload"), AppTheme::labelMedium.withWeight(500), accent));
    auto* button = new TextActionButton(content, [this] { reload(); });
    button->setAccessibleName(tr("Reload"));
    button->setHoverColor(AppTheme::withOpacity(AppTheme::accent, 0.08));
    button->setPressedColor(AppTheme::withOpacity(AppTheme::accent, 0.16));
    m_failureReload = button;
    column->addWidget(button, 0, Qt::AlignHCenter);
}

void LiveCameraTile::buildBar()
{
    auto* bar = new BarSurface;
    bar->setParent(this);
    bar->setObjectName(QStringLiteral("CameraBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(0);
    auto* caption =
        new StyledTextLabel(m_params.feedCaption, TextStyles::compactStrong,
                            [](const QWidget*) { return QColor::fromRgba(KeldPalette::white); });
    caption->setWordWrap(false);
    m_caption = caption;
    row->addWidget(caption, 1);
    const auto add = [&](const AppIcon& icon, const QString& tip, std::function<void()> action) {
        auto* button = new ControlButton(icon, tip, std::move(action));
        m_barButtons.append(button);
        row->addWidget(button);
    };
    add(AppIcons::refreshCw, tr("Reload feed"), [this] { reload(); });
    if (m_params.onToggleWide) {
        add(m_params.isWide ? AppIcons::shrink : AppIcons::expand,
            m_params.isWide ? tr("Collapse") : tr("Wide view"), m_params.onToggleWide);
    }
    if (m_params.onFullScreen) {
        add(AppIcons::maximize, tr("Full screen"), m_params.onFullScreen);
    }
    add(AppIcons::externalLink, tr("Open in browser"), [this] { openExternal(); });
    add(AppIcons::link, tr("Copy embed URL"), [this] { copyUrl(); });
    m_bar = bar;
    m_barOpacity = new QGraphicsOpacityEffect(bar);
    bar->setGraphicsEffect(m_barOpacity);
    m_barFade = new QPropertyAnimation(m_barOpacity, "opacity", this);
    m_barFade->setDuration(kFadeMs);
    m_barFade->setEasingCurve(QEasingCurve::Linear);
    m_barShown = chromeVisible();
    m_barOpacity->setOpacity(m_barShown ? 1.0 : 0.0);
}

void LiveCameraTile::createView()
{
    if (m_params.viewFactory) {
        m_view = m_params.viewFactory(this);
    } else if (auto* views = WebModule::views()) {
        m_view = views->createCameraFeedView(this);
    }
    if (!m_view) {
        // The web module is missing: the feed shows as unreachable (the log says why).
        return;
    }
    m_view->setObjectName(viewKey());
    m_view->applySettings(CameraFeedRules::settingsFor(source()));
    CameraFeedView* view = m_view;
    connect(view, &CameraFeedView::loadSucceeded, this, [this, view] {
        if (view != m_view) {
            return;
        }
        if (m_stream.isEmpty()) {
            view->injectStyleSheet(CameraFeedRules::embedStyleSheet());
        }
        settleLoaded();
    });
    connect(view, &CameraFeedView::loadFailed, this, [this, view] {
        if (view == m_view) {
            settleFailed();
        }
    });
    if (!m_stream.isEmpty()) {
        view->loadDocument(CameraFeedRules::directStreamDocument(m_stream),
                           CameraFeedRules::originOf(m_stream));
    } else if (CameraFeedRules::isWebLink(m_params.embedUrl)) {
        view->loadUrl(m_params.embedUrl);
    }
    view->lower();
    view->show();
    place();
}

void LiveCameraTile::dropView()
{
    if (m_view) {
        CameraFeedView* view = m_view;
        m_view.clear();
        view->hide();
        view->deleteLater();
    }
}

void LiveCameraTile::startWatchdog()
{
    m_watchdog.start();
}

void LiveCameraTile::settleLoaded()
{
    m_watchdog.stop();
    if (m_failed) {
        return;
    }
    m_loading = false;
    refresh();
}

void LiveCameraTile::settleFailed()
{
    m_watchdog.stop();
    m_failed = true;
    m_loading = false;
    dropView();
    refresh();
}

void LiveCameraTile::setFeedCaption(const QString& caption)
{
    m_params.feedCaption = caption;
    setAccessibleName(caption.isEmpty() ? tr("Live camera") : caption);
    if (m_caption) {
        m_caption->setText(caption);
    }
}

void LiveCameraTile::reload()
{
    m_loading = true;
    m_failed = false;
    ++m_reloadCount;
    dropView();
    createView();
    startWatchdog();
    refresh();
    if (!m_view || (m_stream.isEmpty() && !CameraFeedRules::isWebLink(m_params.embedUrl))) {
        settleFailed();
    }
}

void LiveCameraTile::setHovered(bool hovered)
{
    if (hovered == m_hovered) {
        return;
    }
    m_hovered = hovered;
    refresh();
}

void LiveCameraTile::copyUrl()
{
    QApplication::clipboard()->setText(m_params.embedUrl);
    showSuccess(this, tr("Camera embed URL copied"));
}

void LiveCameraTile::openExternal()
{
    if (CameraFeedRules::isWebLink(m_params.embedUrl)) {
        QDesktopServices::openUrl(QUrl(m_params.embedUrl));
    }
}

void LiveCameraTile::refresh()
{
    m_spinner->setVisible(m_loading && !m_failed);
    m_failurePanel->setVisible(m_failed);
    if (m_bar) {
        const bool shown = chromeVisible();
        m_bar->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
        if (shown != m_barShown) {
            m_barShown = shown;
            m_barFade->stop();
            m_barFade->setStartValue(m_barOpacity->opacity());
            m_barFade->setEndValue(shown ? 1.0 : 0.0);
            m_barFade->start();
        }
        m_bar->raise();
    }
    place();
    update();
}

void LiveCameraTile::place()
{
    const QRect box = rect();
    if (m_view) {
        m_view->setGeometry(box);
    }
    const QSize spin = m_spinner->sizeHint();
    m_spinner->setGeometry(QRect(box.center() - QPoint(spin.width() / 2, spin.height() / 2), spin));
    const QSize panel = m_failurePanel->sizeHint();
    m_failurePanel->setGeometry(
        QRect(box.center() - QPoint(panel.width() / 2, panel.height() / 2), panel));
    if (m_bar) {
        const int height = m_bar->sizeHint().height();
        m_bar->setGeometry(0, box.height() - height, box.width(), height);
    }
}

int LiveCameraTile::heightForWidth(int width) const
{
    const double ratio = m_params.aspectRatio > 0 ? m_params.aspectRatio : 16.0 / 9.0;
    return int(std::lround(width / ratio));
}

QSize LiveCameraTile::sizeHint() const
{
    return {640, heightForWidth(640)};
}

void LiveCameraTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient tint(QPointF(0, 0), QPointF(width(), height()));
    tint.setColorAt(0, AppTheme::withOpacity(m_params.feedColor, 0.18));
    tint.setColorAt(1, AppTheme::withOpacity(m_params.feedColor, 0.06));
    const QPainterPath shape = roundedRectPath(QRectF(rect()), CornerRadii::all(kRadius));
    // Repainted at every poll, and tall enough for the raster engine to hand the fill over.
    RowBands::paint(painter, QRectF(rect()), devicePixelRatioF(),
                    [&] { painter.fillPath(shape, tint); });
}

void LiveCameraTile::resizeEvent(QResizeEvent*)
{
    // The corners clip every layer, the native web view included.
    setMask(QRegion(
        roundedRectPath(QRectF(rect()), CornerRadii::all(kRadius)).toFillPolygon().toPolygon()));
    place();
}

void LiveCameraTile::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void LiveCameraTile::leaveEvent(QEvent* event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}
