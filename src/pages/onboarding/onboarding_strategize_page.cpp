#include "pages/onboarding/onboarding_strategize_page.h"

#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "services/rest/onboarding/onboarding_strategize_api.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "state/chat/chat_controller.h"
#include "state/onboarding/goal_session_controller.h"
#include "state/onboarding/walker_progress_read.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "widgets/common/context_utils.h"
#include "widgets/onboarding/onboarding_progress_strip.h"
#include "widgets/onboarding/onboarding_skeleton.h"
#include "widgets/onboarding/research_step_widgets.h"
#include "widgets/onboarding/strategize/embedded_setup_session_canvas.h"
#include "widgets/onboarding/strategize/goal_dots_row.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace StrategizePageUi {

using OnboardingPlanParts::Ink;

QWidget* column(const QList<QWidget*>& widgets, int spacing, const QString& name)
{
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget, 0, Qt::AlignHCenter);
    }
    return box;
}

TextActionButton* action(const QString& text, std::function<void()> onPressed, const QString& name)
{
    auto* button = new TextActionButton(
        text, TextStyles::actionLabel, [](const QWidget* w) { return AppTheme::tokens(w).accent; },
        std::move(onPressed));
    button->setObjectName(name);
    button->setAccessibleName(text);
    return button;
}

StyledTextLabel* centredText(const QString& text, const TextStyle& style, Ink ink,
                             const QString& name = {})
{
    auto* label = OnboardingPlanParts::text(text, style, ink);
    label->setAlignment(Qt::AlignHCenter);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    return label;
}

} // namespace StrategizePageUi

using namespace StrategizePageUi;

OnboardingStrategizePage::OnboardingStrategizePage(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("OnboardingStrategizePage"));
    Q_ASSERT(m_params.client);
    DioClient& client = *m_params.client;
    if (!m_params.controller) {
        m_params.controller = std::make_unique<StrategizeController>(
            StrategizeController::Inputs{std::make_shared<const OnboardingStrategizeApi>(&client)});
    }
    m_controller = m_params.controller.release();
    m_controller->setParent(this);
    connect(m_controller, &StrategizeController::changed, this, &OnboardingStrategizePage::render);
    connect(m_controller, &StrategizeController::loaded, this,
            &OnboardingStrategizePage::adoptGoals);
    connect(m_controller, &StrategizeController::reloaded, this,
            &OnboardingStrategizePage::adoptReloaded);
    connect(m_controller, &StrategizeController::skipFailed, this, [this] {
        // The goal stays open; the user is told rather than left wondering.
        ContextUtils::safeShowSnackBar(this, QString::fromUtf8(kSkipFailed), ToastVariant::error);
    });
    connect(m_controller, &StrategizeController::committed, this, [this] {
        if (m_params.go) {
            const auto go = m_params.go;
            go(QStringLiteral("/onboarding/walker"));
        }
    });
    OnboardingPlanParts::Frame frame = OnboardingPlanParts::frame(
        false, {}, true, m_params.theme, QStringLiteral("Let's plan how to reach your goals"),
        std::nullopt, m_params.userName);
    // The read lives with the strip.
    auto* progressRead =
        new WalkerProgressRead(std::make_shared<const OnboardingWalkerApi>(client), frame.strip);
    connect(
        progressRead, &WalkerProgressRead::progressRead, frame.strip,
        [strip = frame.strip](const WalkerProgress& progress) { strip->setProgress(progress); });
    progressRead->start();
    m_shell = frame.shell;
    m_column = frame.column;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_shell);
    loadGoals();
}

OnboardingStrategizePage::~OnboardingStrategizePage()
{
    for (GoalSessionController* controller : std::as_const(m_controllers)) {
        controller->dispose();
    }
}

bool OnboardingStrategizePage::allResolved() const
{
    return !m_goals.isEmpty() &&
           std::all_of(m_goals.begin(), m_goals.end(),
                       [](const StrategizeGoalEntry& g) { return g.isResolved(); });
}

int OnboardingStrategizePage::resolvedCount() const
{
    return int(std::count_if(m_goals.begin(), m_goals.end(),
                             [](const StrategizeGoalEntry& g) { return g.isResolved(); }));
}

int OnboardingStrategizePage::firstUnresolved() const
{
    for (int i = 0; i < m_goals.size(); ++i) {
        if (!m_goals.at(i).isResolved()) {
            return i;
        }
    }
    return -1;
}

GoalSessionController* OnboardingStrategizePage::controllerOf(const QString& goalId) const
{
    return m_controllers.value(goalId);
}

