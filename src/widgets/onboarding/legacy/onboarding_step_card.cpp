#include "widgets/onboarding/legacy/onboarding_step_card.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/provider_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "widgets/onboarding/legacy/onboarding_step_status.h"
#include "widgets/onboarding/legacy/step_list_tint_box.h"
#include "widgets/onboarding/onboarding_input_field.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <array>
#include <utility>

using namespace StepListPalette;

namespace {

using Source = StepListTintBox::ColorSource;

const QString kIntroductionId = QStringLiteral("introduction");

Source solid(QColor color)
{
    return [color](const QWidget*) { return color; };
}

struct GlyphKey {
    const char* key;
    AppIcon icon;
};

const std::array<GlyphKey, 15> kGlyphKeys{{
    {"person", AppIcons::user},
    {"introduction", AppIcons::user},
    {"search", AppIcons::search},
    {"research", AppIcons::search},
    {"article", AppIcons::fileText},
    {"narrative", AppIcons::fileText},
    {"rss_feed", AppIcons::newspaper},
    {"news_feeds", AppIcons::newspaper},
    {"calendar", AppIcons::calendar},
    {"calendar_today", AppIcons::calendar},
    {"chat", AppIcons::messageCircle},
    {"settings", AppIcons::settings},
    {"check", AppIcons::check},
    {"done", AppIcons::check},
    {"", AppIcons::circleDot},
}};

Source substepTint(OnboardingStepState state)
{
    switch (state) {
    case OnboardingStepState::pending:
        break;
    case OnboardingStepState::inProgress:
        return solid(QColor::fromRgb(kAccent));
    case OnboardingStepState::completed:
        return solid(QColor::fromRgb(kSuccess));
    case OnboardingStepState::failed:
        return solid(QColor::fromRgb(kFailure));
    case OnboardingStepState::skipped:
        return solid(QColor::fromRgb(kWarning));
    }
    return [](const QWidget* w) { return AppTheme::tokens(w).txtTertiary; };
}

// The small state mark of a sub-step, in its tint.
QWidget* substepGlyph(OnboardingStepState state, const Source& color)
{
    switch (state) {
    case OnboardingStepState::pending: {
        auto* dot = new StepListTintBox(
            [color](const QWidget* w) { return AppTheme::withOpacity(color(w), 0.4); }, {}, 4, 0);
        dot->setFixedSize(ZoomScope::pxi(dot, 8), ZoomScope::pxi(dot, 8));
        auto* holder = new QWidget;
        holder->setFixedSize(ZoomScope::pxi(holder, 14), ZoomScope::pxi(holder, 14));
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, ZoomScope::pxi(holder, 3), 0, 0);
        layout->addWidget(dot, 0, Qt::AlignHCenter | Qt::AlignTop);
        return holder;
    }
    case OnboardingStepState::inProgress: {
        auto* spinner = new IndeterminateSpinner(12, 1.6);
        spinner->setColorSource(color);
        return spinner;
    }
    case OnboardingStepState::completed:
        return new LineIconView(AppIcons::check, 14, color);
    case OnboardingStepState::failed:
        return new LineIconView(AppIcons::close, 14, color);
    case OnboardingStepState::skipped:
        break;
    }
    return new LineIconView(AppIcons::chevronRight, 14, color);
}

