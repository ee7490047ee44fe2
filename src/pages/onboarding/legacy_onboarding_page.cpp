#include "pages/onboarding/legacy_onboarding_page.h"

#include "models/onboarding_config.h"
#include "state/onboarding_provider.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/common/context_utils.h"
#include "widgets/onboarding/legacy/onboarding_progress.h"
#include "widgets/onboarding/legacy/onboarding_step_card.h"
#include "widgets/onboarding/legacy/step_list_tint_box.h"
#include "widgets/onboarding/onboarding_layout.h"
#include "widgets/onboarding/onboarding_skeleton.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;
using namespace StepListPalette;

namespace {

const QString kIntroStep = u"introduction"_s;

StepListTintBox::ColorSource stepListColor(QColor color)
{
    return [color](const QWidget*) { return color; };
}

// A glyph on a round tint, a heading and lines under it, centred.
QWidget* stepListNotice(const AppIcon& icon, QRgb tone, const QString& heading, const QString& line)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, ZoomScope::pxi(box, 32), 0, ZoomScope::pxi(box, 32));
    column->setSpacing(ZoomScope::pxi(box, 12));
    auto* disc = new StepListTintBox(
        stepListColor(AppTheme::withOpacity(QColor::fromRgb(tone), 0.1)), {}, 32, 0);
    disc->setFixedSize(ZoomScope::pxi(box, 64), ZoomScope::pxi(box, 64));
    auto* discLayout = new QHBoxLayout(disc);
    discLayout->setContentsMargins(0, 0, 0, 0);
    discLayout->addWidget(new LineIconView(icon, 32, stepListColor(QColor::fromRgb(tone))), 0,
                          Qt::AlignCenter);
    column->addWidget(disc, 0, Qt::AlignHCenter);
    auto* title = new StyledTextLabel(heading, AppTheme::headlineSmall, LabelStyles::primary);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    if (!line.isEmpty()) {
        auto* text = new StyledTextLabel(line, AppTheme::bodyMedium, LabelStyles::muted);
        text->setAlignment(Qt::AlignHCenter);
        text->setWordWrap(true);
        column->addWidget(text);
    }
    return box;
}

// Everything the card is built from but the busy flag and the submit condition, which change in
// place.
QString stepListCardKey(const OnboardingStep& step, const StepStatus& status,
                        const std::optional<QString>& initialInput)
{
    QString key = QString::fromStdString(step.toJson().dump()) +
                  QString::fromStdString(status.toJson().dump());
    for (const SubstepStatus& substep : status.substeps) {
        key += substep.id + OnboardingEnums::toJson(substep.status) +
               substep.title.value_or(QString()) + substep.error.value_or(QString());
    }
    return key + u"|input-"_s + step.id + u"-"_s + initialInput.value_or(QString());
}

} // namespace

OnboardingPage::OnboardingPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
{
    Q_ASSERT(m_controller);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_options = ScreenFrame::actionButton({.icon = AppIcons::moreHorizontal,
                                           .tooltip = u"Onboarding options"_s,
                                           .accessibleName = u"Onboarding options"_s,
                                           .onPressed = [this] { openOptions(); }},
                                          this, nullptr);
    PageTopBar::Params bar;
    bar.actions = {m_options};
    layout->addWidget(new PageTopBar(bar));

    PageStates::Builders builders;
    builders.loading = [] {
        auto* box = new QWidget;
        auto* stack = new QVBoxLayout(box);
        stack->setContentsMargins(0, ZoomScope::pxi(box, 20), 0, 0);
        stack->setSpacing(ZoomScope::pxi(box, 8));
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        auto* spinner = new IndeterminateSpinner(14, 2);
        spinner->setColor(QColor::fromRgb(kAccent));
        row->addWidget(spinner);
        row->addWidget(new StyledTextLabel(u"Loading onboarding…"_s, AppTheme::labelMedium,
                                           LabelStyles::muted));
        row->addStretch(1);
        stack->addLayout(row);
        stack->addWidget(onboardingSkeleton(), 1);
        return box;
    };
    builders.error = [](const QString& message, std::function<void()> retry) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->addStretch(1);
        column->addWidget(
            stepListNotice(AppIcons::close, kFailure, u"Something went wrong"_s, message));
        auto* again = new PrimaryButton(u"Try Again"_s, std::move(retry));
        again->setAppIcon(AppIcons::refreshCw);
        again->setAccessibleName(u"Try Again"_s);
        column->addWidget(again, 0, Qt::AlignHCenter);
        column->addStretch(1);
        return box;
    };
    builders.content = [this] { return buildContent(); };
    m_states = new PageStates(std::move(builders));
    layout->addWidget(m_states, 1);
    m_phases = phasesOf(m_controller.get());
    m_phases.retry = [controller = QPointer<LegacyOnboardingController>(m_controller.get())] {
        if (controller) {
            AsyncErrors::detach(controller->initialize());
        }
    };
    // A change while the steps show updates them in place (the step being typed in stays).
    m_phases.contentShown = [this] { refreshContent(); };

    connect(m_controller.get(), &LegacyOnboardingController::changed, this,
            &OnboardingPage::refresh);
    connect(m_controller.get(), &LegacyOnboardingController::failureToast, this,
            [this](const QString& text) {
                ContextUtils::safeShowSnackBar(this, text, ToastVariant::error);
            });
    connect(m_controller.get(), &LegacyOnboardingController::navigateTo, this,
            [this](const QString& location) {
                // Just after the current frame, and only while the page is still shown.
                QTimer::singleShot(
                    0, this, [this, location] { ContextUtils::safeNavigate(this, location); });
            });
    refresh();
    AsyncErrors::detach(m_controller->initialize());
}

