#include "widgets/elegant_waveform.h"

#include "config/brand_config.h"
#include "theme/app_theme.h"
#include "widgets/donut_waveform_painter.h"

#include <QEasingCurve>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QVariantAnimation>

#include <algorithm>

namespace {

QVariantAnimation* loop(QObject* parent, int durationMs)
{
    auto* animation = new QVariantAnimation(parent);
    animation->setDuration(durationMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setLoopCount(-1);
    return animation;
}

// The monogram in `colour` (the brand violet): the brand's drawing with every colour replaced.
QByteArray tintedMonogram(const QColor& colour)
{
    QFile file(QStringLiteral(":/") + BrandConfig::asset(QStringLiteral("monogram.svg")));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray svg = file.readAll();
    const QByteArray purple = colour.name().toLatin1();
    for (const char* attribute : {"fill=\"", "stroke=\""}) {
        qsizetype at = 0;
        while ((at = svg.indexOf(attribute, at)) >= 0) {
            at += qstrlen(attribute);
            const qsizetype end = svg.indexOf('"', at);
            if (end < 0) {
                break;
            }
            if (svg.mid(at, end - at) != "none") {
                svg.replace(at, end - at, purple);
            }
        }
    }
    return svg;
}

} // namespace

ElegantWaveform::ElegantWaveform(bool active, QWidget* parent)
    : QWidget(parent)
    , m_active(active)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Voice assistant"));
    m_controller = loop(this, kTurnMs);
    m_pulseController = loop(this, kPulseMs);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(m_pulseController, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_monogram = new QSvgRenderer(tintedMonogram(AppTheme::tokens(this).brandSecondary), this);
    applyActive();
}

ElegantWaveform::~ElegantWaveform() = default;

void ElegantWaveform::setActive(bool active)
{
    if (active == m_active) {
        return;
    }
    m_active = active;
    applyActive();
}

bool ElegantWaveform::isAnimating() const
{
    return m_controller->state() == QAbstractAnimation::Running;
}

void ElegantWaveform::applyActive()
{
    for (QVariantAnimation* animation : {m_controller, m_pulseController}) {
        if (m_active) {
            animation->state() == QAbstractAnimation::Paused ? animation->resume()
                                                             : animation->start();
        } else if (animation->state() == QAbstractAnimation::Running) {
            animation->pause();
        }
    }
}

double ElegantWaveform::pulseScale(double t)
{
    // The cycle is eased in and out first, then split by weight: 45 rising, 10 holding,
    // 35 falling, 10 holding.
    static const QEasingCurve kEase = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return curve;
    }();
    const double e = kEase.valueForProgress(std::clamp(t, 0.0, 1.0));
    if (e < 0.45) {
        return 0.96 + 0.06 * (e / 0.45);
    }
    if (e < 0.55) {
        return 1.02;
    }
    if (e < 0.90) {
        return 1.02 - 0.06 * ((e - 0.55) / 0.35);
    }
    return 0.96;
}

void ElegantWaveform::setIntensity(double intensity)
{
    const double bounded = qBound(0.0, intensity, 1.0);
    if (bounded != m_intensity) {
        m_intensity = bounded;
        update();
    }
}

void ElegantWaveform::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_intensity);
    DonutWaveformPainter(m_controller->currentValue().toDouble(),
                         AppTheme::tokens(this).brandSecondary)
        .paint(painter, rect());
    painter.setOpacity(1.0);
    if (!m_monogram->isValid()) {
        return;
    }
    // The monogram sits in a 200 × 200 box (40 in from its edges) at the centre, scaled about
    // its centre by the pulse.
    const double box = qMin(200.0, static_cast<double>(qMin(width(), height())));
    const double inner = qMax(0.0, box - 80 * box / 200);
    const double scale = pulseScale(m_pulseController->currentValue().toDouble());
    const QPointF centre = QRectF(rect()).center();
    const double side = inner * scale;
    m_monogram->render(&painter, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side));
}
