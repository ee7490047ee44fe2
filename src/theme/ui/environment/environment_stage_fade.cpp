#include "theme/ui/environment/environment_stage_fade.h"

#include <QPainter>
#include <QVariantAnimation>

EnvironmentStageFade::EnvironmentStageFade(QWidget* parent, QPixmap picture, const QRect& rect)
    : QWidget(parent)
    , m_picture(std::move(picture))
{
    setObjectName(QStringLiteral("EnvironmentStageFade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(rect);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kDurationMs);
    m_animation->setStartValue(1.0);
    m_animation->setEndValue(0.0);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_opacity = v.toDouble();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
    show();
    raise();
    m_animation->start();
}

void EnvironmentStageFade::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.drawPixmap(0, 0, m_picture);
}
