#include "widgets/chat/rotating_chevron.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QPainter>
#include <QVariantAnimation>

RotatingChevron::RotatingChevron(double size, QWidget* parent)
    : RotatingChevron(size, Style{}, parent)
{
}

RotatingChevron::RotatingChevron(double size, Style style, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_style(std::move(style))
    , m_turn(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn->setDuration(m_style.turnMs);
    m_turn->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toDouble();
        update();
    });
}

void RotatingChevron::setOpen(bool open, bool animated)
{
    if (open == m_open) {
        return;
    }
    m_open = open;
    m_turn->stop();
    const double target = open ? m_style.openAngle : 0.0;
    if (!animated) {
        m_angle = target;
        update();
        return;
    }
    m_turn->setStartValue(m_angle);
    m_turn->setEndValue(target);
    m_turn->start();
}

QSize RotatingChevron::sizeHint() const
{
    const int side = ZoomScope::pxi(this, m_size);
    return {side, side};
}

void RotatingChevron::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    painter.translate(box.center());
    painter.rotate(m_angle);
    painter.translate(-box.center());
    AppIcons::paint(painter, box, m_style.icon,
                    m_style.color ? m_style.color(this) : AppTheme::txtSecondary(this));
}
