#include "utils/page_transitions.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {

QEasingCurve cubicBezier(QPointF c1, QPointF c2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(c1, c2, QPointF(1.0, 1.0));
    return curve;
}

// Linear over the first 30 % of the progress, then fully in.
qreal firstThirtyPercent(qreal t)
{
    return std::clamp(t / 0.3, 0.0, 1.0);
}

PageTransition slide(QPointF from, QEasingCurve curve)
{
    PageTransition transition;
    transition.forward = 300ms;
    transition.reverse = 300ms;
    transition.offsetFrom = from;
    transition.motionCurve = std::move(curve);
    return transition;
}

} // namespace

QPointF PageTransition::offsetAt(double t) const
{
    return offsetFrom * (1.0 - motionCurve.valueForProgress(t));
}

double PageTransition::scaleAt(double t) const
{
    return scaleFrom + (1.0 - scaleFrom) * motionCurve.valueForProgress(t);
}

double PageTransition::opacityAt(double t) const
{
    return fades ? std::clamp(opacityCurve.valueForProgress(t), 0.0, 1.0) : 1.0;
}

PageTransition PageTransitions::fade()
{
    PageTransition transition;
    transition.forward = 250ms;
    transition.reverse = 300ms;
    transition.fades = true;
    transition.opacityCurve = easeInOut();
    return transition;
}

PageTransition PageTransitions::slideFromRight()
{
    return slide(QPointF(1.0, 0.0), easeInOut());
}

PageTransition PageTransitions::slideFromLeft()
{
    return slide(QPointF(-1.0, 0.0), easeInOut());
}

PageTransition PageTransitions::scale()
{
    PageTransition transition;
    transition.forward = 300ms;
    transition.reverse = 300ms;
    transition.scaleFrom = 0.8;
    transition.motionCurve = easeInOut();
    transition.fades = true;
    transition.opacityCurve = QEasingCurve(QEasingCurve::Linear);
    return transition;
}

PageTransition PageTransitions::platformAware(Platform platform)
{
    switch (platform) {
    case Platform::android:
    case Platform::fuchsia: {
        auto transition = slide(QPointF(1.0, 0.0), legacyStandard());
        transition.fades = true;
        transition.opacityCurve.setCustomType(&firstThirtyPercent);
        return transition;
    }
    case Platform::iOS:
        return slideFromRight();
    case Platform::linuxDesktop:
    case Platform::macOS:
    case Platform::windows:
        break;
    }
    auto transition = fade();
    transition.forward = 300ms;
    return transition;
}

PageTransitions::Platform PageTransitions::currentPlatform()
{
#if defined(Q_OS_ANDROID)
    return Platform::android;
#elif defined(Q_OS_IOS)
    return Platform::iOS;
#elif defined(Q_OS_MACOS)
    return Platform::macOS;
#elif defined(Q_OS_WIN)
    return Platform::windows;
#else
    return Platform::linuxDesktop;
#endif
}

QEasingCurve PageTransitions::easeInOut()
{
    return cubicBezier(QPointF(0.42, 0.0), QPointF(0.58, 1.0));
}

QEasingCurve PageTransitions::legacyStandard()
{
    return cubicBezier(QPointF(0.4, 0.0), QPointF(0.2, 1.0));
}
