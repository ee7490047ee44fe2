#include "widgets/onboarding/legacy/onboarding_progress.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/box_decoration.h"
#include "theme/keld_tokens.h"
#include "theme/motion.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"
#include "widgets/onboarding/legacy/step_list_tint_box.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <cmath>

using namespace StepListPalette;

// The track and its gradient fill; a change of fraction animates over 300 ms.
class StepListProgressBar final : public QWidget {
public:
    static constexpr int kBarMs = 300;

    StepListProgressBar()
    {
        setFixedHeight(ZoomScope::pxi(this, 6));
        connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_shown = v.toDouble();
            update();
        });
    }

    void setFraction(double fraction, bool animate)
    {
        m_animation.stop();
        if (!animate) {
            m_shown = fraction;
            update();
            return;
        }
        Motion::run(&m_animation, m_shown, fraction, kBarMs, QEasingCurve::OutCubic);
    }

    [[nodiscard]] double shown() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double r = ZoomScope::px(this, 4);
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), r, r);
        p.setClipPath(track);
        p.fillPath(track, QColor::fromRgb(kTrack));
        const double width = std::clamp(m_shown, 0.0, 1.0) * double(this->width());
        if (width <= 0) {
            return;
        }
        QLinearGradient gradient(0, 0, double(this->width()), 0);
        gradient.setColorAt(0, QColor::fromRgb(kAccent));
        gradient.setColorAt(1, QColor::fromRgb(kAccentEnd));
        QPainterPath fill;
        fill.addRoundedRect(QRectF(0, 0, width, double(height())), r, r);
        p.fillPath(fill, gradient);
    }

private:
    QVariantAnimation m_animation;
    double m_shown = 0;
};

namespace {

using Source = StepListTintBox::ColorSource;

Source steady(QColor color)
{
    return [color](const QWidget*) { return color; };
}

// The numbered ring of a chip without a state glyph.
class StepListNumberRing final : public QWidget {
public:
    StepListNumberRing(int number, Source color, bool filled)
        : m_number(number)
        , m_color(std::move(color))
        , m_filled(filled)
    {
        setFixedSize(ZoomScope::pxi(this, 14), ZoomScope::pxi(this, 14));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double ring = ZoomScope::px(this, 1.5);
        const QColor color = m_color(this);
        p.setPen(QPen(color, ring));
        p.setBrush(m_filled ? color : QColor(Qt::transparent));
        p.drawEllipse(QRectF(rect()).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
        QFont font = ZoomScope::font(this, TextStyles::compactStrong.withSize(8).withHeight(1.0));
        p.setFont(font);
        p.setPen(m_filled ? AppTheme::tokens(this).onMedia : color);
        p.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
    }

private:
    int m_number;
    Source m_color;
    bool m_filled;
};

QWidget* chipIndicator(const OnboardingProgress::Chip& chip, const Source& color)
{
    if (chip.isInProgress) {
        auto* spinner = new IndeterminateSpinner(14, 2);
        spinner->setColorSource(color);
        return spinner;
    }
    if (chip.isCompleted) {
        return new LineIconView(AppIcons::check, 14, steady(QColor::fromRgb(kSuccess)));
    }
    if (chip.isSkipped) {
        return new LineIconView(AppIcons::chevronRight, 14,
                                [](const QWidget* w) { return AppTheme::tokens(w).txtTertiary; });
    }
    if (chip.isFailed) {
        return new LineIconView(AppIcons::close, 14, steady(QColor::fromRgb(kFailure)));
    }
    return new StepListNumberRing(chip.number, color, chip.isCurrent);
}

bool sameLook(const OnboardingProgress::Chip& a, const OnboardingProgress::Chip& b)
{
    return a.title == b.title && a.number == b.number && a.isCurrent == b.isCurrent &&
           a.isCompleted == b.isCompleted && a.isSkipped == b.isSkipped &&
           a.isFailed == b.isFailed && a.isInProgress == b.isInProgress;
}

// The colours of a chip by the first rule that matches it.
struct ChipColors {
    Source fill;
    Source border;
    Source title;
    Source indicator;
    double borderWidth = 0.5;
    // 1 for the current chip, which casts the soft shadow; 0 for the others.
    double shadow = 0;
};

ChipColors chipColors(const OnboardingProgress::Chip& chip)
{
    ChipColors colors;
    if (chip.isCurrent) {
        colors.fill = steady(AppTheme::withOpacity(QColor::fromRgb(kAccent), 0.08));
        colors.border = steady(AppTheme::withOpacity(QColor::fromRgb(kAccent), 0.25));
        colors.borderWidth = 1.5;
        colors.title = colors.indicator = steady(QColor::fromRgb(kAccent));
        colors.shadow = 1;
    } else if (chip.isCompleted) {
        colors.fill = steady(tint(kSuccessTint, 0x0A));
        colors.border = steady(tint(kSuccessTint, 0x1F));
        colors.title = colors.indicator = steady(QColor::fromRgb(kSuccess));
    } else if (chip.isFailed) {
        colors.fill = steady(tint(kFailure, 0x0A));
        colors.border = steady(tint(kFailure, 0x1F));
        colors.title = colors.indicator = steady(QColor::fromRgb(kFailure));
    } else {
        colors.fill = [](const QWidget* w) { return AppTheme::tokens(w).bgSecondary; };
        colors.border = steady(QColor::fromRgba(kChipHairline));
        colors.title = [](const QWidget* w) { return AppTheme::tokens(w).txtSecondary; };
        colors.indicator = [](const QWidget* w) { return AppTheme::tokens(w).txtTertiary; };
    }
    return colors;
}

} // namespace

// One step chip: a rounded box holding the indicator and the title. A new look (a step turning
// current, done or failed) is reached over 150 ms through the motion helper: fill, border,
// title and indicator colours and the shadow's strength move from the look shown to the new
// one; the indicator's kind and the title's weight change at once.
class StepListChip final : public QWidget {
public:
    explicit StepListChip(const OnboardingProgress::Chip& chip)
        : m_chip(chip)
        , m_to(chipColors(chip))
        , m_from(m_to)
    {
        m_row = new QHBoxLayout(this);
        m_row->setContentsMargins(ZoomScope::pxi(this, 12), ZoomScope::pxi(this, 8),
                                  ZoomScope::pxi(this, 12), ZoomScope::pxi(this, 8));
        m_row->setSpacing(ZoomScope::pxi(this, 6));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_change.setParent(this);
        connect(&m_change, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_blend = v.toDouble();
            update();
            if (parentWidget()) {
                // The strip paints the shadow.
                parentWidget()->update();
            }
        });
        fill();
    }

