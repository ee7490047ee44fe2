#include "widgets/onboarding/legacy/onboarding_progress.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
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
        QFont font = ZoomScope::font(this, TextStyle{8, 600, 0, 1});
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

QWidget* stepChip(const OnboardingProgress::Chip& chip)
{
    Source fill;
    Source border;
    Source title;
    Source indicator;
    double borderWidth = 0.5;
    if (chip.isCurrent) {
        fill = steady(AppTheme::withOpacity(QColor::fromRgb(kAccent), 0.08));
        border = steady(AppTheme::withOpacity(QColor::fromRgb(kAccent), 0.25));
        borderWidth = 1.5;
        title = indicator = steady(QColor::fromRgb(kAccent));
    } else if (chip.isCompleted) {
        fill = steady(tint(kSuccessTint, 0x0A));
        border = steady(tint(kSuccessTint, 0x1F));
        title = indicator = steady(QColor::fromRgb(kSuccess));
    } else if (chip.isFailed) {
        fill = steady(tint(kFailure, 0x0A));
        border = steady(tint(kFailure, 0x1F));
        title = indicator = steady(QColor::fromRgb(kFailure));
    } else {
        fill = [](const QWidget* w) { return AppTheme::tokens(w).bgSecondary; };
        border = steady(QColor::fromRgba(kChipHairline));
        title = [](const QWidget* w) { return AppTheme::tokens(w).txtSecondary; };
        indicator = [](const QWidget* w) { return AppTheme::tokens(w).txtTertiary; };
    }
    auto* box = new StepListTintBox(fill, border, 8, borderWidth);
    box->setAccessibleName(QStringLiteral("Step ") + QString::number(chip.number) +
                           QStringLiteral(": ") + chip.title);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(ZoomScope::pxi(box, 12), ZoomScope::pxi(box, 8),
                            ZoomScope::pxi(box, 12), ZoomScope::pxi(box, 8));
    row->setSpacing(ZoomScope::pxi(box, 6));
    row->addWidget(chipIndicator(chip, indicator), 0, Qt::AlignVCenter);
    const bool strong = chip.isCurrent || chip.isCompleted;
    auto* label = new StyledTextLabel(chip.title, TextStyle{12, strong ? 500 : 400, 0, 1.3}, title);
    row->addWidget(label, 0, Qt::AlignVCenter);
    return box;
}

} // namespace

OnboardingProgress::OnboardingProgress(Data data, QWidget* parent)
    : QWidget(parent)
    , m_data(std::move(data))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = new QHBoxLayout;
    heading->addWidget(new StyledTextLabel(QStringLiteral("Setup Progress"),
                                           TextStyle{14, 500, 0, 1.4}, LabelStyles::primary),
                       1);
    m_percent = new StyledTextLabel(percentText(m_data.progress), TextStyle{14, 600, 0, 1.4},
                                    steady(QColor::fromRgb(kAccent)));
    heading->addWidget(m_percent);
    column->addLayout(heading);
    column->addSpacing(ZoomScope::pxi(this, 8));
    m_bar = new StepListProgressBar;
    m_bar->setFraction(m_data.progress, false);
    column->addWidget(m_bar);
    column->addSpacing(ZoomScope::pxi(this, 16));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFixedHeight(ZoomScope::pxi(this, 36));
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* strip = new QWidget;
    m_strip = new QHBoxLayout(strip);
    m_strip->setContentsMargins(0, 0, 0, 0);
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
    while (QLayoutItem* item = m_strip->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QList<Chip> before = m_chips;
    m_chips = chipsFor(m_data);
    for (int i = 0; i < m_chips.size(); ++i) {
        QWidget* box = stepChip(m_chips[i]);
        m_strip->addWidget(box);
        // A chip whose state changed comes in over 150 ms in its new look.
        if (i < before.size() && !sameLook(before[i], m_chips[i])) {
            Motion::fadeIn(box, kChipChangeMs, QEasingCurve::InOutQuad);
        }
    }
    m_strip->addStretch(1);
}
