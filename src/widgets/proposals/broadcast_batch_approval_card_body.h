#pragma once

#include "models/broadcast_batch_approval_payload_v1.h"
#include "theme/ui/design_button.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"

#include <QPointer>
#include <QString>
#include <QWidget>

// The body of a broadcast batch waiting for release: the batch's title with its review state,
// a summary of what goes out on which channel (and how many posts need a fix), then either a
// button that opens the review of the whole batch in the artifact panel, or, for one post with
// its preview, that post in full with a "Review & edit" link to the same review. Keeps no state.
class BroadcastBatchApprovalCardBody final : public QWidget {
    Q_OBJECT
public:
    struct StateChip {
        QString text;
        ElegantTone tone;
    };

    BroadcastBatchApprovalCardBody(BroadcastBatchApprovalPayloadV1 payload, QString conversationId,
                                   QString proposalId, QWidget* parent = nullptr);

    // The chip of a review state: "Waiting for your review" and so on; "Needs a look" (neutral)
    // for a state it does not know.
    [[nodiscard]] static StateChip stateChip(const QString& reviewState);
    // "2 posts · 1 call"; without channel summaries the total and " items".
    [[nodiscard]] static QString summaryLine(const BroadcastBatchApprovalPayloadV1& payload);
    // The summary line with " — N need a fix" when posts are flagged.
    [[nodiscard]] static QString summaryText(const BroadcastBatchApprovalPayloadV1& payload);
    // "call", "post", "message" or "item" for a platform name, in any letter case.
    [[nodiscard]] static QString unitFor(const QString& platform);
    // Whether the body shows the single post in full rather than the review button.
    [[nodiscard]] static bool showsSinglePost(const BroadcastBatchApprovalPayloadV1& payload);

    [[nodiscard]] const BroadcastBatchApprovalPayloadV1& payload() const { return m_payload; }
    // The review button or the "Review & edit" link.
    [[nodiscard]] DesignButton* reviewButton() const { return m_review; }

    // Opens the batch's review in the app-wide artifact panel; without a panel (no interface
    // root) it is logged and nothing opens.
    void openSagaReview();

private:
    BroadcastBatchApprovalPayloadV1 m_payload;
    QString m_conversationId;
    QString m_proposalId;
    QPointer<DesignButton> m_review;
};