    void setChip(const OnboardingProgress::Chip& chip)
    {
        if (sameLook(chip, m_chip)) {
            return;
        }
        // From the look shown now, mid-change included.
        const ChipColors shown = colorsNow();
        m_chip = chip;
        m_from = shown;
        m_to = chipColors(chip);
        m_blend = 0;
        fill();
        Motion::run(&m_change, 0.0, 1.0, OnboardingProgress::kChipChangeMs, QEasingCurve::Linear);
    }

    // How far the change to the chip's look has come (1 at rest).
    [[nodiscard]] double blend() const { return m_blend; }
    [[nodiscard]] double shadowStrength() const
    {
        return m_from.shadow + (m_to.shadow - m_from.shadow) * m_blend;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double width = m_from.borderWidth + (m_to.borderWidth - m_from.borderWidth) * m_blend;
        const double line = ZoomScope::px(this, width);
        const double r = ZoomScope::px(this, 8);
        const QRectF box = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
        p.setPen(QPen(mixed(m_from.border, m_to.border), line));
        p.setBrush(mixed(m_from.fill, m_to.fill));
        p.drawRoundedRect(box, r, r);
    }

private:
    [[nodiscard]] QColor mixed(const Source& from, const Source& to) const
    {
        return m_blend >= 1 ? to(this) : lerpColor(from(this), to(this), m_blend);
    }
    [[nodiscard]] ChipColors colorsNow() const
    {
        if (m_blend >= 1) {
            return m_to;
        }
        const double t = m_blend;
        const ChipColors from = m_from;
        const ChipColors to = m_to;
        const auto blended = [t](Source a, Source b) -> Source {
            return [a = std::move(a), b = std::move(b), t](const QWidget* w) {
                return lerpColor(a(w), b(w), t);
            };
        };
        ChipColors now;
        now.fill = blended(from.fill, to.fill);
        now.border = blended(from.border, to.border);
        now.title = blended(from.title, to.title);
        now.indicator = blended(from.indicator, to.indicator);
        now.borderWidth = from.borderWidth + (to.borderWidth - from.borderWidth) * t;
        now.shadow = from.shadow + (to.shadow - from.shadow) * t;
        return now;
    }
    // Indicator and title for the chip, their colours following the change.
    void fill()
    {
        while (QLayoutItem* item = m_row->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
        setAccessibleName(QStringLiteral("Step ") + QString::number(m_chip.number) +
                          QStringLiteral(": ") + m_chip.title);
        const auto following = [this](Source ChipColors::*role) -> Source {
            return [this, role](const QWidget*) { return mixed(m_from.*role, m_to.*role); };
        };
        m_row->addWidget(chipIndicator(m_chip, following(&ChipColors::indicator)), 0,
                         Qt::AlignVCenter);
        const bool strong = m_chip.isCurrent || m_chip.isCompleted;
        auto* label = new StyledTextLabel(m_chip.title,
                                          TextStyles::captionTight.withWeight(strong ? 500 : 400),
                                          following(&ChipColors::title));
        label->setWordWrap(false);
        m_row->addWidget(label, 0, Qt::AlignVCenter);
    }

    OnboardingProgress::Chip m_chip;
    ChipColors m_to;
    ChipColors m_from;
    double m_blend = 1;
    QVariantAnimation m_change;
    QHBoxLayout* m_row = nullptr;
};

// The row of chips inside the scrolling strip. It paints the current chip's soft shadow under
// the chips, inside its own rectangle: the strip is 36 high and a chip 32, so the shadow's blur
// is the 2 pixels that lie around a chip, and the row keeps that room at its two ends as well.
class StepListChipRow final : public QWidget {
public:
    // How far the shadow reaches past a chip's edge.
    static constexpr double kShadowReach = 2;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double r = ZoomScope::px(this, 8);
        const double reach = ZoomScope::px(this, kShadowReach);
        for (const StepListChip* chip : findChildren<StepListChip*>(Qt::FindDirectChildrenOnly)) {
            const double strength = chip->shadowStrength();
            if (!chip->isVisible() || strength <= 0) {
                continue;
            }
            BoxShadow shadow;
            shadow.color = AppTheme::withOpacity(QColor::fromRgb(kAccent), 0.22 * strength);
            shadow.blur = reach;
            BoxDecoration::paintShadowOutlines(p, QRectF(chip->geometry()), CornerRadii::all(r),
                                               shadow);
        }
    }
};

