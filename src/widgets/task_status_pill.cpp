#include "widgets/task_status_pill.h"

#include "theme/app_theme.h"
#include "theme/data_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "utils/task_visuals.h"

#include <QBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The WCAG relative luminance of an opaque sRGB colour.
double taskPillLuminance(const QColor& color)
{
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

double taskPillContrast(const QColor& a, const QColor& b)
{
    const double la = taskPillLuminance(a);
    const double lb = taskPillLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` painted over the opaque `below`.
QColor taskPillOver(const QColor& top, const QColor& below)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

// The status colour as the theme shows it: the fixed tones adapted to dark as the accents are,
// the neutral ones the theme's text colours.
QColor taskPillBaseTone(const QString& status, const QWidget* context)
{
    const TaskStatusTone tone = taskStatusTone(status);
    if (const std::optional<QRgb> fixed = DataColours::taskStatus(tone.kind)) {
        return AppTheme::accentText(context, AppTheme::color(*fixed));
    }
    if (tone.kind == TaskStatusTone::Kind::tertiaryText) {
        return AppTheme::txtTertiary(context);
    }
    return AppTheme::txtSecondary(context);
}

QColor taskPillFill(const QColor& tone)
{
    return AppTheme::withOpacity(tone, 0.1);
}

} // namespace

TaskStatusPill::TaskStatusPill(QString status, QWidget* trailing, QWidget* parent)
    : DecoratedTapSurface(
          Qt::Horizontal, QMarginsF(8, 3, 8, 3),
          [status](const QWidget* w) {
              const QColor tone = taskPillBaseTone(status, w);
              BoxDecoration d;
              d.fill = taskPillFill(tone);
              d.borderColor = AppTheme::withOpacity(tone, 0.22);
              d.borderWidth = 0.5;
              d.radius = CornerRadii::all(6);
              return d;
          },
          parent)
    , m_status(std::move(status))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_label = new StyledTextLabel(formatTaskStatus(m_status), TextStyles::tagLabel,
                                  [s = m_status](const QWidget* w) { return toneOf(s, w); });
    m_label->setWordWrap(false);
    box()->addWidget(m_label, 0, Qt::AlignVCenter);
    if (trailing) {
        box()->addWidget(new ScaledGap(0, 2));
        box()->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    setAccessibleName(m_label->text());
}

QString TaskStatusPill::label() const
{
    return m_label->text();
}

QColor TaskStatusPill::toneOf(const QString& status, const QWidget* context)
{
    // The label must read at 4.5:1 on the tinted fill over either surface a pill sits on (cards
    // and pages): a tone too faint for that is darkened in light and lightened in dark, hue and
    // saturation kept, until it does.
    static constexpr double kMinimumContrast = 4.5;
    const QColor base = taskPillBaseTone(status, context);
    const QColor fill = taskPillFill(base);
    const QColor onCard = taskPillOver(fill, AppTheme::bgCard(context));
    const QColor onPage = taskPillOver(fill, AppTheme::bg(context));
    const auto readable = [&](const QColor& text) {
        return taskPillContrast(text, onCard) >= kMinimumContrast &&
               taskPillContrast(text, onPage) >= kMinimumContrast;
    };
    // A translucent text colour is taken as it shows on the card.
    QColor text = base.alpha() < 255 ? taskPillOver(base, onCard) : base;
    const bool lighten = taskPillLuminance(onCard) < 0.18;
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    float alpha = 0;
    text.getHslF(&hue, &saturation, &lightness, &alpha);
    hue = std::max(hue, 0.0F);
    for (int step = 0; step < 50 && !readable(text); ++step) {
        lightness = std::clamp(lightness + (lighten ? 0.02F : -0.02F), 0.0F, 1.0F);
        text = QColor::fromHslF(hue, saturation, lightness, 1.0F);
    }
    return text;
}
