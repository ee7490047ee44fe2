#include "theme/ui/elegant/segmented_control.h"

#include "theme/ui/accessible_role.h"

#include "theme/app_theme.h"
#include "theme/keld_palette.h"
#include "theme/keld_tokens.h"
#include "theme/motion.h"
#include "theme/ui/motion_curves.h"
#include "theme/ui/text_lines.h"
#include "theme/ui/text_measure.h"
#include "theme/zoom_scope.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

ElegantSegmentedTiming ElegantSegmentedTiming::standard()
{
    return {};
}

ElegantSegmentedTiming ElegantSegmentedTiming::quick()
{
    ElegantSegmentedTiming timing;
    timing.thumbMs = 120;
    timing.styleMs = 120;
    return timing;
}

ElegantSegmentedControl::ElegantSegmentedControl(QList<ElegantSegmentedOption> options,
                                                 QVariant value, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_value(std::move(value))
    , m_thumb(new QVariantAnimation(this))
    , m_style(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("ElegantSegmentedControl"));
    setAccessibleName(tr("View"));
    AccessibleRole::set(this, QAccessible::PageTabList);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    connect(m_thumb, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(m_style, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setOptions(m_options);
}

void ElegantSegmentedControl::setOptions(QList<ElegantSegmentedOption> options)
{
    m_options = std::move(options);
    m_thumb->stop();
    m_style->stop();
    m_selected = -2;
    setValue(m_value);
    updateGeometry();
}

void ElegantSegmentedControl::setValue(const QVariant& value)
{
    m_value = value;
    int index = -1;
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        if (m_options.at(i).value == value) {
            index = int(i);
            break;
        }
    }
    select(index, m_selected != -2 && isVisible());
}

void ElegantSegmentedControl::select(int index, bool animate)
{
    if (index == m_selected) {
        return;
    }
    QList<double> from;
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        from.append(m_selected == -2 ? (i == index ? 1.0 : 0.0) : styleOf(int(i)));
    }
    const double thumbFrom = thumbPosition();
    const bool hadThumb = m_selected >= 0;
    m_selected = index;
    m_styleFrom = from;
    m_thumb->stop();
    m_style->stop();
    if (animate) {
        // With less motion both end at once, on the new selection.
        Motion::run(m_style, 0.0, 1.0, m_timing.styleMs, m_timing.styleCurve);
        if (hadThumb && index >= 0) {
            Motion::run(m_thumb, thumbFrom, double(index), m_timing.thumbMs, m_timing.thumbCurve);
        }
    }
    if (index >= 0) {
        setAccessibleDescription(m_options.at(index).label);
    }
    update();
}

bool ElegantSegmentedControl::isMoving() const
{
    return m_thumb->state() == QAbstractAnimation::Running ||
           m_style->state() == QAbstractAnimation::Running;
}

double ElegantSegmentedControl::thumbPosition() const
{
    return m_thumb->state() == QAbstractAnimation::Running ? m_thumb->currentValue().toDouble()
                                                           : double(m_selected);
}

double ElegantSegmentedControl::styleOf(int index) const
{
    const double target = index == m_selected ? 1.0 : 0.0;
    if (m_style->state() != QAbstractAnimation::Running || index >= m_styleFrom.size()) {
        return target;
    }
    const double t = m_style->currentValue().toDouble();
    return m_styleFrom.at(index) + (target - m_styleFrom.at(index)) * t;
}

double ElegantSegmentedControl::segmentWidth() const
{
    // Asked at every layout and paint: each label is measured once in the run.
    const QFont font = ZoomScope::font(this, AppTheme::labelMedium.withWeight(600));
    double widest = 0;
    for (const ElegantSegmentedOption& option : m_options) {
        widest = std::max(widest, cachedWidestParagraph(option.label, font));
    }
    return std::ceil(widest) + ZoomScope::px(this, kExtraWidth);
}

QRectF ElegantSegmentedControl::segmentRect(int index) const
{
    const double pad = ZoomScope::px(this, kPadding);
    const double w = segmentWidth();
    return {pad + index * w, pad, w, ZoomScope::px(this, kSegmentHeight)};
}

QRectF ElegantSegmentedControl::thumbRect() const
{
    if (m_selected < 0) {
        return {};
    }
    const double pad = ZoomScope::px(this, kPadding);
    const double w = segmentWidth();
    return {pad + thumbPosition() * w, pad, w, ZoomScope::px(this, kSegmentHeight)};
}

