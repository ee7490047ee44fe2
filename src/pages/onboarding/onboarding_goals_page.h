#pragma once

#include "models/goal_proposal_step.h"
#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "state/onboarding/goals_step_controller.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class ElegantTextField;
class OnboardingProgressStrip;
class TextController;

// "/onboarding/goals": the goals the service proposes, grouped by subject, the confident ones
// ticked; the user ticks, unticks and adds goals of their own and commits them as the step
// "goal-proposal"/"pick".
//
// While the service personalises the proposals the page reads the walker state again: every
// 5 s within 45 s of the start, then every 30 s, 20 reads at most. Until the user touches the
// choice a read replaces the lists; afterwards it waits behind "Fresher suggestions are ready."
// A commit that times out is followed by a read of the state every 3 s (one read at a time, 20
// ticks at most) until the step has moved on; a later Continue reads the state once more before
// it commits again, so that goals are never committed twice. Time limits read Clock; the timers
// run through the scheduler, so tests step them.
class OnboardingGoalsPage final : public OnboardingPlanStepPage {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFastRefetch{5000};
    static constexpr std::chrono::milliseconds kSlowRefetch{30000};
    static constexpr std::chrono::milliseconds kCommitPoll{3000};
    static constexpr qint64 kPersonalizeBudgetMicros = 45'000'000;
    static constexpr int kRefetchLimit = 20;
    static constexpr int kPollLimit = 20;
    static constexpr int kSoftCap = 5;

    static constexpr auto kDuplicate = "You already have that one.";
    static constexpr auto kFresher = "Fresher suggestions are ready.";
    static constexpr auto kSaveFailed = "Couldn't save your goals. Please try again.";
    static constexpr auto kCannotSetUp = "Some of these goals cannot be set up as written. Try "
                                         "unticking the most recently added one.";
    static constexpr auto kPollEnded = "Still working on it. Tap Continue again when you're ready.";
    static constexpr auto kStillWorking = "Still working on it. Give me a moment.";

    struct Params : OnboardingPlanStepParams<GoalsStepController> {
        // The commit's time-outs.
        OnboardingWalkerApi::RequestOptions commitOptions{
            std::nullopt, std::chrono::milliseconds(30000), std::chrono::milliseconds(90000)};
    };

    enum class View { loading, crafting, loadFailed, list };

    explicit OnboardingGoalsPage(Params params, QWidget* parent = nullptr);
    ~OnboardingGoalsPage() override;

    [[nodiscard]] GoalsStepController* controller() const { return m_controller; }
    [[nodiscard]] View view() const;
    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] const QList<GoalGroup>& groups() const { return m_groups; }
    [[nodiscard]] const QList<GoalProposalItem>& ungrouped() const { return m_ungrouped; }
    [[nodiscard]] const QSet<QString>& selection() const { return m_selection; }
    [[nodiscard]] const QStringList& customGoals() const { return m_custom; }
    [[nodiscard]] TextController* customText() const { return m_customText; }
    [[nodiscard]] bool allowsCustom() const { return m_allowCustom; }
    [[nodiscard]] bool isCommitting() const { return m_committing; }
    [[nodiscard]] bool isStillWorking() const { return m_stillWorking; }
    // A read of the state for a commit that timed out is out.
    [[nodiscard]] bool isReadingCommitState() const { return m_pollReadInFlight; }
    [[nodiscard]] bool showsBanner() const { return m_banner; }
    [[nodiscard]] bool fresherReady() const { return m_fresherReady; }
    [[nodiscard]] bool hasInteracted() const { return m_interacted; }
    [[nodiscard]] bool canGoBack() const { return m_showBack; }
    [[nodiscard]] int refetchAttempts() const { return m_attempts; }
    // A personalise read is out.
    [[nodiscard]] bool isRefetching() const { return m_controller->isRefetching(); }
    [[nodiscard]] int totalSelected() const;
    [[nodiscard]] bool canContinue() const;
    [[nodiscard]] QString statusText() const;

    void bootstrap();
    void toggleKey(const QString& key);
    void toggleSection(const QString& subjectId);
    void toggleUngroupedSection();
    void addCustomItem();
    void removeCustomItem(int position);
    void applyFreshSuggestions();
    void onContinue();
    void goBack();

private:
    QCoro::Task<void> runBootstrap();
    void scheduleNextPersonalize();
    QCoro::Task<void> refetchPersonalized();
    void markInteracted();
    void onCustomTextChanged(const QString& text);
    QCoro::Task<void> runContinue();
    void startCommitPolling();
    void pollTick();
    QCoro::Task<void> readCommitState();
    QCoro::Task<void> runBack();
    [[nodiscard]] bool withinPersonalizeBudget() const;
    void setLists(QList<GoalGroup> groups, QList<GoalProposalItem> ungrouped);
    void render();
    [[nodiscard]] QWidget* buildList();

    GoalsStepController* m_controller = nullptr;
    OnboardingWalkerApi::RequestOptions m_commitOptions;
    OnboardingProgressStrip* m_strip = nullptr;
    QString m_title = QString::fromUtf8(GoalProposalConfig::kDefaultTitle);
    QList<GoalGroup> m_groups;
    QList<GoalProposalItem> m_ungrouped;
    bool m_allowCustom = true;
    QSet<QString> m_selection;
    QStringList m_custom;
    TextController* m_customText = nullptr;
    // The add field of the list now shown; a goal added from it gives it the focus back.
    QPointer<ElegantTextField> m_addField;
    bool m_showBack = true;
    bool m_committing = false;
    bool m_stillWorking = false;
    // A commit poll ended without seeing the step move on: the next Continue reads first.
    bool m_commitUnsettled = false;
    quint64 m_personalizeHandle = 0;
    quint64 m_pollHandle = 0;
    int m_pollTicks = 0;
    bool m_pollReadInFlight = false;
    bool m_leaving = false;
    int m_attempts = 0;
    std::optional<qint64> m_personalizeStartMicros;
    std::optional<qint64> m_generationStartMicros;
    bool m_banner = false;
    bool m_interacted = false;
    bool m_crafting = false;
    bool m_fresherReady = false;
    std::optional<QList<GoalGroup>> m_pendingGroups;
    std::optional<QList<GoalProposalItem>> m_pendingUngrouped;
    QSet<QString> m_collapsed;
    bool m_ungroupedCollapsed = false;
    // The folding the last drawing of the list showed, for the chevrons' turn.
    QSet<QString> m_drawnCollapsed;
    bool m_drawnUngroupedCollapsed = false;
};
