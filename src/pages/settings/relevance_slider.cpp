#include "pages/settings/relevance_slider.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/zoom_scope.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTrack = 4;
constexpr double kTick = 2;
} // namespace

RelevanceSlider::RelevanceSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setRange(kMinimum, kMaximum);
    setSingleStep(1);
    setPageStep(1);
    setTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize RelevanceSlider::sizeHint() const
{
    return {ZoomScope::pxi(this, 240), ZoomScope::pxi(this, kHeight)};
}

QSize RelevanceSlider::minimumSizeHint() const
{
    return {ZoomScope::pxi(this, 120), ZoomScope::pxi(this, kHeight)};
}

double RelevanceSlider::knobCentreFor(int v) const
{
    const double inset = ZoomScope::px(this, kKnob);
    const double span = std::max(1.0, width() - 2 * inset);
    const int range = std::max(1, maximum() - minimum());
    return inset + span * double(std::clamp(v, minimum(), maximum()) - minimum()) / range;
}

int RelevanceSlider::valueAt(double x) const
{
    const double inset = ZoomScope::px(this, kKnob);
    const double span = std::max(1.0, width() - 2 * inset);
    const double fraction = std::clamp((x - inset) / span, 0.0, 1.0);
    return minimum() + int(std::lround(fraction * (maximum() - minimum())));
}

void RelevanceSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QSlider::mousePressEvent(event);
        return;
    }
    setSliderDown(true);
    setSliderPosition(valueAt(event->position().x()));
    event->accept();
    update();
}

void RelevanceSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (isSliderDown()) {
        setSliderPosition(valueAt(event->position().x()));
        event->accept();
        return;
    }
    QSlider::mouseMoveEvent(event);
}

void RelevanceSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (isSliderDown() && event->button() == Qt::LeftButton) {
        setSliderDown(false);
        event->accept();
        update();
        return;
    }
    QSlider::mouseReleaseEvent(event);
}

void RelevanceSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = ZoomScope::of(this);
    const QColor accent = AppTheme::tokens(this).accent;
    const double y = height() - ZoomScope::px(this, kKnob);
    const double track = kTrack * scale;
    const double left = knobCentreFor(minimum());
    const double right = knobCentreFor(maximum());
    const double knobX = knobCentreFor(sliderPosition());
    const double opacity = isEnabled() ? 1.0 : 0.5;
    p.setOpacity(opacity);

    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::bdrNeutral(this));
    p.drawRoundedRect(QRectF(left, y - track / 2, right - left, track), track / 2, track / 2);
    p.setBrush(accent);
    p.drawRoundedRect(QRectF(left, y - track / 2, knobX - left, track), track / 2, track / 2);

    const double tick = kTick * scale;
    for (int v = minimum(); v <= maximum(); ++v) {
        const double x = knobCentreFor(v);
        p.setBrush(v <= sliderPosition() ? AppTheme::tokens(this).onMedia
                                         : AppTheme::txtTertiary(this));
        p.drawEllipse(QPointF(x, y), tick / 2, tick / 2);
    }

    const double knob = kKnob * scale;
    if (hasFocus()) {
        p.setBrush(AppTheme::withOpacity(accent, 0.2));
        p.drawEllipse(QPointF(knobX, y), knob * 0.9, knob * 0.9);
    }
    p.setBrush(accent);
    p.setPen(QPen(AppTheme::bgCard(this), 2 * scale));
    p.drawEllipse(QPointF(knobX, y), knob / 2, knob / 2);

    if (isSliderDown()) {
        const QString label = QString::number(sliderPosition());
        const QFont font =
            ZoomScope::font(this, TextStyles::sectionLabel.withSpacing(0.1).withHeight(1.2));
        p.setFont(font);
        const QFontMetricsF metrics(font);
        const double w = std::max(metrics.horizontalAdvance(label) + 12 * scale, 24 * scale);
        const double h = 20 * scale;
        const QRectF bubble(knobX - w / 2, y - knob / 2 - 6 * scale - h, w, h);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRoundedRect(bubble, h / 2, h / 2);
        p.setPen(AppTheme::tokens(this).onMedia);
        p.drawText(bubble, Qt::AlignCenter, label);
    }
}
