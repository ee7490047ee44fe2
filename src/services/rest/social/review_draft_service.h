#pragma once

#include <QString>

#include <qcorotask.h>

// What the review page does with the reply the assistant drafted: approve and post it, skip it,
// or have it drafted again. Each call is one POST on the pending action that holds the draft,
// through the shared client; a failure is logged ("[ReviewDraftService] <call> failed: <error>")
// and raised.
class ReviewDraftService final {
public:
    ReviewDraftService() = delete;

    // POST "/pending-actions/<id>/approve" with {"draftText"}: the text exactly as given.
    [[nodiscard]] static QCoro::Task<void> approve(QString pendingActionId, QString draftText);
    // POST "/pending-actions/<id>/reject" with {"rejectionReason": "operator_skip"}.
    [[nodiscard]] static QCoro::Task<void> skip(QString pendingActionId);
    // POST "/pending-actions/<id>/regenerate-draft" with {}.
    [[nodiscard]] static QCoro::Task<void> regenerate(QString pendingActionId);
};
