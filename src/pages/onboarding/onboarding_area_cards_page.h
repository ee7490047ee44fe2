#pragma once

#include "models/onboarding_step_plan_records.h"
#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "state/onboarding/area_cards_controller.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// The onboarding step "cards": one card per area of the user's work with the sources the
// assistant will watch, the goals the user may pick (the service recomputes the cards 450 ms
// after the last pick), what it will act on and what happens next. While the service is still
// filling the cards in, the page asks again 6 s after each answer, for at most 240 s from the
// first warming answer of a stretch. Continue commits every card (one after the other; a card
// already committed counts as saved), posts "done" and hands back to the walker at once. Its
// requests always go through the account's client. The state lives in the controller.
class OnboardingAreaCardsPage final : public OnboardingPlanStepPage {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDebounce = AreaCardsController::kDebounce;
    static constexpr std::chrono::milliseconds kWarmPoll = AreaCardsController::kWarmPoll;
    static constexpr qint64 kWarmWindowMs = AreaCardsController::kWarmWindowMs;
    static constexpr auto kRecomputeFailed = AreaCardsController::kRecomputeFailed;
    static constexpr auto kConnectFailed = AreaCardsController::kConnectFailed;

    using Params = OnboardingPlanStepParams<AreaCardsController>;

    enum class View { loading, loadFailed, cards, noAreas };

    explicit OnboardingAreaCardsPage(Params params, QWidget* parent = nullptr);
    ~OnboardingAreaCardsPage() override;

    [[nodiscard]] AreaCardsController* controller() const { return m_controller; }
    [[nodiscard]] View view() const;
    [[nodiscard]] const std::optional<CardsEnvelope>& envelope() const
    {
        return m_controller->envelope();
    }
    [[nodiscard]] const QStringList& selectedGoalIds() const
    {
        return m_controller->selectedGoalIds();
    }
    [[nodiscard]] const QSet<QString>& untickedRowIds() const
    {
        return m_controller->untickedRowIds();
    }
    [[nodiscard]] bool isRecomputing() const { return m_controller->isRecomputing(); }
    [[nodiscard]] bool isSaving() const { return m_controller->isSaving(); }
    [[nodiscard]] bool isPolling() const { return m_controller->isPolling(); }

    // "I couldn't save A or B. Everything else is saved — tap Continue to try again."
    [[nodiscard]] static QString saveFailedText(const QStringList& titles)
    {
        return AreaCardsController::saveFailedText(titles);
    }

    void load();
    void pickGoal(const CardGoal& goal);
    void toggleRow(const CardRow& row);
    void connectRow(const CardRow& row);
    void continueCommit();

private:
    void render();
    [[nodiscard]] QWidget* buildCards();

    AreaCardsController* m_controller = nullptr;
};