QSize ElegantSegmentedControl::sizeHint() const
{
    const double pad = ZoomScope::px(this, kPadding);
    const double inner = m_options.isEmpty() ? 0 : m_options.size() * segmentWidth();
    const double h = m_options.isEmpty() ? 0 : ZoomScope::px(this, kSegmentHeight);
    return {int(std::ceil(inner + 2 * pad)), int(std::ceil(h + 2 * pad))};
}

int ElegantSegmentedControl::indexAt(const QPointF& point) const
{
    for (int i = 0; i < m_options.size(); ++i) {
        if (segmentRect(i).contains(point)) {
            return i;
        }
    }
    return -1;
}

void ElegantSegmentedControl::report(int index)
{
    if (index >= 0 && index < m_options.size()) {
        // Copied first: a handler may replace the options.
        const QVariant value = m_options.at(index).value;
        Q_EMIT changed(value);
    }
}

void ElegantSegmentedControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    m_focusVisible = false;
    // The mouse works the window now (see keyPressEvent).
    window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
    m_pressed = indexAt(event->position());
}

void ElegantSegmentedControl::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const int pressed = std::exchange(m_pressed, -1);
    if (pressed >= 0 && indexAt(event->position()) == pressed) {
        report(pressed);
    }
}

void ElegantSegmentedControl::keyPressEvent(QKeyEvent* event)
{
    const int count = int(m_options.size());
    if (count == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Left:
        target = m_selected < 0 ? 0 : std::max(0, m_selected - 1);
        break;
    case Qt::Key_Right:
        target = m_selected < 0 ? 0 : std::min(count - 1, m_selected + 1);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count - 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    m_focusVisible = true;
    // The keyboard works the window, as after Tab: a control built anew in this one's place
    // by the change it reports takes the focus with its ring showing.
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    update();
    if (target != m_selected) {
        report(target);
    }
}

void ElegantSegmentedControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_focusVisible = event->reason() == Qt::TabFocusReason ||
                     event->reason() == Qt::BacktabFocusReason ||
                     event->reason() == Qt::ShortcutFocusReason;
    update();
}

void ElegantSegmentedControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_focusVisible = false;
    update();
}

void ElegantSegmentedControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
}

void ElegantSegmentedControl::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(QPointF(0, 0), QSizeF(sizeHint()));
    // The track from a kept picture: filled straight, its rounded ends' many short spans went to
    // the raster engine's threads at every repaint (a hover, each step of the thumb's slide).
    const BoxDecoration trackBox{AppTheme::withOpacity(AppTheme::txtTertiary(this), 0.10),
                                 Qt::transparent,
                                 0,
                                 CornerRadii::all(track.height() / 2),
                                 {}};
    trackBox.paintKept(p, track);

    if (const QRectF thumb = thumbRect(); !thumb.isEmpty()) {
        const BoxDecoration decoration{
            AppTheme::bgCard(this),
            Qt::transparent,
            0,
            CornerRadii::all(thumb.height() / 2),
            {BoxShadow{AppTheme::withOpacity(KeldPalette::black, 0.08),
                       QPointF(0, ZoomScope::px(this, 2)), ZoomScope::px(this, 8), 0}}};
        decoration.paint(p, thumb);
    }

    const QColor selected = AppTheme::txtPrimary(this);
    const QColor unselected = AppTheme::txtTertiary(this);
    for (int i = 0; i < m_options.size(); ++i) {
        const double t = styleOf(i);
        const QFont font =
            ZoomScope::font(this, AppTheme::labelMedium.withWeight(t >= 0.5 ? 600 : 500));
        const QRectF r = segmentRect(i);
        const double inner = std::max(0.0, r.width() - ZoomScope::px(this, 8));
        p.setFont(font);
        p.setPen(lerpColor(unselected, selected, t));
        p.drawText(r, Qt::AlignCenter, elidedTextLine(m_options.at(i).label, font, inner).text);
    }

    if (m_focusVisible && hasFocus()) {
        const double w = ZoomScope::px(this, 2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(AppTheme::withOpacity(AppTheme::accent, 0.7), w));
        const QRectF ring = track.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        p.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
    }
}
