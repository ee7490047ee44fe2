#pragma once

#include "models/onboarding_watch_plan_records.h"
#include "state/onboarding/onboarding_step_controller.h"
#include "state/onboarding/watch_plan_draft.h"

#include <QHash>
#include <QList>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

class OnboardingWatchPlanApi;
struct RowPatchResult;

// The state of the onboarding step "watch-plan": the plan while the service prepares it (read
// again every 4 s, one read at a time), then the user's editable copy of it, the time zone the
// times are shown in and the commit of the ticked rows. Nothing reaches the service before the
// commit. UI thread only; lifetime as OnboardingStepController.
class WatchPlanController final : public OnboardingStepController {
    Q_OBJECT
public:
    static constexpr auto kTimezoneFailed = "Could not update your time zone. Please try again.";

    explicit WatchPlanController(Inputs inputs, QObject* parent = nullptr);
    ~WatchPlanController() override;

    // The first load, and "Try again": the goal names and the plan.
    void bootstrap();

    [[nodiscard]] bool isReady() const { return m_ready; }
    [[nodiscard]] bool isCommitting() const { return m_commit.isPending(); }
    [[nodiscard]] bool isConfirmed() const { return m_confirmed; }
    [[nodiscard]] bool isAlreadyLocked() const { return m_alreadyLocked; }
    [[nodiscard]] bool hasCommitError() const { return m_commitError; }
    [[nodiscard]] bool isSavingTimezone() const { return m_timezoneSave.isPending(); }
    [[nodiscard]] const QList<WatchDraftSection>& sections() const { return m_sections; }
    [[nodiscard]] const QList<AutomaticRow>& automatic() const { return m_automatic; }
    [[nodiscard]] const QList<WatchPlanFailure>& failures() const { return m_failures; }
    [[nodiscard]] const std::optional<QString>& timezone() const { return m_timezone; }
    [[nodiscard]] const std::optional<QString>& timezoneRegionLabel() const
    {
        return m_timezoneRegionLabel;
    }
    [[nodiscard]] const QHash<QString, QString>& goalNames() const { return m_goalNames; }
    // Raised whenever the rows are replaced by a read: an answer meant for a row of an older
    // version (a row editor's, a menu's) must find no row.
    [[nodiscard]] quint64 rowsVersion() const { return m_rowsVersion; }

    // The edits answer whether anything changed; they announce nothing (the page redraws when
    // the control that asked has returned).
    bool toggleRow(int section, int row);
    bool setCadence(int section, int row, qint64 minutes);
    bool addToSection(int section, const QString& text);
    bool addToKind(const QString& kind, const QString& text);
    bool applyRowPatch(int section, int row, const RowPatchResult& result);

    // Saves the time zone on the profile, then reads the plan again; nothing while a save runs,
    // for a blank zone or the zone in use.
    void chooseTimezone(const QString& zone);
    // Commits the ticked rows; nothing while a commit runs, once confirmed or with none ticked.
    void commit();

Q_SIGNALS:
    // The goal names came; the rows may show their goal chips now.
    void goalNamesChanged();
    // The time zone could not be saved; `message` is for the user.
    void timezoneFailed(const QString& message);

private:
    void pollNow() override;
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> fetchPlan(bool isPoll);
    // Takes the answer of a read: the plan, or the failure it ended with.
    void applyPlan(std::optional<WatchPlanResponse> plan, const std::exception_ptr& error);
    QCoro::Task<void> fetchGoalNames();
    QCoro::Task<void> runTimezone(QString zone);
    QCoro::Task<void> runCommit();
    [[nodiscard]] bool hasRow(int section, int row) const;

    std::shared_ptr<const OnboardingWatchPlanApi> m_api;
    PendingRequest m_timezoneSave;
    PendingRequest m_commit;
    bool m_ready = false;
    bool m_confirmed = false;
    bool m_alreadyLocked = false;
    bool m_commitError = false;
    quint64 m_rowsVersion = 0;
    QList<WatchDraftSection> m_sections;
    QList<AutomaticRow> m_automatic;
    QList<WatchPlanFailure> m_failures;
    std::optional<QString> m_timezone;
    std::optional<QString> m_timezoneRegionLabel;
    QHash<QString, QString> m_goalNames;
};
