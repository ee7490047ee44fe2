#pragma once

#include "models/onboarding_step_plan_records.h"
#include "state/onboarding/onboarding_step_controller.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class OnboardingCardsApi;

// The state of the onboarding step "cards": one card per area of the user's work, the goals the
// user picks (the service recomputes the cards 450 ms after the last pick), the rows left
// unticked, the warming poll (6 s after each warming answer, for at most 240 s from the first
// warming answer of a stretch) and Continue, which commits every card one after the other (a
// card already committed counts as saved), posts "done" and leaves for the walker. Of the
// requests that answer with cards only the newest counts: a newer one, or a pick, aborts the
// one running. The cards always go through the account's client. UI thread only; lifetime as
// OnboardingStepController.
class AreaCardsController final : public OnboardingStepController {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDebounce{450};
    static constexpr std::chrono::milliseconds kWarmPoll{6000};
    static constexpr qint64 kWarmWindowMs = 240000;
    static constexpr auto kRecomputeFailed = "I couldn't work out the details for that just now.";
    static constexpr auto kConnectFailed = "Couldn't connect. Please try again.";

    explicit AreaCardsController(Inputs inputs, QObject* parent = nullptr);
    ~AreaCardsController() override;

    // The first load, and "Retry".
    void load();
    // Picks or unpicks a goal (not a committed one) and recomputes the cards after kDebounce.
    void pickGoal(const CardGoal& goal);
    // Unticks or ticks a committable row; false when nothing changed.
    bool toggleRow(const CardRow& row);
    // Connects the provider a connect row names, then reads the cards again.
    void connectRow(const CardRow& row);
    void continueCommit();

    [[nodiscard]] const std::optional<CardsEnvelope>& envelope() const { return m_envelope; }
    [[nodiscard]] const QStringList& selectedGoalIds() const { return m_selected; }
    [[nodiscard]] const QSet<QString>& untickedRowIds() const { return m_unticked; }
    [[nodiscard]] bool isRecomputing() const;
    [[nodiscard]] bool isSaving() const { return m_save.isPending(); }
    [[nodiscard]] bool isPolling() const { return m_warmHandle != 0; }

    // "I couldn't save A or B. Everything else is saved — tap Continue to try again."
    [[nodiscard]] static QString saveFailedText(const QStringList& titles);

Q_SIGNALS:
    // A message for the user (shown as an error toast).
    void failed(const QString& message);

private:
    enum class CardsRead { none, load, recompute, poll };

    QCoro::Task<void> runLoad();
    QCoro::Task<void> runRecompute();
    QCoro::Task<void> runPoll();
    QCoro::Task<void> runConnect(QString provider);
    QCoro::Task<void> runContinue();
    // Aborts the cards request running: a load no longer loads, a poll plans the next one.
    void supersedeCards();
    void syncWarmPoll();
    void cancelWarmPoll();
    void cancelDebounce();

    std::shared_ptr<const OnboardingCardsApi> m_api;
    PendingRequest m_cards;
    CardsRead m_running = CardsRead::none;
    PendingRequest m_save;
    std::optional<CardsEnvelope> m_envelope;
    // In the order picked: sent with every recompute, poll and the final "done".
    QStringList m_selected;
    QSet<QString> m_unticked;
    quint64 m_debounceHandle = 0;
    quint64 m_warmHandle = 0;
    std::optional<qint64> m_warmStartMs;
};
