#include "widgets/chat/chat_send_button.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QPainter>

namespace {

constexpr AppIcon kArrowUp{0xE04A, "arrow-up"};
constexpr AppIcon kMic{0xE118, "mic"};

} // namespace

ChatSendButton::ChatSendButton(std::function<void()> onPressed, QWidget* parent)
    : DesignButton(parent)
{
    setObjectName(QStringLiteral("ChatSendButton"));
    setPressedCallback(std::move(onPressed));
    setLook(Look::send);
}

void ChatSendButton::setLook(Look look)
{
    m_look = look;
    const QString name = look == Look::stop    ? tr("Stop")
                         : look == Look::voice ? tr("Voice input")
                                               : tr("Send");
    setAccessibleName(name);
    setToolTip(name);
    update();
}

QSize ChatSendButton::sizeHint() const
{
    const int side = ZoomScope::pxi(this, kSize);
    return {side, side};
}

void ChatSendButton::applyMetrics()
{
    updateGeometry();
}

void ChatSendButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    const bool stop = m_look == Look::stop;
    const bool voice = m_look == Look::voice;
    QColor fill = AppTheme::subtleOverlay(this, 0.08);
    if (isEnabled()) {
        fill = stop ? AppTheme::txtPrimary(this)
                    : (voice ? AppTheme::subtleOverlay(this, 0.06) : AppTheme::color(AppTheme::accent));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(box);
    if (isEnabled() && (isHovered() || isDown())) {
        painter.setBrush(QColor(0, 0, 0, isDown() ? 46 : 20));
        painter.drawEllipse(box);
    }
    QColor content = AppTheme::txtTertiary(this);
    if (isEnabled()) {
        content = stop ? AppTheme::bgCard(this)
                       : (voice ? AppTheme::txtSecondary(this) : QColor(Qt::white));
    }
    if (stop) {
        const double s = ZoomScope::px(this, 11);
        painter.setBrush(content);
        painter.drawRoundedRect(QRectF(box.center().x() - s / 2, box.center().y() - s / 2, s, s),
                                2, 2);
    } else {
        const double icon = ZoomScope::px(this, kIconSize);
        AppIcons::paint(painter,
                        QRectF(box.center().x() - icon / 2, box.center().y() - icon / 2, icon, icon),
                        voice ? kMic : kArrowUp, content);
    }
    if (showsFocusRing()) {
        paintFocusRing(painter, box, CornerRadii::all(side / 2), isEnabled() && !voice);
    }
}
