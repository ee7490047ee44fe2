#include "widgets/onboarding/onboarding_progress_strip.h"

#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {

// The 6 px track and its gradient fill.
class ProgressStripBar final : public QWidget {
public:
    explicit ProgressStripBar(const double* fraction)
        : m_fraction(fraction)
    {
        setFixedHeight(ZoomScope::pxi(this, 6));
        setObjectName(QStringLiteral("onboarding-progress-bar"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track(rect());
        const double radius = track.height() / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::bdrLight(this));
        painter.drawRoundedRect(track, radius, radius);
        const double width = track.width() * std::clamp(*m_fraction, 0.0, 1.0);
        if (width <= 0) {
            return;
        }
        QLinearGradient gradient(0, 0, width, 0);
        const KeldTokens& tokens = AppTheme::tokens(this);
        gradient.setColorAt(0, tokens.accent);
        gradient.setColorAt(1, tokens.accentDeep);
        painter.setBrush(gradient);
        painter.drawRoundedRect(QRectF(0, 0, width, track.height()), radius, radius);
    }

private:
    const double* m_fraction;
};

} // namespace

OnboardingProgressStrip::OnboardingProgressStrip(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("onboarding-progress-strip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ZoomScope::pxi(this, 24), ZoomScope::pxi(this, 8),
                               ZoomScope::pxi(this, 24), ZoomScope::pxi(this, 12));
    column->setSpacing(0);
    m_greeting = new StyledTextLabel(QString(), AppTheme::bodyLarge.withWeight(600),
                                     [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    m_greeting->setWordWrap(true);
    column->addWidget(m_greeting);
    m_note = new StyledTextLabel(QString(), AppTheme::bodyMedium,
                                 [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_note->setWordWrap(true);
    column->addWidget(m_note);
    column->addWidget(new ScaledGap(10));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new StyledTextLabel(QStringLiteral("Setup progress"), AppTheme::labelMedium,
                                       [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    row->addStretch(1);
    m_count = new StyledTextLabel(QString(), AppTheme::labelMedium.withWeight(600),
                                  [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    m_count->setObjectName(QStringLiteral("onboarding-progress-count"));
    row->addWidget(m_count);
    column->addLayout(row);
    column->addWidget(new ScaledGap(6));
    m_bar = new ProgressStripBar(&m_shownFraction);
    column->addWidget(m_bar);

    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shownFraction = value.toDouble();
        m_bar->update();
    });

    refresh();
}

void OnboardingProgressStrip::setProgress(const WalkerProgress& progress)
{
    m_params.progress = progress;
    refresh();
}

WalkerProgress OnboardingProgressStrip::counts() const
{
    return m_params.progress.value_or(WalkerProgress{});
}

double OnboardingProgressStrip::fraction() const
{
    const WalkerProgress progress = counts();
    if (progress.total <= 0) {
        return 0;
    }
    return std::clamp(static_cast<double>(progress.completed) / static_cast<double>(progress.total),
                      0.0, 1.0);
}

QString OnboardingProgressStrip::greeting() const
{
    const QString name = m_params.userName.trimmed();
    if (name.isEmpty()) {
        return QStringLiteral("Let's get you set up quickly.");
    }
    return QStringLiteral("Hi, ") + name + QStringLiteral(". Let's get you set up quickly.");
}

void OnboardingProgressStrip::setNote(const QString& note)
{
    if (note == m_params.note) {
        return;
    }
    m_params.note = note;
    refresh();
}

void OnboardingProgressStrip::refresh()
{
    const WalkerProgress progress = counts();
    if (!isReady() || progress.total <= 0) {
        setVisible(false);
        return;
    }
    m_greeting->setText(greeting());
    const QString note = m_params.note.trimmed();
    m_note->setText(note.isEmpty() ? QString() : QStringLiteral("And btw, ") + note);
    m_note->setVisible(!note.isEmpty());
    m_count->setText(QString::number(progress.completed) + QStringLiteral(" of ") +
                     QString::number(progress.total));
    m_count->setAccessibleName(m_count->text());
    Motion::run(m_animation, m_shownFraction, fraction(), kFillMs, QEasingCurve::OutCubic);
    setVisible(true);
}
