#pragma once

#include "models/walker_state.h"
#include "services/net/request_scope.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

class DioClient;
class OnboardingScheduler;
class OnboardingWalkerApi;
class RowPatchRequests;

// What the controllers of the onboarding steps share: the client the step talks through, the
// walker, the step's timers, the plan read (one at a time, the newest wins), the poll while the
// service still prepares the plan, Back through the walker, the hand back to the walker after a
// commit and the walker's progress for the page's strip. UI thread only.
//
// Lifetime: owned by its page. Destroying it aborts every request still running (their callers
// are told they were dropped and touch nothing) and stops its timers: no change, no leave() and
// no navigation follows.
class OnboardingStepController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPollInterval{4000};
    static constexpr std::chrono::milliseconds kReturnDelay{600};

    struct Inputs {
        // The path the page was opened under ("/onboarding/<step>" or a preview path).
        QString path;
        // Null: the onboarding client (the demonstration's while one runs, else the shared
        // one), read once now.
        DioClient* client = nullptr;
        // The account's own client, never a demonstration's: profile saves and row edits.
        // Null: the shared one.
        DioClient* accountClient = nullptr;
        // Null: the system timers.
        OnboardingScheduler* scheduler = nullptr;
        // The user's name for the strip's greeting; empty for none.
        QString userName;
    };

    // How a provider's sign-in in the browser ended: connected, or the text to show: the
    // answer's "message", else the caller's fallback; empty when the user closed the window.
    struct ConnectOutcome {
        bool connected = false;
        QString message;
    };

    ~OnboardingStepController() override;

    [[nodiscard]] const QString& path() const { return m_inputs.path; }
    // Whether the step may hand back to the walker and offer Back: opened under "/onboarding/".
    [[nodiscard]] bool isOnboardingPath() const;
    [[nodiscard]] const QString& userName() const { return m_inputs.userName; }
    // The client the step's requests go through.
    [[nodiscard]] DioClient& client() const { return *m_client; }
    [[nodiscard]] DioClient& accountClient() const;
    // The sender of the step's row editors (made on first use, on the account's client).
    [[nodiscard]] RowPatchRequests& rowPatches();
    [[nodiscard]] OnboardingScheduler& scheduler() const;
    [[nodiscard]] const std::shared_ptr<const OnboardingWalkerApi>& walkerApi() const
    {
        return m_walkerApi;
    }

    // The first answer has not come yet (or a reload runs).
    [[nodiscard]] bool isLoading() const { return m_loading; }
    // The service is still preparing the plan; a poll follows.
    [[nodiscard]] bool isWarming() const { return m_warming; }
    [[nodiscard]] const std::optional<QString>& loadError() const { return m_loadError; }

    // Raised whenever a read of the plan starts: an answer meant for a row drawn from an older
    // plan (a row editor's) must find no row.
    [[nodiscard]] quint64 planVersion() const { return m_planVersion; }

    // Reads the walker's progress once for the page's strip; progressLoaded() follows when it
    // came (a failure shows nothing).
    void loadProgress();
    [[nodiscard]] const std::optional<WalkerProgress>& progress() const { return m_progress; }

    // Asks the walker to step back, then leaves for the walker whatever the answer.
    void back();

Q_SIGNALS:
    // Any of the state above, or of the step's own, changed.
    void changed();
    // The step leaves for `route`; the page replaces the current route with it.
    void leave(const QString& route);
    void progressLoaded(const WalkerProgress& progress);

protected:
    explicit OnboardingStepController(Inputs inputs, QObject* parent = nullptr);

    // One read of the step's plan: the answer, or the failure it ended with.
    template <typename Plan> struct PlanRead {
        std::optional<Plan> plan;
        std::exception_ptr error;
    };

    // Reads the plan with `request()` (a task of the step's client). Only the newest read
    // counts: starting one aborts the one still running. A poll stays marked in flight until
    // its answer is back, so that no second poll starts meanwhile. None when the controller is
    // gone or a newer read was started meanwhile: the caller then touches nothing.
    template <typename Plan, typename Request>
    QCoro::Task<std::optional<PlanRead<Plan>>> readPlan(bool isPoll, Request request)
    {
        m_pollInFlight = isPoll;
        ++m_planVersion;
        auto outcome = co_await m_read.run(std::move(request));
        if (outcome.dropped()) {
            co_return std::nullopt;
        }
        m_pollInFlight = false;
        PlanRead<Plan> read;
        if (outcome.failed()) {
            read.error = outcome.error();
        } else {
            read.plan = std::move(outcome.value());
        }
        co_return read;
    }

    // Calls `call` (which starts a request and answers its task) with `token` as the ambient
    // cancel token: how a request that a step's task makes after resuming stays owned by the
    // scope that started the task (take the token with HttpCancelToken::ambient() before the
    // task's first suspension).
    template <typename Fn>
    static auto underToken(const std::shared_ptr<HttpCancelToken>& token, Fn call)
    {
        const HttpCancelToken::Ambient ambient(token);
        return call();
    }

    // Whether `error` is an `E` (or derives from one).
    template <typename E> [[nodiscard]] static bool failedWith(const std::exception_ptr& error)
    {
        if (!error) {
            return false;
        }
        try {
            std::rethrow_exception(error);
        } catch (const E&) {
            return true;
        } catch (...) {
        }
        return false;
    }

    // The user's goals by id (a later goal with the same id wins), through the shared client;
    // none when the list could not be read. Runs in the step's request scope.
    QCoro::Task<RequestOutcome<std::optional<QHash<QString, QString>>>>
    readGoalNames(std::optional<int> take = std::nullopt);
    // The same read outside the scope, for a task that reads more at once.
    [[nodiscard]] static QCoro::Task<std::optional<QHash<QString, QString>>>
    goalNamesOf(std::optional<int> take);

    // Connects `provider` in the browser, in the step's request scope.
    QCoro::Task<RequestOutcome<ConnectOutcome>> connectProvider(QString provider, QString fallback);

    // Starts a load: loading, no error.
    void startLoading();
    // The service is still preparing the plan: the step shows it waits, and polls again.
    void showWarming();
    // The plan (or its final state) shows: the waiting ends and no poll follows.
    void endWaiting();
    // A read failed: a poll polls again silently (its next answer decides); the first read
    // ends the waiting and shows `failure`.
    void showReadFailure(bool isPoll, const QString& failure);
    void setLoadError(std::optional<QString> error) { m_loadError = std::move(error); }
    void setLoading(bool loading) { m_loading = loading; }
    void setWarming(bool warming) { m_warming = warming; }

    // Calls pollNow() kPollInterval later unless a poll is still running.
    void schedulePoll();
    void cancelPoll();
    virtual void pollNow() {}

    // Leaves for the walker kReturnDelay later, only under "/onboarding/".
    void returnToWalker();

    // The step's requests besides the plan read (commits, saves, Back): aborted with the
    // controller.
    RequestScope m_requests;

private:
    QCoro::Task<void> runBack();
    QCoro::Task<void> runProgress();

    Inputs m_inputs;
    DioClient* m_client = nullptr;
    std::shared_ptr<const OnboardingWalkerApi> m_walkerApi;
    PendingRequest m_read;
    PendingRequest m_progressRead;
    std::unique_ptr<RowPatchRequests> m_rowPatches;
    std::optional<WalkerProgress> m_progress;
    quint64 m_pollHandle = 0;
    quint64 m_planVersion = 0;
    bool m_pollInFlight = false;
    bool m_loading = true;
    bool m_warming = false;
    std::optional<QString> m_loadError;
};