namespace {
} // namespace

OnboardingProgress::OnboardingProgress(Data data, QWidget* parent)
    : QWidget(parent)
    , m_data(std::move(data))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = new QHBoxLayout;
    heading->addWidget(new StyledTextLabel(QStringLiteral("Setup Progress"), TextStyles::stepTitle,
                                           LabelStyles::primary),
                       1);
    m_percent =
        new StyledTextLabel(percentText(m_data.progress), TextStyles::labelStrong.withSpacing(0),
                            steady(QColor::fromRgb(kAccent)));
    heading->addWidget(m_percent);
    column->addLayout(heading);
    column->addSpacing(ZoomScope::pxi(this, 8));
    m_bar = new StepListProgressBar;
    m_bar->setFraction(m_data.progress, false);
    column->addWidget(m_bar);
    column->addSpacing(ZoomScope::pxi(this, 16));
    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFixedHeight(ZoomScope::pxi(this, 36));
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* strip = new StepListChipRow;
    m_strip = new QHBoxLayout(strip);
    // Room for the current chip's shadow at the row's two ends.
    const int reach = ZoomScope::pxi(this, StepListChipRow::kShadowReach);
    m_strip->setContentsMargins(reach, 0, reach, 0);
    m_strip->setSpacing(ZoomScope::pxi(this, 8));
    scroll->setWidget(strip);
    column->addWidget(scroll);
    rebuildChips();
}

void OnboardingProgress::setData(Data data)
{
    m_data = std::move(data);
    m_percent->setText(percentText(m_data.progress));
    m_bar->setFraction(m_data.progress, true);
    rebuildChips();
}

QString OnboardingProgress::percentText(double progress)
{
    return QString::number(qint64(std::round(progress * 100.0))) + QLatin1Char('%');
}

QList<OnboardingProgress::Chip> OnboardingProgress::chipsFor(const Data& data)
{
    QList<Chip> chips;
    int number = 0;
    for (const OnboardingStep& step : data.steps) {
        const OnboardingStepState state = data.status.getStepStatus(step.id).status;
        Chip chip;
        chip.title = step.title;
        chip.number = ++number;
        chip.isCurrent = data.currentStepId && *data.currentStepId == step.id;
        chip.isCompleted = state == OnboardingStepState::completed;
        chip.isSkipped = state == OnboardingStepState::skipped;
        chip.isFailed = state == OnboardingStepState::failed;
        chip.isInProgress = state == OnboardingStepState::inProgress;
        chips.append(chip);
    }
    return chips;
}

QString OnboardingProgress::shownPercent() const
{
    return m_percent->text();
}

double OnboardingProgress::shownFraction() const
{
    return m_bar->shown();
}

void OnboardingProgress::rebuildChips()
{
    const QList<Chip> before = m_chips;
    m_chips = chipsFor(m_data);
    QList<StepListChip*> shown;
    for (int i = 0; i < m_strip->count(); ++i) {
        if (auto* chip = dynamic_cast<StepListChip*>(m_strip->itemAt(i)->widget())) {
            shown.append(chip);
        }
    }
    // The same steps: each chip changes to its new look where it stands.
    if (shown.size() == m_chips.size()) {
        bool sameSteps = true;
        for (int i = 0; i < m_chips.size(); ++i) {
            sameSteps = sameSteps && before.value(i).title == m_chips[i].title;
        }
        if (sameSteps) {
            for (int i = 0; i < m_chips.size(); ++i) {
                shown[i]->setChip(m_chips[i]);
            }
            return;
        }
    }
    while (QLayoutItem* item = m_strip->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const Chip& chip : std::as_const(m_chips)) {
        m_strip->addWidget(new StepListChip(chip), 0, Qt::AlignVCenter);
    }
    m_strip->addStretch(1);
}

double OnboardingProgress::chipChange(int index) const
{
    int seen = 0;
    for (int i = 0; i < m_strip->count(); ++i) {
        if (auto* chip = dynamic_cast<StepListChip*>(m_strip->itemAt(i)->widget())) {
            if (seen++ == index) {
                return chip->blend();
            }
        }
    }
    return -1;
}
