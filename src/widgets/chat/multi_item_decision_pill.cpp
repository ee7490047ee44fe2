#include "widgets/chat/multi_item_decision_pill.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
TextStyle labelStyle()
{
    return AppTheme::caption.withSize(13).withWeight(500);
}
} // namespace

MultiItemDecisionPill::MultiItemDecisionPill(QString label, Tone tone, QWidget* parent)
    : ElegantPressable(parent)
    , m_label(std::move(label))
    , m_tone(tone)
{
    setAccessibleName(m_label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void MultiItemDecisionPill::setSelected(bool selected)
{
    if (m_selected == selected) {
        return;
    }
    m_selected = selected;
    setAccessibleDescription(selected ? QStringLiteral("Selected") : QString());
    update();
}

MultiItemDecisionPill::Colors MultiItemDecisionPill::colorsFor(const QWidget* context, Tone tone,
                                                               bool selected)
{
    // The accent itself in both themes, so white text keeps its contrast on a selected pill.
    const KeldTokens& tokens = AppTheme::tokens(context);
    const QColor accent = tokens.accent;
    switch (tone) {
    case Tone::primary:
        if (selected) {
            return {accent, Qt::transparent, tokens.onMedia};
        }
        return {Qt::transparent, AppTheme::bdrMedium(context), AppTheme::txtPrimary(context)};
    case Tone::muted:
        if (selected) {
            return {AppTheme::withOpacity(AppTheme::txtTertiary(context), 0.18),
                    AppTheme::withOpacity(AppTheme::txtTertiary(context), 0.45),
                    AppTheme::txtPrimary(context)};
        }
        return {Qt::transparent, AppTheme::bdrLight(context), AppTheme::txtSecondary(context)};
    case Tone::outline:
        if (selected) {
            return {AppTheme::withOpacity(accent, 0.12), AppTheme::withOpacity(accent, 0.85),
                    accent};
        }
        return {Qt::transparent, AppTheme::withOpacity(accent, 0.35), accent};
    }
    return {};
}

QSize MultiItemDecisionPill::sizeHint() const
{
    const QFontMetricsF metrics(ZoomScope::font(this, labelStyle()));
    const double w = metrics.horizontalAdvance(m_label) + 2 * ZoomScope::px(this, kPadH);
    const double h = labelStyle().lineHeight(ZoomScope::of(this)) + 2 * ZoomScope::px(this, kPadV);
    return {int(std::ceil(w)) + 1, int(std::ceil(h))};
}

void MultiItemDecisionPill::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Colors colors = colorsFor(this, m_tone, m_selected);
    const double radius = std::min(ZoomScope::px(this, kRadius), height() / 2.0);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, radius, radius);
    p.fillPath(outline, colors.fill);
    paintPressable(p, QRectF(rect()), radius);
    if (colors.border.alpha() > 0) {
        p.setPen(QPen(colors.border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(outline);
    }
    p.setFont(ZoomScope::font(this, labelStyle()));
    p.setPen(isEnabled() ? colors.text : AppTheme::txtTertiary(this));
    p.drawText(QRectF(rect()), Qt::AlignCenter, m_label);
}