GoalSessionController* OnboardingStrategizePage::controllerFor(int index)
{
    const StrategizeGoalEntry& goal = m_goals.at(index);
    GoalSessionController*& slot = m_controllers[goal.goalId];
    if (!slot) {
        slot = new GoalSessionController(m_controller->api(), goal, this);
        connect(slot, &GoalSessionController::changed, this, [this, id = goal.goalId] {
            if (m_active >= 0 && m_active < m_goals.size() && m_goals.at(m_active).goalId == id) {
                renderSession();
            }
        });
    }
    return slot;
}

void OnboardingStrategizePage::loadGoals()
{
    m_controller->load();
}

void OnboardingStrategizePage::adoptGoals(QList<StrategizeGoalEntry> goals)
{
    m_goals = std::move(goals);
    if (const int first = firstUnresolved(); first >= 0) {
        m_active = first;
    }
    render();
    activateGoal(m_active);
}

void OnboardingStrategizePage::activateGoal(int index)
{
    if (index < 0 || index >= m_goals.size()) {
        return;
    }
    GoalSessionController* controller = controllerFor(index);
    if (controller->state() == GoalSessionState::idle) {
        controller->startSession();
    }
    renderSession();
}

void OnboardingStrategizePage::adoptReloaded(const std::optional<QList<StrategizeGoalEntry>>& goals)
{
    if (goals) {
        // The active goal is followed by its id, wherever the reloaded list puts it.
        const QString activeId =
            m_active >= 0 && m_active < m_goals.size() ? m_goals.at(m_active).goalId : QString();
        m_goals = *goals;
        for (int i = 0; i < m_goals.size(); ++i) {
            if (m_goals.at(i).goalId == activeId) {
                m_active = i;
            }
            if (GoalSessionController* controller = m_controllers.value(m_goals.at(i).goalId)) {
                controller->syncEntry(m_goals.at(i));
            }
        }
    }
    const int first = firstUnresolved();
    if (first >= 0 && first != m_active) {
        m_active = first;
        render();
        activateGoal(first);
        return;
    }
    render();
}

void OnboardingStrategizePage::onGoalRatified(const QString& goalId)
{
    if (GoalSessionController* controller = m_controllers.value(goalId)) {
        controller->markRatified();
    }
    m_controller->reloadGoals();
}

void OnboardingStrategizePage::onSkipGoal(const QString& goalId)
{
    m_controller->skipGoal(goalId);
}

void OnboardingStrategizePage::skipActive()
{
    if (m_active < 0 || m_active >= m_goals.size()) {
        return;
    }
    AsyncErrors::detach(runSkipActive());
}

QCoro::Task<void> OnboardingStrategizePage::runSkipActive()
{
    QPointer<OnboardingStrategizePage> self(this);
    const QString goalId = m_goals.at(m_active).goalId;
    std::optional<bool> answer;
    if (m_params.confirmSkip) {
        const auto confirm = m_params.confirmSkip;
        answer = co_await confirm();
    } else {
        ElegantConfirmOptions options;
        options.body = QStringLiteral(
            "You can come back and plan this goal later. Skip it for now and continue "
            "with the others.");
        answer = co_await showElegantConfirm(this, QStringLiteral("Skip this goal?"),
                                             QStringLiteral("Skip"), std::move(options));
    }
    if (!self || answer != true) {
        co_return;
    }
    onSkipGoal(goalId);
}

void OnboardingStrategizePage::tapDot(int index)
{
    if (index == m_active || index < 0 || index >= m_goals.size()) {
        return;
    }
    m_active = index;
    render();
    activateGoal(index);
}

void OnboardingStrategizePage::commit()
{
    if (!allResolved() || isCommitting()) {
        return;
    }
    m_controller->commit();
}

