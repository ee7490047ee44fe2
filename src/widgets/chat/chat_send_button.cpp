#include "widgets/chat/chat_send_button.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimerEvent>
#include <QVariantAnimation>

#include <algorithm>

namespace {

constexpr AppIcon kArrowUp{0xE04A, "arrow-up"};

bool spins(ChatSendButton::Look look)
{
    return look == ChatSendButton::Look::spinner || look == ChatSendButton::Look::dimmedSpinner;
}

QString nameOf(ChatSendButton::Look look)
{
    using Look = ChatSendButton::Look;
    switch (look) {
    case Look::send:
        return ChatSendButton::tr("Send");
    case Look::stop:
        return ChatSendButton::tr("Stop");
    case Look::voice:
        return ChatSendButton::tr("Start dictation");
    case Look::stopDictation:
        return ChatSendButton::tr("Stop dictating");
    case Look::spinner:
        return ChatSendButton::tr("Working");
    case Look::dimmedSpinner:
        return ChatSendButton::tr("Waiting for uploads");
    }
    return {};
}

} // namespace

ChatSendButton::ChatSendButton(std::function<void()> onPressed, double size, QWidget* parent)
    : DesignButton(parent)
    , m_size(size)
{
    setObjectName(QStringLiteral("ChatSendButton"));
    setPressedCallback(std::move(onPressed));
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(kFadeMs);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setAccessibleName(nameOf(m_look));
}

void ChatSendButton::setLook(Look look)
{
    if (look == m_look) {
        return;
    }
    m_previous = m_look;
    m_look = look;
    setAccessibleName(nameOf(look));
    m_spin.setRunning(this, spins(look));
    m_fade->stop();
    m_fade->start();
    update();
}

void ChatSendButton::setFilled(bool filled)
{
    if (filled != m_filled) {
        m_filled = filled;
        update();
    }
}

void ChatSendButton::setGlow(bool glow)
{
    if (glow != m_glow) {
        m_glow = glow;
        update();
    }
}

QSize ChatSendButton::sizeHint() const
{
    const int side = ZoomScope::pxi(this, m_size + (m_glow ? 8 : 0));
    return {side, side};
}

void ChatSendButton::applyMetrics()
{
    updateGeometry();
}

void ChatSendButton::timerEvent(QTimerEvent* event)
{
    if (m_spin.tick(event)) {
        update();
        return;
    }
    DesignButton::timerEvent(event);
}

void ChatSendButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = ZoomScope::px(this, m_size);
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    // The glow is the light theme's; it fades out as the theme darkens.
    const KeldTokens& tokens = AppTheme::tokens(this);
    const double glow = 1.0 - tokens.darkness;
    if (m_filled && m_glow && glow > 0) {
        for (int i = 3; i >= 1; --i) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::withOpacity(tokens.brand, glow * 0.3 / (i * 2.0)));
            painter.drawEllipse(box.adjusted(-i, -i + 2, i, i + 2));
        }
    }
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    if (m_filled) {
        fill.setColorAt(0, tokens.brand);
        fill.setColorAt(1, tokens.brandSecondary);
    } else {
        fill.setColorAt(0, tokens.sendIdleTop);
        fill.setColorAt(1, tokens.sendIdleBottom);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(box);
    if (isEnabled() && (isHovered() || isDown())) {
        painter.setBrush(AppTheme::withAlpha(tokens.fillShade.rgba(), isDown() ? 46 : 20));
        painter.drawEllipse(box);
    }
    const double t =
        m_fade->state() == QAbstractAnimation::Running ? m_fade->currentValue().toDouble() : 1.0;
    if (t < 1.0) {
        paintContent(painter, box, m_previous, 1.0 - t);
    }
    paintContent(painter, box, m_look, t);
    if (showsFocusRing()) {
        paintFocusRing(painter, box, CornerRadii::all(side / 2), true);
    }
}

void ChatSendButton::paintContent(QPainter& painter, const QRectF& box, Look look,
                                  double opacity) const
{
    painter.save();
    painter.setOpacity(opacity * (look == Look::dimmedSpinner ? 0.5 : 1.0));
    const QColor content = m_filled ? AppTheme::tokens(this).onMedia : AppTheme::txtSecondary(this);
    const double icon = box.width() * 0.5;
    const QRectF iconBox(box.center().x() - icon / 2, box.center().y() - icon / 2, icon, icon);
    switch (look) {
    case Look::stop:
    case Look::stopDictation: {
        const double s = box.width() * (look == Look::stop ? 0.32 : 0.28);
        painter.setPen(Qt::NoPen);
        painter.setBrush(content);
        painter.drawRoundedRect(QRectF(box.center().x() - s / 2, box.center().y() - s / 2, s, s),
                                s * 0.18, s * 0.18);
        if (look == Look::stopDictation) {
            painter.setBrush(Qt::NoBrush);
            QPen ring(content, std::max(1.0, box.width() * 0.04));
            painter.setPen(ring);
            painter.drawEllipse(box.adjusted(box.width() * 0.2, box.width() * 0.2,
                                             -box.width() * 0.2, -box.width() * 0.2));
        }
        break;
    }
    case Look::voice:
        AppIcons::paint(painter, iconBox, AppIcons::mic, content);
        break;
    case Look::send:
        AppIcons::paint(painter, iconBox, kArrowUp, content);
        break;
    case Look::spinner:
    case Look::dimmedSpinner: {
        QPen pen(content, std::max(1.5, box.width() * 0.06));
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF arc = iconBox.adjusted(1, 1, -1, -1);
        painter.drawArc(arc, int(-m_spin.angle() * 16), 270 * 16);
        break;
    }
    }
    painter.restore();
}
