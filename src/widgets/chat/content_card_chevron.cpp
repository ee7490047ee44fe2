#include "widgets/chat/content_card_chevron.h"

#include "theme/zoom_scope.h"

#include <QPainter>
#include <QVariantAnimation>

ContentCardChevron::ContentCardChevron(const AppIcon& icon, double openAngle, double size,
                                       ColorSource color, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_openAngle(openAngle)
    , m_size(size)
    , m_color(std::move(color))
    , m_turn(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn->setDuration(kTurnMs);
    m_turn->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toDouble();
        update();
    });
}

void ContentCardChevron::setOpen(bool open, bool animated)
{
    if (open == m_open) {
        return;
    }
    m_open = open;
    m_turn->stop();
    if (!animated) {
        m_angle = open ? m_openAngle : 0.0;
        update();
        return;
    }
    m_turn->setStartValue(m_angle);
    m_turn->setEndValue(open ? m_openAngle : 0.0);
    m_turn->start();
}

QSize ContentCardChevron::sizeHint() const
{
    const int side = ZoomScope::pxi(this, m_size);
    return {side, side};
}

void ContentCardChevron::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    painter.translate(box.center());
    painter.rotate(m_angle);
    painter.translate(-box.center());
    AppIcons::paint(painter, box, m_icon, m_color ? m_color(this) : palette().windowText().color());
}
