#pragma once

#include "models/onboarding_step_plan_records.h"
#include "state/onboarding/onboarding_step_controller.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class OnboardingTrackingPlanApi;

// The state of the onboarding step "tracking-plan": the plan as one editable draft per section
// and the catalogue of further things to watch. While the service is still gathering the plan
// it is read again 6 s after each read (one read at a time, the newest wins); a re-read keeps
// the user's edits on the rows it finds again. Continue commits every row and leaves for the
// walker at once. UI thread only; lifetime as OnboardingStepController.
class TrackingPlanController final : public OnboardingStepController {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kWarmPoll{6000};
    static constexpr auto kWarmingToast =
        "Still gathering what to watch — this usually takes about a minute. We'll fill the list in "
        "as it arrives.";
    static constexpr auto kCommitFailed = "Something went wrong. Please try again.";
    static constexpr auto kConnectFailed = "Couldn't connect. Please try again.";
    static constexpr auto kRequestFailed = "Couldn't send that request. Please try again.";

    explicit TrackingPlanController(Inputs inputs, QObject* parent = nullptr);
    ~TrackingPlanController() override;

    // The first load, and "Try again".
    void load();
    // Commits every row; nothing before the plan came or while a commit runs.
    void continueCommit();

    // True from a commit's start until the page leaves (it stays set after the commit landed).
    [[nodiscard]] bool isCommitting() const { return m_commit.isPending() || m_committed; }
    [[nodiscard]] const std::optional<QList<TrackingSectionDraft>>& sections() const
    {
        return m_sections;
    }
    [[nodiscard]] const QList<TrackingCatalogEntry>& catalog() const { return m_catalog; }
    [[nodiscard]] const QString& timezoneLabel() const { return m_timezoneLabel; }
    [[nodiscard]] const std::optional<QString>& connectingProvider() const
    {
        return m_connectingProvider;
    }
    [[nodiscard]] const std::optional<QString>& requestingCatalogKey() const
    {
        return m_requestingCatalogKey;
    }
    [[nodiscard]] const QSet<QString>& requestedCatalogKeys() const
    {
        return m_requestedCatalogKeys;
    }

    // The edits answer whether anything changed; they announce nothing.
    bool toggleRow(int section, int row);
    bool setCadence(int section, int row, qint64 minutes);
    bool addRow(int section, const QString& text);
    bool addDateRow(int section, const QString& title, const QDate& day);
    // Connects a section's provider in the browser; one connect or request at a time.
    void connectSectionProvider(int section, const QString& provider);
    // Asks the service's staff for a catalogue item; one connect or request at a time.
    void requestCatalogEntry(const QString& key);

Q_SIGNALS:
    // A message for the user (shown as an error toast).
    void failed(const QString& message);

private:
    void scheduleWarmPoll();
    void cancelWarmPoll();
    QCoro::Task<void> runLoad(bool showPlaceholder);
    QCoro::Task<void> runCommit();
    QCoro::Task<void> runConnect(QString sectionKey, QString provider);
    QCoro::Task<void> runRequest(QString key);
    [[nodiscard]] TrackingRowDraft* editableRow(int section, int row);

    std::shared_ptr<const OnboardingTrackingPlanApi> m_api;
    PendingRequest m_load;
    PendingRequest m_commit;
    bool m_committed = false;
    quint64 m_warmHandle = 0;
    std::optional<QList<TrackingSectionDraft>> m_sections;
    QList<TrackingCatalogEntry> m_catalog;
    QString m_timezoneLabel;
    std::optional<QString> m_connectingProvider;
    std::optional<QString> m_requestingCatalogKey;
    QSet<QString> m_requestedCatalogKeys;
};