void OnboardingStrategizePage::render()
{
    if (m_canvas) {
        // Kept out of the clearing; renderSession puts it back while its conversation stays.
        m_canvas->setParent(this);
        m_canvas->hide();
    }
    OnboardingPlanParts::clear(m_column);
    m_sessionArea = nullptr;
    if (isLoading()) {
        m_column->addWidget(onboardingSkeleton());
        m_column->addStretch(1);
        return;
    }
    if (loadError()) {
        auto* retry = new PrimaryButton(QStringLiteral("Retry"), [this] { loadGoals(); });
        retry->setObjectName(QStringLiteral("strategize-retry"));
        retry->setAccessibleName(QStringLiteral("Retry"));
        m_column->addWidget(column(
            {centredText(QString::fromUtf8(kLoadFailed), TextStyles::rowHeading, Ink::primary),
             retry},
            12, QStringLiteral("strategize-error")));
        m_column->addStretch(1);
        return;
    }
    const QString counts = QString::number(resolvedCount()) + QStringLiteral(" of ") +
                           QString::number(m_goals.size()) + QStringLiteral(" planned");
    auto* toggle = new TextActionButton(
        new LineIconView(m_headerCollapsed ? AppIcons::chevronDown : AppIcons::chevronUp, 16,
                         &AppTheme::txtTertiary),
        [this] {
            m_headerCollapsed = !m_headerCollapsed;
            render();
        });
    toggle->setObjectName(QStringLiteral("strategize-header-toggle"));
    toggle->setAccessibleName(m_headerCollapsed ? QStringLiteral("Show the goals")
                                                : QStringLiteral("Hide the goals"));
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("strategize-header"));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(10);
    auto* top = new QHBoxLayout;
    if (m_headerCollapsed) {
        const QString name =
            m_active >= 0 && m_active < m_goals.size() ? m_goals.at(m_active).goalName : QString();
        auto* line = OnboardingPlanParts::text(counts + QStringLiteral("  ·  ") + name,
                                               TextStyles::rowTitle);
        line->setWordWrap(false);
        top->addWidget(line, 1);
        top->addWidget(toggle);
        headerColumn->addLayout(top);
    } else {
        top->addWidget(
            OnboardingPlanParts::text(QStringLiteral("Let's plan how to reach your goals"),
                                      TextStyles::headlineSmall),
            1);
        top->addWidget(toggle);
        headerColumn->addLayout(top);
        if (!m_goals.isEmpty()) {
            auto* chip = new ElegantToneChip(counts, allResolved() ? ElegantTone::success
                                                                   : ElegantTone::neutral);
            chip->setObjectName(QStringLiteral("strategize-count"));
            auto* row = new QHBoxLayout;
            row->addStretch(1);
            row->addWidget(chip);
            row->addWidget(
                new GoalDotsRow(m_goals, m_active, [this](int index) { tapDot(index); }));
            row->addStretch(1);
            headerColumn->addLayout(row);
        }
        if (m_active >= 0 && m_active < m_goals.size()) {
            headerColumn->addWidget(
                new ActiveGoalLabel(m_goals.at(m_active), [this] { skipActive(); }));
        }
    }
    m_column->addWidget(header);

    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("strategize-session"));
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    m_sessionArea = area;
    m_column->addWidget(area, 1);
    renderSession();

    if (const std::optional<QString>& commitError = m_controller->commitError()) {
        m_column->addWidget(
            ResearchUi::label(*commitError, TextStyles::cardText, ResearchUi::Ink::error));
    }
    if (!m_goals.isEmpty() && !allResolved()) {
        m_column->addWidget(OnboardingPlanParts::text(
            QStringLiteral("Finish planning or skip each goal to continue."), TextStyles::note,
            Ink::tertiary));
    }
    auto* next = new PrimaryButton(
        isCommitting() ? QStringLiteral("Saving...") : QStringLiteral("Continue"),
        allResolved() && !isCommitting() ? std::function<void()>([this] { commit(); })
                                         : std::function<void()>());
    next->setObjectName(QStringLiteral("strategize-continue"));
    next->setAccessibleName(QStringLiteral("Continue"));
    next->setWidth(PrimaryButton::kFill);
    next->setHeight(44);
    m_column->addWidget(next);
}

void OnboardingStrategizePage::renderSession()
{
    if (!m_sessionArea) {
        return;
    }
    auto* layout = static_cast<QVBoxLayout*>(m_sessionArea->layout());
    GoalSessionController* controller = m_active >= 0 && m_active < m_goals.size()
                                            ? m_controllers.value(m_goals.at(m_active).goalId)
                                            : nullptr;
    const bool canvas = controller && controller->state() == GoalSessionState::active &&
                        controller->conversationId();
    if (canvas && m_canvas && m_canvasConversation == *controller->conversationId() &&
        m_canvas->parentWidget() == m_sessionArea) {
        return;
    }
    // Everything but a canvas of the same conversation goes.
    QPointer<QWidget> keep =
        canvas && m_canvas && m_canvasConversation == *controller->conversationId()
            ? m_canvas
            : QPointer<QWidget>();
    if (keep) {
        keep->setParent(this);
    } else if (m_canvas) {
        m_canvas->deleteLater();
        m_canvas = nullptr;
    }
    OnboardingPlanParts::clear(layout);
    if (m_goals.isEmpty()) {
        auto* card = new ElegantCard(OnboardingPlanParts::text(
            QStringLiteral("No goals to plan yet. Head back and add some goals first."),
            TextStyles::cardText));
        card->setObjectName(QStringLiteral("strategize-empty"));
        layout->addWidget(card);
        return;
    }
    if (!controller) {
        return;
    }
    if (keep) {
        layout->addWidget(keep);
        keep->show();
        return;
    }
    layout->addWidget(buildSessionBody(m_active, controller));
}

