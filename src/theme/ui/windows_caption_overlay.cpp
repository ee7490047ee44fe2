#include "theme/ui/windows_caption_overlay.h"

#include "theme/ui/overlay_host.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {
QToolButton* makeCaptionButton(QWidget* parent, const QString& glyph, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setText(glyph);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setFixedSize(46, WindowsCaptionOverlay::kCaptionHeight);
    return button;
}
} // namespace

WindowsCaptionOverlay::WindowsCaptionOverlay(QWidget* child, QWidget* parent)
    : QWidget(parent), m_child(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_child) {
        layout->addWidget(m_child);
    }

    m_buttons = new QWidget(this);
    auto* row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_minimize = makeCaptionButton(m_buttons, QStringLiteral("\u2013"), tr("Minimize"));
    m_maximize = makeCaptionButton(m_buttons, QStringLiteral("\u25a1"), tr("Maximize"));
    m_close = makeCaptionButton(m_buttons, QStringLiteral("\u2715"), tr("Close"));
    row->addWidget(m_minimize);
    row->addWidget(m_maximize);
    row->addWidget(m_close);

    connect(m_minimize, &QToolButton::clicked, this, [this] { window()->showMinimized(); });
    connect(m_maximize, &QToolButton::clicked, this, [this] { toggleMaximized(); });
    connect(m_close, &QToolButton::clicked, this, [this] { window()->close(); });
    m_buttons->raise();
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

void WindowsCaptionOverlay::updateMaximizeButton()
{
    const bool maximized = window()->isMaximized();
    m_maximize->setText(maximized ? QStringLiteral("\u2750") : QStringLiteral("\u25a1"));
    m_maximize->setAccessibleName(maximized ? tr("Restore") : tr("Maximize"));
    m_maximize->setToolTip(m_maximize->accessibleName());
}

WindowsCaptionOverlay::~WindowsCaptionOverlay()
{
    if (m_host && m_captionEntry) {
        m_host->remove(m_captionEntry);
    }
}

void WindowsCaptionOverlay::placeButtons()
{
    m_buttons->adjustSize();
    // Inside a window with an overlay host the buttons live in its caption layer, above every
    // overlay; elsewhere they sit over this widget's top-right corner.
    if (!m_captionEntry) {
        if (OverlayHost* host = OverlayHost::of(this)) {
            m_host = host;
            OverlayHost::Options options;
            options.dismissOnEscape = false;
            options.placement = [buttons = QPointer<QWidget>(m_buttons)](const QSize& size) {
                const QSize hint = buttons ? buttons->sizeHint() : QSize();
                return QRect(QPoint(size.width() - hint.width(), 0), hint);
            };
            m_captionEntry = host->push(OverlayHost::Layer::caption, m_buttons, options);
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
    if (window() && window() != this) {
        window()->removeEventFilter(this);
        window()->installEventFilter(this);
    }
    updateMaximizeButton();
}

bool WindowsCaptionOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window() && event->type() == QEvent::WindowStateChange) {
        updateMaximizeButton();
    }
    return QWidget::eventFilter(watched, event);
}

void WindowsCaptionOverlay::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->position().y() < kCaptionHeight) {
        if (QWindow* handle = window()->windowHandle()) {
            handle->startSystemMove();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void WindowsCaptionOverlay::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->position().y() < kCaptionHeight) {
        toggleMaximized();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}