OnboardingPage::~OnboardingPage() = default;

OnboardingProgress* OnboardingPage::progress() const
{
    return m_progress.data();
}

OnboardingStepCard* OnboardingPage::card() const
{
    return m_card.data();
}

ElegantTextField* OnboardingPage::linkedinField() const
{
    return m_linkedin.data();
}

TextActionButton* OnboardingPage::platformChip(const QString& platform) const
{
    return platform == u"linkedin"_s ? m_linkedinChip.data() : m_twitterChip.data();
}

void OnboardingPage::refresh()
{
    applyPhase(m_states, m_phases);
}

QWidget* OnboardingPage::buildContent()
{
    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_progress = nullptr;
    m_card = nullptr;
    m_allComplete = nullptr;
    m_cardKey.clear();
    auto* stepArea = new QWidget;
    m_stepArea = new QVBoxLayout(stepArea);
    m_stepArea->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(stepArea);
    m_column->addStretch(1);
    refreshContent();
    return OnboardingLayout::scrollColumn(content, 1280, 20, 20);
}

void OnboardingPage::refreshContent()
{
    if (!m_column) {
        return;
    }
    const OnboardingProvider& provider = m_controller->provider();
    if (provider.config() && provider.status()) {
        OnboardingProgress::Data data{m_controller->steps(), *provider.status(),
                                      provider.progress(), provider.status()->currentStepId};
        if (m_progress) {
            m_progress->setData(std::move(data));
        } else {
            m_progress = new OnboardingProgress(std::move(data));
            m_column->insertWidget(0, m_progress);
            m_column->insertSpacing(1, ZoomScope::pxi(this, 24));
        }
    }
    refreshStepArea();
}

