#include "theme/ui/popup_entry_effect.h"

#include "theme/ui/motion_curves.h"

#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

PopupEntryEffect::PopupEntryEffect(Qt::Corner origin)
    : m_origin(origin)
{
}

void PopupEntryEffect::play(QWidget* target, Qt::Corner origin)
{
    if (!target) {
        return;
    }
    auto* effect = new PopupEntryEffect(origin);
    target->setGraphicsEffect(effect);
    // Owned by the target, not the effect: the end handler deletes the effect.
    auto* animation = new QVariantAnimation(target);
    animation->setDuration(kDurationMs);
    animation->setEasingCurve(easeOutCurve());
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    const QPointer<PopupEntryEffect> guard(effect);
    QObject::connect(animation, &QVariantAnimation::valueChanged, effect,
                     [guard](const QVariant& value) {
                         if (guard) {
                             guard->setProgress(value.toDouble());
                         }
                     });
    QObject::connect(animation, &QVariantAnimation::finished, target, [target, guard] {
        if (guard && target->graphicsEffect() == guard) {
            target->setGraphicsEffect(nullptr);
        }
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PopupEntryEffect::setProgress(double progress)
{
    m_progress = progress;
    update();
}

void PopupEntryEffect::draw(QPainter* painter)
{
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
    const QRectF bounds = sourceBoundingRect(Qt::LogicalCoordinates);
    const QPointF origin = m_origin == Qt::TopRightCorner ? bounds.topRight() : bounds.topLeft();
    const double scale = kStartScale + (1.0 - kStartScale) * m_progress;
    painter->save();
    painter->setOpacity(painter->opacity() * m_progress);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->translate(origin);
    painter->scale(scale, scale);
    painter->translate(-origin);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}