QWidget* substepListOf(const QList<SubstepStatus>& substeps)
{
    auto* box = new StepListTintBox(
        [](const QWidget* w) { return AppTheme::tokens(w).bgSecondary; }, {}, 6, 0);
    box->setAccessibleName(QStringLiteral("Sub-steps"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(ZoomScope::pxi(box, 12), ZoomScope::pxi(box, 8),
                               ZoomScope::pxi(box, 12), ZoomScope::pxi(box, 8));
    column->setSpacing(ZoomScope::pxi(box, 6));
    for (const SubstepStatus& substep : substeps) {
        auto* row = new QHBoxLayout;
        row->setSpacing(ZoomScope::pxi(box, 8));
        const Source tint = substepTint(substep.status);
        auto* glyph = substepGlyph(substep.status, tint);
        auto* glyphHolder = new QWidget;
        auto* glyphLayout = new QVBoxLayout(glyphHolder);
        glyphLayout->setContentsMargins(0, ZoomScope::pxi(box, 4), 0, 0);
        glyphLayout->addWidget(glyph, 0, Qt::AlignTop);
        row->addWidget(glyphHolder, 0, Qt::AlignTop);
        auto* text = new QVBoxLayout;
        text->setSpacing(ZoomScope::pxi(box, 2));
        text->addWidget(new StyledTextLabel(OnboardingStepCard::substepTitle(substep),
                                            TextStyles::stepTitle, LabelStyles::primary));
        if (substep.status == OnboardingStepState::failed && substep.error &&
            !substep.error->isEmpty()) {
            auto* error = new StyledTextLabel(*substep.error, TextStyles::caption,
                                              solid(QColor::fromRgb(kFailure)));
            error->setMaxLines(2);
            text->addWidget(error);
        }
        row->addLayout(text, 1);
        column->addLayout(row);
    }
    return box;
}

QWidget* pendingNotice()
{
    auto* box =
        new StepListTintBox(solid(tint(kInfoTint, 0x0A)), solid(tint(kInfoTint, 0x1F)), 8, 0.5);
    auto* row = new QHBoxLayout(box);
    const int pad = ZoomScope::pxi(box, 16);
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(ZoomScope::pxi(box, 12));
    row->addWidget(new LineIconView(AppIcons::clock, 20, solid(QColor::fromRgb(kInfo))));
    auto* label = new StyledTextLabel(QStringLiteral("This step will start automatically"),
                                      AppTheme::labelMedium, solid(QColor::fromRgb(kInfo)));
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return box;
}

} // namespace

OnboardingStepCard::Glyph OnboardingStepCard::glyphFor(const std::optional<QString>& icon)
{
    const std::optional<QString> key =
        icon ? std::optional<QString>(icon->toLower()) : std::nullopt;
    if (key && !key->isEmpty()) {
        if (std::optional<QString> asset = providerIconAsset(key)) {
            return {std::move(asset), AppIcons::circleDot};
        }
        for (const GlyphKey& entry : kGlyphKeys) {
            if (*key == QLatin1String(entry.key)) {
                return {std::nullopt, entry.icon};
            }
        }
    }
    return {std::nullopt, AppIcons::circleDot};
}

QString OnboardingStepCard::substepTitle(const SubstepStatus& substep)
{
    if (substep.title && !substep.title->isEmpty()) {
        return *substep.title;
    }
    QStringList words = substep.id.split(QLatin1Char('_'));
    for (QString& word : words) {
        if (!word.isEmpty()) {
            word[0] = word.at(0).toUpper();
        }
    }
    return words.join(QLatin1Char(' '));
}

OnboardingStepCard::OnboardingStepCard(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    const OnboardingStep& step = m_params.step;
    const StepStatus& status = m_params.status;
    const OnboardingStepState state = status.status;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new CleanContainer;
    card->setPadding(QMarginsF(20, 20, 20, 20));
    card->setFixedLogicalWidth(CleanContainer::kFill);
    outer->addWidget(card);
    auto* body = new QWidget;
    card->setChild(body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header.
    Source glyphColor = solid(QColor::fromRgb(kAccent));
    Source tileColor = solid(AppTheme::withOpacity(QColor::fromRgb(kAccent), 0.10));
    if (state == OnboardingStepState::completed || state == OnboardingStepState::skipped) {
        glyphColor = solid(QColor::fromRgb(kSuccess));
        tileColor = solid(tint(kSuccessTint, 0x0A));
    } else if (state == OnboardingStepState::failed) {
        glyphColor = solid(QColor::fromRgb(kFailure));
        tileColor = solid(tint(kFailure, 0x0A));
    }
    auto* header = new QHBoxLayout;
    header->setSpacing(ZoomScope::pxi(this, 12));
    auto* tile = new StepListTintBox(tileColor, {}, 8, 0);
    tile->setFixedSize(ZoomScope::pxi(this, 48), ZoomScope::pxi(this, 48));
    auto* tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    const Glyph glyph = glyphFor(step.icon);
    if (glyph.asset) {
        tileLayout->addWidget(new AssetIconView(*glyph.asset, 24, glyphColor), 0, Qt::AlignCenter);
    } else {
        tileLayout->addWidget(new LineIconView(glyph.icon, 24, glyphColor), 0, Qt::AlignCenter);
    }
    header->addWidget(tile);
    auto* title = new StyledTextLabel(step.title, AppTheme::headlineSmall, LabelStyles::primary);
    title->setWordWrap(true);
    header->addWidget(title, 1);
    if (step.canSkip && state == OnboardingStepState::pending) {
        auto* skipContent = new QWidget;
        auto* skipRow = new QHBoxLayout(skipContent);
        skipRow->setContentsMargins(0, 0, 0, 0);
        skipRow->setSpacing(ZoomScope::pxi(this, 4));
        const Source secondary = [](const QWidget* w) { return AppTheme::tokens(w).txtSecondary; };
        skipRow->addWidget(
            new StyledTextLabel(QStringLiteral("Skip"), AppTheme::labelMedium, secondary));
        skipRow->addWidget(new LineIconView(AppIcons::chevronRight, 18, secondary));
        m_headerSkip = new TextActionButton(skipContent, m_params.onSkip);
        m_headerSkip->setAccessibleName(QStringLiteral("Skip"));
        m_headerSkip->setPadding(QMarginsF(12, 8, 12, 8));
        header->addWidget(m_headerSkip, 0, Qt::AlignVCenter);
    }
    column->addLayout(header);
    if (step.description && !step.description->isEmpty()) {
        column->addSpacing(ZoomScope::pxi(this, 12));
        auto* description =
            new StyledTextLabel(*step.description, AppTheme::bodyMedium, LabelStyles::muted);
        description->setWordWrap(true);
        column->addWidget(description);
    }
    column->addSpacing(ZoomScope::pxi(this, 20));

    // Content.
    const bool wantsInput = step.requiresUserInput && (state == OnboardingStepState::pending ||
                                                       state == OnboardingStepState::inProgress);
    if (wantsInput) {
        m_content = Content::input;
        const bool intro = step.id == kIntroductionId;
        OnboardingInputField::Params input;
        input.label =
            intro ? QStringLiteral("Tell us about yourself") : QStringLiteral("Your input");
        input.hint =
            intro ? QStringLiteral(
                        "Share your background, interests, and what you'd like to achieve...")
                  : QStringLiteral("Enter your response...");
        if (intro) {
            input.caption = QStringLiteral("This helps us personalize your experience");
        }
        input.maxLines = 5;
        input.busy = m_params.isSubmitting;
        input.submitLabel = QStringLiteral("Continue");
        input.initialText = m_params.initialInput;
        input.extraContent = m_params.extraContent;
        input.maySubmit = m_params.canSubmit;
        auto onSubmit = m_params.onSubmit;
        input.onSubmit = [onSubmit](const QString& text) {
            if (onSubmit) {
                onSubmit(text.trimmed());
            }
        };
        m_input = new OnboardingInputField(std::move(input));
        column->addWidget(m_input);
        return;
    }
    if (m_params.extraContent) {
        m_params.extraContent->deleteLater();
    }
    if (state == OnboardingStepState::pending) {
        m_content = Content::pendingNotice;
        column->addWidget(pendingNotice());
        return;
    }
    m_content = Content::statusPanel;
    switch (state) {
    case OnboardingStepState::pending:
    case OnboardingStepState::inProgress:
        m_panel = OnboardingStepStatus::processing(status.message.value_or(
            QStringLiteral("Processing ") + step.title + QStringLiteral("...")));
        break;
    case OnboardingStepState::completed:
        m_panel = OnboardingStepStatus::completed(
            status.message.value_or(step.title + QStringLiteral(" Complete!")));
        break;
    case OnboardingStepState::failed:
        m_panel = OnboardingStepStatus::failed(
            status.error.value_or(QStringLiteral("Failed to complete ") + step.title),
            m_params.onRetry, step.canSkip ? m_params.onSkip : std::function<void()>());
        break;
    case OnboardingStepState::skipped:
        m_panel = OnboardingStepStatus::skipped(
            status.message.value_or(step.title + QStringLiteral(" Skipped")));
        break;
    }
    column->addWidget(m_panel);
    if (!status.substeps.isEmpty()) {
        column->addSpacing(ZoomScope::pxi(this, 16));
        m_substeps = substepListOf(status.substeps);
        column->addWidget(m_substeps);
    }
}

void OnboardingStepCard::setSubmitting(bool submitting)
{
    m_params.isSubmitting = submitting;
    if (m_input) {
        m_input->setBusy(submitting);
    }
}

void OnboardingStepCard::setCanSubmit(bool canSubmit)
{
    m_params.canSubmit = canSubmit;
    if (m_input) {
        m_input->setMaySubmit(canSubmit);
    }
}