void OnboardingPage::refreshStepArea()
{
    const OnboardingProvider& provider = m_controller->provider();
    const std::optional<OnboardingStep> step = m_controller->stepToShow();
    const bool allDone = m_controller->allStepsFinished();
    const std::optional<QString> initial =
        step && step->id == kIntroStep ? provider.introPrefill() : std::nullopt;
    const QString key = step ? stepListCardKey(*step, provider.getStepStatus(step->id), initial)
                             : (allDone ? u"all-complete"_s : QString());
    if (key == m_cardKey && (m_card || m_allComplete || key.isEmpty())) {
        if (m_card && step) {
            m_card->setSubmitting(provider.isBusy());
            m_card->setCanSubmit(m_controller->canSubmit(step->id));
        }
        refreshPlatformPicker();
        return;
    }
    m_cardKey = key;
    while (QLayoutItem* item = m_stepArea->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_card = nullptr;
    m_allComplete = nullptr;
    m_picker = nullptr;
    if (allDone) {
        m_allComplete = stepListNotice(AppIcons::check, kSuccess, u"All steps complete!"_s,
                                       u"Taking you to your dashboard..."_s);
        m_stepArea->addWidget(m_allComplete);
        return;
    }
    if (!step) {
        return;
    }
    const StepStatus status = provider.getStepStatus(step->id);
    QPointer<LegacyOnboardingController> controller(m_controller.get());
    const QString id = step->id;
    OnboardingStepCard::Params params;
    params.step = *step;
    params.status = status;
    params.isSubmitting = provider.isBusy();
    if (step->requiresUserInput) {
        params.onSubmit = [controller, id](const QString& text) {
            if (controller) {
                AsyncErrors::detach(controller->submit(id, text));
            }
        };
    }
    if (step->canSkip) {
        params.onSkip = [controller, id] {
            if (controller) {
                AsyncErrors::detach(controller->skip(id));
            }
        };
    }
    if (status.status == OnboardingStepState::failed) {
        params.onRetry = [controller, id] {
            if (controller) {
                AsyncErrors::detach(controller->retry(id));
            }
        };
    }
    if (id == kIntroStep) {
        params.extraContent = buildPlatformPicker();
        params.initialInput = initial;
    }
    params.canSubmit = m_controller->canSubmit(id);
    m_card = new OnboardingStepCard(std::move(params));
    m_stepArea->addWidget(m_card);
}

QWidget* OnboardingPage::buildPlatformPicker()
{
    auto* picker = new QWidget;
    m_picker = picker;
    m_pickerLayout = new QVBoxLayout(picker);
    m_pickerLayout->setContentsMargins(0, ZoomScope::pxi(picker, 12), 0, 0);
    m_pickerLayout->setSpacing(ZoomScope::pxi(picker, 8));
    m_pickerLayout->addWidget(new StyledTextLabel(u"Which platforms should we analyze?"_s,
                                                  AppTheme::labelLarge, LabelStyles::primary));
    m_chips = nullptr;
    m_linkedinBlock = nullptr;
    refreshPlatformPicker();
    return picker;
}

void OnboardingPage::refreshPlatformPicker()
{
    if (!m_picker || !m_pickerLayout) {
        return;
    }
    const OnboardingProvider& provider = m_controller->provider();
    const QStringList& platforms = provider.platforms();
    if (m_chips) {
        m_chips->hide();
        m_chips->deleteLater();
    }
    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(chips, 8, 8);
    QPointer<LegacyOnboardingController> controller(m_controller.get());
    const auto chip = [&](const QString& platform, const QString& label, const QString& asset) {
        const bool selected = platforms.contains(platform);
        // Picked: filled with the accent, a check mark and white content.
        const StepListTintBox::ColorSource content =
            selected ? StepListTintBox::ColorSource(
                           [](const QWidget* w) { return AppTheme::tokens(w).onMedia; })
                     : [](const QWidget* w) { return AppTheme::tokens(w).txtPrimary; };
        auto* face = new StepListTintBox(
            selected ? stepListColor(QColor::fromRgb(kAccent))
                     : [](const QWidget* w) { return AppTheme::tokens(w).bgSecondary; },
            selected ? stepListColor(QColor::fromRgb(kAccent))
                     : [](const QWidget* w) { return AppTheme::tokens(w).borderLight; },
            8, 1);
        auto* row = new QHBoxLayout(face);
        row->setContentsMargins(ZoomScope::pxi(face, 12), ZoomScope::pxi(face, 8),
                                ZoomScope::pxi(face, 14), ZoomScope::pxi(face, 8));
        row->setSpacing(ZoomScope::pxi(face, 8));
        if (selected) {
            row->addWidget(new LineIconView(AppIcons::check, 16, content));
        }
        row->addWidget(new AssetIconView(asset, 18, content));
        row->addWidget(new StyledTextLabel(label, AppTheme::labelMedium, content));
        auto* button = new TextActionButton(face, [controller, platform] {
            if (controller) {
                controller->togglePlatform(platform);
            }
        });
        button->setPadding(QMarginsF(0, 0, 0, 0));
        button->setAccessibleName(label);
        button->setAccessibleDescription(selected ? u"Selected"_s : u"Not selected"_s);
        wrap->addWidget(button);
        return button;
    };
    m_twitterChip = chip(u"twitter"_s, u"Twitter / X"_s, u"assets/icons/x.svg"_s);
    m_linkedinChip = chip(u"linkedin"_s, u"LinkedIn"_s, u"assets/icons/linkedin.svg"_s);
    m_chips = chips;
    m_pickerLayout->insertWidget(1, chips);

    const bool linkedin = platforms.contains(u"linkedin"_s);
    if (linkedin && !m_linkedinBlock) {
        auto* block = new QWidget;
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(ZoomScope::pxi(block, 6));
        m_linkedin = new ElegantTextField;
        m_linkedin->setHintText(u"LinkedIn username (e.g. jane-doe)"_s);
        m_linkedin->setAccessibleName(u"LinkedIn username"_s);
        m_linkedin->setPrefix(
            new AssetIconView(u"assets/icons/linkedin.svg"_s, 18,
                              [](const QWidget* w) { return AppTheme::tokens(w).txtSecondary; }));
        m_linkedin->setText(provider.linkedinUsername().value_or(QString()));
        connect(m_linkedin, &ElegantTextField::textEdited, this, [controller](const QString& text) {
            if (controller) {
                controller->setLinkedinUsername(text);
            }
        });
        column->addWidget(m_linkedin);
        column->addWidget(
            new StyledTextLabel(u"Enter your LinkedIn username so we can analyze your profile"_s,
                                AppTheme::labelSmall, LabelStyles::tertiary));
        m_linkedinBlock = block;
        m_pickerLayout->addWidget(block);
    } else if (!linkedin && m_linkedinBlock) {
        m_linkedinBlock->hide();
        m_linkedinBlock->deleteLater();
        m_linkedinBlock = nullptr;
        m_linkedin = nullptr;
    }
}

void OnboardingPage::openOptions()
{
    QList<ElegantPopupItem> items;
    ElegantPopupItem later;
    later.value = u"skip_now"_s;
    later.label = u"Skip for now"_s;
    later.icon = AppIcons::clock;
    items.append(later);
    ElegantPopupItem never;
    never.value = u"dont_show"_s;
    never.label = u"Don't show again"_s;
    never.icon = AppIcons::eyeOff;
    items.append(never);
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    (void)showElegantPopup(
        m_options, items, this, [this](const QVariant& value) { chooseOption(value.toString()); },
        options);
}

void OnboardingPage::chooseOption(const QString& value)
{
    if (value == u"skip_now"_s) {
        m_controller->skipForNow();
    } else if (value == u"dont_show"_s) {
        AsyncErrors::detach(m_controller->dontShowAgain());
    }
}
