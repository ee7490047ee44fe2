#include "widgets/debug_console.h"

#include "theme/app_icons.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/text_action_button.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr QRgb kSurface = 0xFF000000;
constexpr QRgb kBorder = 0xFF00AA00;
constexpr QRgb kToolbar = 0xFF0A0A0A;
constexpr QRgb kToolbarBorder = 0xFF003300;
constexpr QRgb kHandlePill = 0xFF006600;
constexpr QRgb kText = 0xFF00FF00;
} // namespace

DebugConsole::DebugConsole(double height, std::function<void(double)> onHeightChanged,
                           std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_onHeightChanged(std::move(onHeightChanged))
    , m_onClose(std::move(onClose))
    , m_height(height)
{
    setObjectName(QStringLiteral("DebugConsole"));
    setAccessibleName(tr("Console"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    auto* icon = new LineIconView(AppIcons::close, 14, [](const QWidget*) { return QColor(kText); });
    m_close = new TextActionButton(icon, [this] {
        if (m_onClose) {
            // A copy: closing may delete this console.
            const auto onClose = m_onClose;
            onClose();
        }
    }, this);
    m_close->setObjectName(QStringLiteral("DebugConsoleClose"));
    m_close->setAccessibleName(tr("Close"));
    m_close->setToolTip(tr("Close"));
    m_close->setPadding(QMarginsF(6, 4, 6, 4));
    m_close->setHoverColor(QColor(0x2200FF00));
    m_close->setPressedColor(QColor(0x3300FF00));
    setConsoleHeight(height);
}

void DebugConsole::setConsoleHeight(double height)
{
    m_height = height;
    setFixedHeight(int(height));
}

void DebugConsole::resizeEvent(QResizeEvent*)
{
    const QSize hint = m_close->sizeHint();
    m_close->setGeometry(width() - 8 - hint.width(),
                         kHandleHeight + (kToolbarHeight - hint.height()) / 2, hint.width(),
                         hint.height());
}

void DebugConsole::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(kSurface));
    p.fillRect(QRect(0, 0, width(), 1), QColor(kBorder));
    const QRectF pill((width() - 40) / 2.0, (kHandleHeight - 3) / 2.0, 40, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kHandlePill));
    p.drawRoundedRect(pill, 2, 2);
    const QRect toolbar(0, kHandleHeight, width(), kToolbarHeight);
    p.fillRect(toolbar, QColor(kToolbar));
    p.fillRect(QRectF(0, toolbar.bottom() + 0.5, width(), 0.5), QColor(kToolbarBorder));
    QFont title(QStringLiteral("Menlo"));
    title.setStyleHint(QFont::Monospace);
    title.setPixelSize(11);
    title.setWeight(QFont::DemiBold);
    p.setFont(title);
    p.setPen(QColor(kText));
    p.drawText(toolbar.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, tr("Console"));
}

bool DebugConsole::onHandle(const QPointF& pos) const
{
    return m_onHeightChanged && pos.y() < kHandleHeight;
}

void DebugConsole::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onHandle(event->position())) {
        m_resizing = true;
        m_dragStartY = event->globalPosition().y();
        m_dragStartHeight = m_height;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void DebugConsole::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_resizing) {
        setCursor(onHandle(event->position()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    // Upward widens; never taller than the window allows, never shorter than the toolbar.
    const double limit = std::max(kMinHeight, window()->height() * 0.8);
    const double next =
        std::clamp(m_dragStartHeight - (event->globalPosition().y() - m_dragStartY), kMinHeight,
                   limit);
    if (next != m_height && m_onHeightChanged) {
        m_onHeightChanged(next);
    }
}

void DebugConsole::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_resizing && event->button() == Qt::LeftButton) {
        m_resizing = false;
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
