#include "widgets/chat/scroll_to_bottom_button.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

ScrollToBottomButton::ScrollToBottomButton(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
    , m_fade(new QVariantAnimation(this))
{
    setAccessibleName(QStringLiteral("Scroll to the newest message"));
    setCursor(Qt::PointingHandCursor);
    m_fade->setDuration(kFadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toDouble();
        update();
    });
    // Hidden: no pointer, no focus, so taps pass through to the transcript.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFocusPolicy(Qt::NoFocus);
}

void ScrollToBottomButton::setShown(bool shown)
{
    if (shown == m_shown) {
        return;
    }
    m_shown = shown;
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    setFocusPolicy(shown ? Qt::TabFocus : Qt::NoFocus);
    m_fade->stop();
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(shown ? 1.0 : 0.0);
    m_fade->start();
}

QSize ScrollToBottomButton::sizeHint() const
{
    // Room for the shadow around the circle.
    const int side = ZoomScope::pxi(this, kDiameter + 12);
    return {side, side};
}

void ScrollToBottomButton::activate()
{
    if (m_shown && m_onTap) {
        const auto onTap = m_onTap;
        onTap();
    }
}

void ScrollToBottomButton::mousePressEvent(QMouseEvent* event)
{
    m_pressed = m_shown && event->button() == Qt::LeftButton;
    event->accept();
}

void ScrollToBottomButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (wasPressed && rect().contains(event->position().toPoint())) {
        activate();
    }
}

void ScrollToBottomButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScrollToBottomButton::paintEvent(QPaintEvent*)
{
    if (m_opacity <= 0) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const double d = ZoomScope::px(this, kDiameter);
    const QRectF circle((width() - d) / 2, (height() - d) / 2, d, d);
    // A soft shadow: a few widening rings of faint black below the circle.
    for (int i = 3; i >= 1; --i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::tokens(this).scrollButtonShade);
        painter.drawEllipse(circle.adjusted(-i, -i + 2, i, i + 2));
    }
    painter.setBrush(AppTheme::bgCard(this));
    painter.setPen(QPen(AppTheme::withOpacity(AppTheme::bdrNeutral(this), 0.4), 1));
    painter.drawEllipse(circle);
    const double icon = ZoomScope::px(this, 18);
    AppIcons::paint(
        painter,
        QRectF(circle.center().x() - icon / 2, circle.center().y() - icon / 2 + 2, icon, icon),
        AppIcons::chevronDown, AppTheme::txtSecondary(this));
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(AppTheme::tokens(this).focusRing, 2));
        painter.drawEllipse(circle.adjusted(-2, -2, 2, 2));
    }
}
