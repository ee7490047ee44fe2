#include "widgets/chat/copy_icon_cross_fade.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"
#include "widgets/chat/message_icon_button.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

CopyIconCrossFade::CopyIconCrossFade(MessageIconButton* button)
    : QObject(button)
    , m_button(button)
    , m_fade(new QVariantAnimation(this))
{
    m_fade->setDuration(kFadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        m_button->update();
    });
    button->installEventFilter(this);
}

void CopyIconCrossFade::setChecked(bool checked)
{
    if (m_checked == checked) {
        return;
    }
    m_checked = checked;
    m_fade->stop();
    const double target = checked ? 1.0 : 0.0;
    if (!m_button->isVisible()) {
        m_progress = target;
        m_button->update();
        return;
    }
    m_fade->setStartValue(m_progress);
    m_fade->setEndValue(target);
    m_fade->start();
}

bool CopyIconCrossFade::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_button) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Leave:
        m_pressed = false;
        break;
    case QEvent::Paint:
        paint();
        return true;
    default:
        break;
    }
    return false;
}

void CopyIconCrossFade::paint()
{
    QPainter painter(m_button);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(m_button->rect());
    if (m_pressed || m_button->isHovered()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::subtleOverlay(m_button, m_pressed ? 0.10 : 0.05));
        painter.drawRoundedRect(box, 6, 6);
    }
    if (m_button->hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(AppTheme::tokens(m_button).focusRing, 2));
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
    }
    const double pad = ZoomScope::px(m_button, MessageIconButton::kPadding);
    const QRectF iconBox = box.adjusted(pad, pad, -pad, -pad);
    // Whichever icon is coming in eases out, the one going away eases in.
    const QEasingCurve in(QEasingCurve::OutCubic);
    const QEasingCurve out(QEasingCurve::InCubic);
    const double t = m_progress;
    const double checkOpacity =
        m_checked ? in.valueForProgress(t) : 1.0 - out.valueForProgress(1.0 - t);
    const double copyOpacity =
        m_checked ? 1.0 - out.valueForProgress(t) : in.valueForProgress(1.0 - t);
    if (copyOpacity > 0.001) {
        painter.setOpacity(copyOpacity);
        AppIcons::paint(painter, iconBox, AppIcons::copy, AppTheme::txtSecondary(m_button));
    }
    if (checkOpacity > 0.001) {
        painter.setOpacity(checkOpacity);
        AppIcons::paint(painter, iconBox, AppIcons::check, AppTheme::tokens(m_button).brand);
    }
}
