#include "widgets/onboarding/legacy/onboarding_step_status.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/onboarding/legacy/step_list_tint_box.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace StepListPalette;

namespace {

using Source = StepListTintBox::ColorSource;

Source fixed(QColor color)
{
    return [color](const QWidget*) { return color; };
}

// A 24-pixel disc in `fill` holding a white glyph.
QWidget* stateDisc(const AppIcon& icon, Source fill)
{
    auto* disc = new StepListTintBox(std::move(fill), {}, 12, 0);
    disc->setFixedSize(ZoomScope::pxi(disc, 24), ZoomScope::pxi(disc, 24));
    auto* layout = new QHBoxLayout(disc);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new LineIconView(icon, 14, [](const QWidget* w) { return AppTheme::tokens(w).onMedia; }), 0,
        Qt::AlignCenter);
    return disc;
}

struct StatusLook {
    Source message;
    Source fill;
    Source border;
};

StatusLook lookOf(OnboardingStepStatus::Type type)
{
    using T = OnboardingStepStatus::Type;
    switch (type) {
    case T::processing:
        return {fixed(QColor::fromRgb(kInfo)), fixed(tint(kInfoTint, 0x0A)),
                fixed(tint(kInfoTint, 0x1F))};
    case T::completed:
        return {fixed(QColor::fromRgb(kSuccess)), fixed(tint(kSuccessTint, 0x0A)),
                fixed(tint(kSuccessTint, 0x1F))};
    case T::failed:
        return {fixed(QColor::fromRgb(kFailure)), fixed(tint(kFailure, 0x0A)),
                fixed(tint(kFailure, 0x1F))};
    case T::skipped:
        break;
    }
    return {[](const QWidget* w) { return AppTheme::tokens(w).txtSecondary; },
            [](const QWidget* w) { return AppTheme::tokens(w).bgSecondary; },
            [](const QWidget* w) { return AppTheme::tokens(w).borderNeutral; }};
}

QWidget* stateIcon(OnboardingStepStatus::Type type)
{
    using T = OnboardingStepStatus::Type;
    switch (type) {
    case T::processing: {
        auto* spinner = new IndeterminateSpinner(24, 2.5);
        spinner->setColor(AppTheme::withOpacity(QColor::fromRgb(kAccent), 0.8));
        return spinner;
    }
    case T::completed:
        return stateDisc(AppIcons::check, fixed(QColor::fromRgb(kSuccess)));
    case T::failed:
        return stateDisc(AppIcons::close, fixed(QColor::fromRgb(kFailure)));
    case T::skipped:
        break;
    }
    return stateDisc(AppIcons::chevronRight,
                     [](const QWidget* w) { return AppTheme::tokens(w).txtTertiary; });
}

} // namespace

OnboardingStepStatus* OnboardingStepStatus::processing(const QString& message)
{
    return new OnboardingStepStatus(Type::processing, message, {}, {});
}

OnboardingStepStatus* OnboardingStepStatus::completed(const QString& message)
{
    return new OnboardingStepStatus(Type::completed, message, {}, {});
}

OnboardingStepStatus* OnboardingStepStatus::skipped(const QString& message)
{
    return new OnboardingStepStatus(Type::skipped, message, {}, {});
}

OnboardingStepStatus* OnboardingStepStatus::failed(const QString& message,
                                                   std::function<void()> onRetry,
                                                   std::function<void()> onSkip)
{
    return new OnboardingStepStatus(Type::failed, message, std::move(onRetry), std::move(onSkip));
}

OnboardingStepStatus::OnboardingStepStatus(Type type, const QString& message,
                                           std::function<void()> onRetry,
                                           std::function<void()> onSkip)
    : m_type(type)
{
    const StatusLook look = lookOf(type);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new StepListTintBox(look.fill, look.border, 8, 0.5);
    outer->addWidget(box);
    auto* column = new QVBoxLayout(box);
    const int pad = ZoomScope::pxi(this, 16);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(ZoomScope::pxi(this, 16));
    auto* row = new QHBoxLayout;
    row->setSpacing(ZoomScope::pxi(this, 12));
    row->addWidget(stateIcon(type), 0, Qt::AlignTop);
    m_message = new StyledTextLabel(message, AppTheme::bodyMedium, look.message);
    m_message->setWordWrap(true);
    row->addWidget(m_message, 1);
    column->addLayout(row);
    if (type != Type::failed || (!onRetry && !onSkip)) {
        return;
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(ZoomScope::pxi(this, 12));
    if (onRetry) {
        m_retry = new PrimaryButton(QStringLiteral("Retry"), std::move(onRetry));
        m_retry->setAppIcon(AppIcons::refreshCw);
        m_retry->setAccessibleName(QStringLiteral("Retry"));
        m_retry->setWidth(PrimaryButton::kFill);
        buttons->addWidget(m_retry, 1);
    }
    if (onSkip) {
        m_skip = new PrimaryButton(ButtonStyles::quiet, QStringLiteral("Skip"), std::move(onSkip));
        m_skip->setAppIcon(AppIcons::chevronRight);
        m_skip->setAccessibleName(QStringLiteral("Skip"));
        m_skip->setRadius(CornerRadii::all(6));
        m_skip->setWidth(PrimaryButton::kFill);
        buttons->addWidget(m_skip, 1);
    }
    column->addLayout(buttons);
}

QString OnboardingStepStatus::message() const
{
    return m_message->text();
}
