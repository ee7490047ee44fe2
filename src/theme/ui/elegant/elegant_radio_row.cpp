#include "theme/ui/elegant/elegant_radio_row.h"

#include "theme/ui/accessible_role.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

ElegantRadioRow::ElegantRadioRow(const QString& label, bool selected, ElegantTone tone,
                                 QWidget* parent)
    : ElegantPressable(parent)
    , m_label(label)
    , m_selected(selected)
    , m_tone(tone)
{
    AccessibleRole::set(this, QAccessible::RadioButton);
    AccessibleRole::setChecked(this, selected);
    setObjectName(QStringLiteral("ElegantRadioRow"));
    setAccessibleName(label);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ElegantRadioRow::setLabel(const QString& label)
{
    if (m_label != label) {
        m_label = label;
        setAccessibleName(label);
        updateGeometry();
        update();
    }
}

void ElegantRadioRow::setSelected(bool selected)
{
    if (m_selected != selected) {
        m_selected = selected;
        AccessibleRole::setChecked(this, selected);
        updateGeometry();
        update();
    }
}

void ElegantRadioRow::setTone(ElegantTone tone)
{
    if (m_tone != tone) {
        m_tone = tone;
        update();
    }
}

QFont ElegantRadioRow::labelFont() const
{
    return ZoomScope::font(this, AppTheme::bodyMedium.withWeight(m_selected ? 600 : 400));
}

QRectF ElegantRadioRow::labelRect(double width) const
{
    const double left = ZoomScope::px(this, kPadH + kMark + kGap);
    const double right = width - ZoomScope::px(this, kPadH);
    return {left, ZoomScope::px(this, kPadV), std::max(0.0, right - left), 0};
}

QSize ElegantRadioRow::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    const int w = int(std::ceil(ZoomScope::px(this, 2 * kPadH + kMark + kGap) +
                                metrics.horizontalAdvance(m_label)));
    return {w, heightForWidth(w)};
}

int ElegantRadioRow::heightForWidth(int width) const
{
    const QRectF area = labelRect(width);
    const double lineHeight = AppTheme::bodyMedium.lineHeight(ZoomScope::of(this));
    const QFontMetricsF metrics(labelFont());
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, std::max(1.0, area.width()), 1e6),
                                               Qt::TextWordWrap, m_label);
    const int lines = std::max(1, int(std::lround(bounds.height() / metrics.lineSpacing())));
    const double content = std::max(ZoomScope::px(this, kMark), lines * lineHeight);
    return int(std::ceil(content + 2 * ZoomScope::px(this, kPadV)));
}

void ElegantRadioRow::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintPressable(p, QRectF(rect()), 6);

    const double scale = ZoomScope::of(this);
    const double lineHeight = AppTheme::bodyMedium.lineHeight(scale);
    const double padV = ZoomScope::px(this, kPadV);
    const double mark = ZoomScope::px(this, kMark);
    // The mark is centred on the first line of the label.
    const double firstLine = std::max(mark, lineHeight);
    const QRectF markRect(ZoomScope::px(this, kPadH), padV + (firstLine - mark) / 2, mark, mark);
    AppIcons::paint(p, markRect, m_selected ? kSelectedMark : kUnselectedMark,
                    m_selected ? elegantToneColor(m_tone) : AppTheme::txtTertiary(this));

    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    QRectF area = labelRect(width());
    area.setTop(padV + (firstLine - lineHeight) / 2);
    area.setBottom(height() - padV);
    p.setFont(font);
    p.setPen(AppTheme::txtPrimary(this));
    // Lines are spaced at the style's line height, each centred in its line box.
    const double lead = (lineHeight - metrics.height()) / 2;
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    p.drawText(area.adjusted(0, lead, 0, 0), m_label, option);
}
