#pragma once

#include "models/saga_review.h"
#include "services/artifacts/lease_timers.h"
#include "services/rest/pending_actions/saga_review_api.h"
#include "state/artifact_panel/artifact.h"

#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

// The live review of a broadcast (a saga) in the panel: the sheet last read from the service,
// the user's choice of ready rows, the loading and error state, and an 8-second poll while the
// panel is shown. It has no file, buffer or lease. Every action is sent through the review calls
// and followed by a quiet re-read; nothing here answers the chat (the view does).
//
// Reads may overlap (a poll tick during an action's re-read): each carries the order in which it
// started, and a read that ends after a later-started one has already been applied is dropped,
// so an older sheet never replaces a newer one. No failure leaves the artifact: reads report
// through errorMessage() (non-silent) or not at all (silent), actions answer false. After
// dispose() reads and actions still in flight end without notifying. UI thread only.
class SagaReviewGridArtifact final : public Artifact {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPollInterval{8000};

    // Starts the first (non-silent) read at once. `timers` runs the poll (tests script it).
    SagaReviewGridArtifact(QString interruptId, QString sagaId,
                           std::shared_ptr<LeaseTimers> timers = LeaseTimers::qtTimers(),
                           QObject* parent = nullptr);
    ~SagaReviewGridArtifact() override;

    [[nodiscard]] QString kind() const override { return QStringLiteral("saga-review-grid"); }
    // Fixed for the saga: "live:saga-review:" + its id, whatever the sheet holds.
    [[nodiscard]] QString fingerprint() const override
    {
        return QStringLiteral("live:saga-review:") + m_sagaId;
    }

    [[nodiscard]] const QString& sagaId() const { return m_sagaId; }
    // The chat interrupt that asked for the review; may be empty.
    [[nodiscard]] const QString& interruptId() const { return m_interruptId; }
    [[nodiscard]] const std::optional<SagaReviewResponse>& response() const { return m_response; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_error; }
    [[nodiscard]] bool isPolling() const { return m_pollTimer != nullptr; }

    // A copy, in the order the rows were chosen.
    [[nodiscard]] QStringList selectedPostIds() const { return m_selected; }
    [[nodiscard]] bool isSelected(const QString& postId) const;
    // The rows of all sections, section by section; empty without a sheet.
    [[nodiscard]] QList<SagaReviewRow> allRows() const;

    // Reads the sheet. A non-silent read shows loading first and its failure as the error text;
    // a silent failure changes nothing. A read that finds the saga "COMPLETED" or "ABANDONED"
    // stops the poll. Never fails.
    QCoro::Task<void> refresh(bool silent = false);
    // Shown: starts the poll unless it runs; hidden: stops it.
    void onVisibilityChanged(bool visible) override;

    // Only a ready row (pending, no flags) can be chosen; a second call un-chooses it.
    void toggleSelected(const QString& postId);
    // Chooses exactly the ready rows; always notifies.
    void selectAllUnflagged();
    void clearSelection();

    // Each sends its request, then re-reads quietly; true on success. A failure is logged and
    // changes nothing.
    QCoro::Task<bool> skipRow(QString postId);
    QCoro::Task<bool> editRowVariables(QString postId, SagaReviewVariables variables);
    // False at once, sending nothing, with nothing chosen or blank guidance; sends it trimmed.
    QCoro::Task<bool> regenerateSelected(QString guidance);
    QCoro::Task<bool> cancelRemaining();
    QCoro::Task<bool> release(QString scope, std::optional<int> canaryCount = std::nullopt,
                              QStringList postIds = {});

    static constexpr const char* kLoadError = "Couldn't load this review. Pull to try again.";

protected:
    // Stops the poll when disposed.
    void release() override;

private:
    void startPoll();
    void stopPoll();
    // True when call went through; a failure is logged as "<what> failed: ...".
    [[nodiscard]] static QCoro::Task<bool> sent(const char* what, QCoro::Task<void> call);
    // As sent(), then clears the selection and re-reads quietly while the artifact lives.
    [[nodiscard]] QCoro::Task<bool> sentThenCleared(const char* what, QCoro::Task<void> call);
    [[nodiscard]] const SagaReviewRow* findRow(const QString& postId) const;

    QString m_interruptId;
    QString m_sagaId;
    SagaReviewApi m_api;
    std::shared_ptr<LeaseTimers> m_timers;
    std::unique_ptr<LeaseTimers::Handle> m_pollTimer;
    std::optional<SagaReviewResponse> m_response;
    bool m_loading = true;
    std::optional<QString> m_error;
    QStringList m_selected;
    // The order of the reads started and of the newest one applied.
    quint64 m_readsStarted = 0;
    quint64 m_readApplied = 0;
};
