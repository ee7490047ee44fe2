#pragma once

#include "models/onboarding_step_plan_records.h"
#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "state/onboarding/tracking_plan_controller.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

class PrimaryButton;
class TrackingSectionCard;

// The onboarding step "tracking-plan": what the assistant will keep an eye on for the user, as
// one card per section and a catalogue of further things to watch. The user unticks rows,
// changes cadences, adds sources and dates, connects a section's provider and asks for
// catalogue items; Continue commits every row and hands back to the walker at once. While the
// service is still gathering the plan the page reloads it 6 s after each load; a reload keeps
// the user's edits (ticks, cadences, added rows, connected providers) on the rows it finds again.
// The state lives in the controller.
class OnboardingTrackingPlanPage final : public OnboardingPlanStepPage {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kWarmPoll = TrackingPlanController::kWarmPoll;
    static constexpr auto kWarmingToast = TrackingPlanController::kWarmingToast;
    static constexpr auto kCommitFailed = TrackingPlanController::kCommitFailed;
    static constexpr auto kConnectFailed = TrackingPlanController::kConnectFailed;
    static constexpr auto kRequestFailed = TrackingPlanController::kRequestFailed;

    using Params = OnboardingPlanStepParams<TrackingPlanController>;

    enum class View { loading, loadFailed, ready };

    explicit OnboardingTrackingPlanPage(Params params, QWidget* parent = nullptr);
    ~OnboardingTrackingPlanPage() override;

    [[nodiscard]] TrackingPlanController* controller() const { return m_controller; }
    [[nodiscard]] View view() const;
    [[nodiscard]] bool isWarming() const { return m_controller->isWarming(); }
    [[nodiscard]] bool isCommitting() const { return m_controller->isCommitting(); }
    [[nodiscard]] const std::optional<QList<TrackingSectionDraft>>& sections() const
    {
        return m_controller->sections();
    }
    [[nodiscard]] const std::optional<QString>& connectingProvider() const
    {
        return m_controller->connectingProvider();
    }
    [[nodiscard]] const std::optional<QString>& requestingCatalogKey() const
    {
        return m_controller->requestingCatalogKey();
    }
    [[nodiscard]] const QSet<QString>& requestedCatalogKeys() const
    {
        return m_controller->requestedCatalogKeys();
    }
    // "Track these for me (N)".
    [[nodiscard]] QString continueLabel() const;
    [[nodiscard]] PrimaryButton* continueButton() const;
    [[nodiscard]] TrackingSectionCard* sectionCard(const QString& key) const;

    void load();
    void continueCommit();
    void toggleRow(int section, int row);
    void setCadence(int section, int row, qint64 minutes);
    void addRow(int section, const QString& text);
    void addDateRow(int section, const QString& title, const QDate& day);
    void connectSectionProvider(int section, const QString& provider);
    void requestCatalogEntry(const QString& key);

private:
    void render();
    void buildReady();
    void refreshReady();
    [[nodiscard]] bool cardsMatchSections() const;

    TrackingPlanController* m_controller = nullptr;

    // The shown plan, kept while edits and reloads only change its contents.
    bool m_readyShown = false;
    QList<QPointer<TrackingSectionCard>> m_cards;
    QVBoxLayout* m_catalogSlot = nullptr;
    QVBoxLayout* m_noticeSlot = nullptr;
    QVBoxLayout* m_footerSlot = nullptr;
    QPointer<PrimaryButton> m_continue;
};