QWidget* OnboardingStrategizePage::buildSessionBody(int index, GoalSessionController* controller)
{
    const StrategizeGoalEntry goal = m_goals.at(index);
    const QString goalId = goal.goalId;
    QPointer<GoalSessionController> guard(controller);
    const auto restart = [guard] {
        if (guard) {
            guard->reset();
            guard->startSession();
        }
    };
    switch (controller->state()) {
    case GoalSessionState::idle:
    case GoalSessionState::loading:
    case GoalSessionState::fallbackLoading: {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("strategize-loading"));
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        layout->addWidget(new ShimmerLoader(220.0, 14, 6));
        layout->addWidget(new ShimmerLoader(ShimmerLoader::kFill, 180, 10));
        return box;
    }
    case GoalSessionState::active:
        if (controller->conversationId()) {
            EmbeddedSetupSessionCanvas::Params params;
            params.conversationId = *controller->conversationId();
            params.openingMessage =
                QStringLiteral("Help me build a strategy for: ") + goal.goalName + u'.';
            params.maxHeight = 600;
            params.controller = std::make_unique<ChatController>();
            params.onFinalized = [this, goalId] { onGoalRatified(goalId); };
            params.onSessionLost = [guard] {
                if (guard) {
                    guard->healSession();
                }
            };
            params.onRetry = restart;
            auto* canvas = new EmbeddedSetupSessionCanvas(std::move(params));
            m_canvas = canvas;
            m_canvasConversation = canvas->conversationId();
            return canvas;
        }
        [[fallthrough]];
    case GoalSessionState::error: {
        auto* message = ResearchUi::label(controller->errorMessage().value_or(QStringLiteral(
                                              "Something went wrong. Please try again.")),
                                          TextStyles::cardText, ResearchUi::Ink::error);
        message->setAlignment(Qt::AlignHCenter);
        return column({message, action(QStringLiteral("Retry"), restart,
                                       QStringLiteral("strategize-session-retry"))},
                      10, QStringLiteral("strategize-session-error"));
    }
    case GoalSessionState::ratified:
        return column({new LineIconView(AppIcons::circleCheck, 40,
                                        [](const QWidget* w) { return AppTheme::successClr(w); }),
                       centredText(QStringLiteral("Locked in"), TextStyles::rowHeading,
                                   Ink::primary, QStringLiteral("strategize-locked-in")),
                       centredText(goal.goalName, TextStyles::cardText, Ink::secondary)},
                      8, QStringLiteral("strategize-ratified"));
    case GoalSessionState::skipped:
        return column({centredText(QStringLiteral("Skipped. Tap the dot above to plan this goal."),
                                   TextStyles::cardText, Ink::secondary),
                       action(QStringLiteral("Plan this goal"), restart,
                              QStringLiteral("strategize-plan-goal"))},
                      10, QStringLiteral("strategize-skipped"));
    case GoalSessionState::fallbackAvailable:
        return column(
            {centredText(
                 QStringLiteral("The AI planning session isn't available right now. Try again in a "
                                "moment or use a quick draft."),
                 TextStyles::cardText, Ink::secondary),
             action(
                 QStringLiteral("Use a quick draft instead"),
                 [guard] {
                     if (guard) {
                         guard->requestFallback();
                     }
                 },
                 QStringLiteral("strategize-quick-draft"))},
            10, QStringLiteral("strategize-fallback"));
    case GoalSessionState::fallbackDone:
        return column(
            {new LineIconView(AppIcons::circleCheck, 20,
                              [](const QWidget* w) { return AppTheme::infoClr(w); }),
             centredText(QStringLiteral(
                             "A starting draft has been created. Skip this goal for now and come "
                             "back to refine it later."),
                         TextStyles::cardText, Ink::secondary),
             action(
                 QStringLiteral("Skip this goal for now"), [this, goalId] { onSkipGoal(goalId); },
                 QStringLiteral("strategize-skip-draft"))},
            10, QStringLiteral("strategize-fallback-done"));
    }
    return new QWidget;
}
