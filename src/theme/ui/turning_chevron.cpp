#include "theme/ui/turning_chevron.h"

#include "theme/motion.h"
#include "theme/zoom_scope.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

TurningChevron::TurningChevron(const AppIcon& icon, double size, Colour colour, double fromDegrees,
                               double toDegrees, int durationMs)
    : m_icon(icon)
    , m_size(size)
    , m_colour(std::move(colour))
    , m_angle(fromDegrees)
    , m_target(toDegrees)
{
    setFixedSize(ZoomScope::pxi(this, size), ZoomScope::pxi(this, size));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString::fromLatin1(icon.name));
    const int ms = Motion::duration(durationMs);
    if (fromDegrees != toDegrees && ms > 0) {
        auto* turn = new QVariantAnimation(this);
        turn->setDuration(ms);
        turn->setEasingCurve(QEasingCurve::OutCubic);
        turn->setStartValue(fromDegrees);
        turn->setEndValue(toDegrees);
        QObject::connect(turn, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant& value) {
                             m_angle = value.toDouble();
                             update();
                         });
        turn->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        m_angle = toDegrees;
    }
}

void TurningChevron::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    painter.translate(box.center());
    painter.rotate(m_angle);
    painter.translate(-box.center());
    AppIcons::paint(painter, box, m_icon, m_colour(this));
}
