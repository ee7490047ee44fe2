#include "theme/ui/shell/windows_caption_overlay.h"

#include "state/compact_mode_controller.h"
#include "theme/app_theme.h"
#include "theme/ui/shell/shell_top_bar_mounted.h"
#include "theme/ui/shell/window_drag.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

CaptionButton::CaptionButton(ShellGlyph glyph, const QString& name, bool isClose,
                             std::function<void()> onPressed, QWidget* parent)
    : DesignButton(parent)
    , m_glyph(glyph)
    , m_isClose(isClose)
{
    setObjectName(isClose ? QStringLiteral("CaptionClose") : QStringLiteral("CaptionButton"));
    // Pointer only: Tab, and the focus moving on when a focused control goes, never land here,
    // where Enter would minimise or close the window.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
    setGlyph(glyph, name);
    setPressedCallback(std::move(onPressed));
}

void CaptionButton::setGlyph(ShellGlyph glyph, const QString& name)
{
    m_glyph = glyph;
    setAccessibleName(name);
    setToolTip(name);
    update();
}

QColor CaptionButton::backgroundColor() const
{
    const bool pressed = isDown();
    const bool hovered = isHovered();
    if (m_isClose && (hovered || pressed)) {
        return AppTheme::color(kCloseRed);
    }
    if (pressed) {
        return AppTheme::tokens(this).captionPressed;
    }
    if (hovered) {
        return AppTheme::tokens(this).captionHover;
    }
    return Qt::transparent;
}

QColor CaptionButton::glyphColor() const
{
    const bool active = isHovered() || isDown();
    if (m_isClose && active) {
        return AppTheme::tokens(this).onMedia;
    }
    return active ? AppTheme::tokens(this).captionGlyphActive : AppTheme::tokens(this).captionGlyph;
}

void CaptionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
    const QRectF box((width() - kGlyphSize) / 2, (height() - kGlyphSize) / 2, kGlyphSize,
                     kGlyphSize);
    paintShellGlyph(painter, box, m_glyph, glyphColor());
    if (showsFocusRing()) {
        paintFocusRing(painter, QRectF(rect()), CornerRadii::all(0), false);
    }
}

WindowsCaptionOverlay::WindowsCaptionOverlay(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
{
    setObjectName(QStringLiteral("WindowsCaptionOverlay"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_child) {
        layout->addWidget(m_child);
    }

    m_buttons = new QWidget(this);
    m_buttons->setObjectName(QStringLiteral("CaptionButtons"));
    auto* row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_minimize = new CaptionButton(ShellGlyph::minimize, tr("Minimize"), false,
                                   [this] { window()->showMinimized(); });
    m_maximize = new CaptionButton(ShellGlyph::maximize, tr("Maximize"), false,
                                   [this] { toggleMaximized(); });
    // The ordinary close: the window's close event, then the application's quit path.
    m_close =
        new CaptionButton(ShellGlyph::close, tr("Close"), true, [this] { window()->close(); });
    row->addWidget(m_minimize);
    row->addWidget(m_maximize);
    row->addWidget(m_close);
    m_buttons->setFixedSize(m_buttons->sizeHint());
    m_buttons->raise();

    connect(&ShellTopBarMounted::instance(), &ShellTopBarMounted::changed, this,
            qOverload<>(&QWidget::update));
    connect(&CompactModeController::instance(), &CompactModeController::changed, this,
            &WindowsCaptionOverlay::applyCompactMode);
    applyCompactMode();
}

WindowsCaptionOverlay::~WindowsCaptionOverlay()
{
    if (m_watchedWindow) {
        m_watchedWindow->removeEventFilter(this);
    }
    if (m_host && m_captionEntry) {
        m_host->remove(m_captionEntry);
    }
}

bool WindowsCaptionOverlay::hasDragStrip() const
{
    return !ShellTopBarMounted::instance().value() &&
           !CompactModeController::instance().isCompact();
}

void WindowsCaptionOverlay::applyCompactMode()
{
    // The compact window brings its own strip: it drags the window and holds expand and close.
    const bool compact = CompactModeController::instance().isCompact();
    m_buttons->setVisible(!compact);
    if (m_captionEntry) {
        m_captionEntry->setVisible(!compact);
    }
}

QRect WindowsCaptionOverlay::dragStripRect() const
{
    return {0, 0, std::max(0, width() - kButtonsWidth), kCaptionHeight};
}

void WindowsCaptionOverlay::toggleMaximized()
{
    QWidget* top = window();
    if (top->isMaximized()) {
        top->showNormal();
    } else {
        top->showMaximized();
    }
}

void WindowsCaptionOverlay::syncMaximized()
{
    m_maximized = window()->isMaximized();
    if (m_maximized) {
        m_maximize->setGlyph(ShellGlyph::restore, tr("Restore"));
    } else {
        m_maximize->setGlyph(ShellGlyph::maximize, tr("Maximize"));
    }
}

void WindowsCaptionOverlay::watchWindow()
{
    QWidget* top = window();
    if (top == m_watchedWindow) {
        return;
    }
    if (m_watchedWindow) {
        m_watchedWindow->removeEventFilter(this);
    }
    m_watchedWindow = top;
    if (top != this) {
        top->installEventFilter(this);
    }
    syncMaximized();
}

void WindowsCaptionOverlay::placeButtons()
{
    // Inside a window with an overlay host the buttons live in its caption layer, above every
    // overlay; elsewhere they sit over this widget's top-right corner.
    if (!m_captionEntry) {
        if (OverlayHost* host = OverlayHost::of(this)) {
            m_host = host;
            OverlayHost::Options options;
            options.dismissOnEscape = false;
            options.placement = [buttons = QPointer<QWidget>(m_buttons)](const QSize& size) {
                const QSize hint = buttons ? buttons->size() : QSize();
                return QRect(QPoint(size.width() - hint.width(), 0), hint);
            };
            m_captionEntry = host->push(OverlayHost::Layer::caption, m_buttons, options);
            applyCompactMode();
            return;
        }
        m_buttons->move(width() - m_buttons->width(), 0);
        m_buttons->raise();
    }
}

void WindowsCaptionOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeButtons();
    watchWindow();
}

void WindowsCaptionOverlay::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeButtons();
    watchWindow();
}

bool WindowsCaptionOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::WindowStateChange) {
        syncMaximized();
    }
    return QWidget::eventFilter(watched, event);
}

// Presses reach the overlay only when no control beneath took them.
void WindowsCaptionOverlay::mousePressEvent(QMouseEvent* event)
{
    if (hasDragStrip() && dragStripRect().contains(event->position().toPoint()) &&
        WindowDrag::press(this, event)) {
        return;
    }
    QWidget::mousePressEvent(event);
}

void WindowsCaptionOverlay::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (hasDragStrip() && dragStripRect().contains(event->position().toPoint()) &&
        WindowDrag::doubleClick(this, event)) {
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}
