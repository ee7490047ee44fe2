#pragma once

#include "models/pending_category_review.h"
#include "models/walker_state.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <memory>
#include <optional>

class OnboardingWalkerApi;

// The state of the service-led onboarding's driver. Each read of the current beat finishes the
// walk (no beat), asks for a route (navigate()), or keeps the beat for the page to render; a
// commit sends the beat's answer and reads again, or holds the category reviews its reply asks
// for. A failed read shows its own text, a failed commit or completion a fixed one; Retry reads
// again. The read in flight is the loading state (the newest read wins); after handing over to
// a route or to the completion the state stays loading. UI thread only.
//
// Lifetime: owned by the page. Destroying the controller aborts the request still running; its
// answer is dropped and nothing is announced after.
class WalkerController final : public QObject {
    Q_OBJECT
public:
    static constexpr auto kCommitFailed = "Could not save your changes. Tap Retry to try again.";
    static constexpr auto kCompleteFailed =
        "We couldn't finish setting you up. Tap Retry to try again.";

    struct Inputs {
        // The walker's calls; required.
        std::shared_ptr<const OnboardingWalkerApi> api;
    };

    explicit WalkerController(Inputs inputs, QObject* parent = nullptr);

    [[nodiscard]] const std::shared_ptr<const OnboardingWalkerApi>& api() const { return m_in.api; }
    [[nodiscard]] bool isLoading() const { return m_load.isPending() || m_handedOver; }
    [[nodiscard]] bool canGoBack() const { return m_canGoBack; }
    [[nodiscard]] const std::optional<QString>& errorText() const { return m_error; }
    [[nodiscard]] const std::optional<WalkerState>& state() const { return m_state; }
    // The reviews the last commit's reply asked for; empty once they are done.
    [[nodiscard]] const QList<PendingCategoryReview>& pendingReviews() const
    {
        return m_pendingReviews;
    }

    // None is awaited. back() and commit() return at once while loading; commit() also without
    // a beat.
    void refresh();
    void back();
    void commit(nlohmann::ordered_json outputs);
    // The introduction's "Let's go": marks it done (a failure is only logged) and reads again.
    void introDone();
    // The reviews are done: reads again.
    void reviewsDone();

Q_SIGNALS:
    // The loading state, the error, the beat or the reviews changed: the page renders again.
    void changed();
    // A read arrived: the progress and the back control are shown again.
    void stateRead();
    // The service refused to step back: the back control goes.
    void backRefused();
    // The read asks for another page.
    void navigate(const QString& route);
    // The service closed the walk.
    void finished(const WalkerCompletion& completion);

private:
    QCoro::Task<void> runRefresh();
    QCoro::Task<void> runFinish();
    QCoro::Task<void> runCommit(nlohmann::ordered_json outputs);
    QCoro::Task<void> runBack();
    QCoro::Task<void> runIntroDone();

    Inputs m_in;
    PendingRequest m_load;
    PendingRequest m_back;
    std::optional<WalkerState> m_state;
    std::optional<QString> m_error;
    QList<PendingCategoryReview> m_pendingReviews;
    bool m_canGoBack = true;
    // Set when a read handed over to a route or to the completion: the page shows loading
    // until it is replaced.
    bool m_handedOver = false;
};
