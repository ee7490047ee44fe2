#pragma once

#include "models/strategize_records.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <memory>
#include <optional>

class OnboardingStrategizeApi;

// The requests of the strategize step: the first read of the goals (the loading state, with its
// failure's text), the quiet re-reads after a goal is ratified or skipped, the skips, and the
// final commit (the committing state, with a fixed failure text). The goals themselves, the
// active one and their sessions stay with the page. UI thread only.
//
// Lifetime: owned by the page. Destroying the controller aborts what still runs; each awaiting
// caller is told nothing happened, and nothing is announced after.
class StrategizeController final : public QObject {
    Q_OBJECT
public:
    static constexpr auto kCommitFailed = "Could not save your plans. Please try again.";

    struct Inputs {
        // The step's calls; required.
        std::shared_ptr<const OnboardingStrategizeApi> api;
    };

    explicit StrategizeController(Inputs inputs, QObject* parent = nullptr);

    [[nodiscard]] const std::shared_ptr<const OnboardingStrategizeApi>& api() const
    {
        return m_in.api;
    }
    [[nodiscard]] bool isLoading() const { return m_load.isPending(); }
    [[nodiscard]] const std::optional<QString>& loadError() const { return m_loadError; }
    // Stays on once committed: the page is leaving.
    [[nodiscard]] bool isCommitting() const { return m_commit.isPending() || m_committed; }
    [[nodiscard]] const std::optional<QString>& commitError() const { return m_commitError; }

    // Reads the goals (the newest read wins); announces changed() as it starts and when it
    // fails, loaded() with the goals when it succeeds. Not awaited.
    void load();
    // Reads the goals again (the newest read wins) and announces reloaded(). Not awaited.
    void reloadGoals();
    // Skips the goal, announces skipFailed() when that failed, then reads the goals again.
    // Not awaited.
    void skipGoal(const QString& goalId);
    // Commits the plans; returns at once while committing. Announces changed() as it starts
    // and when it fails, committed() when it succeeds. Not awaited.
    void commit();

Q_SIGNALS:
    void changed();
    void loaded(const QList<StrategizeGoalEntry>& goals);
    // A re-read ended: with the goals, or with nothing when it failed.
    void reloaded(const std::optional<QList<StrategizeGoalEntry>>& goals);
    // The skip failed; the goal stays open.
    void skipFailed();
    void committed();

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runReload();
    QCoro::Task<void> runSkip(QString goalId);
    QCoro::Task<void> runCommit();

    Inputs m_in;
    PendingRequest m_load;
    PendingRequest m_reload;
    RequestScope m_skips;
    PendingRequest m_commit;
    std::optional<QString> m_loadError;
    std::optional<QString> m_commitError;
    bool m_committed = false;
};
