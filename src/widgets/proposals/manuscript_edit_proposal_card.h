#pragma once

#include "models/manuscript_edit_proposal_payload_v1.h"
#include "widgets/proposals/interactive_proposal_card.h"

#include <QPointer>
#include <QWidget>

// A proposed set of chapter changes as a read-only proposal card: "Update chapters in "<title>"?",
// what the agent heard, and one row per change (each with new text can open a preview). The
// proposal is approved or declined as a whole; the card keeps no edits.
class ManuscriptEditProposalCard final : public QWidget {
    Q_OBJECT
public:
    explicit ManuscriptEditProposalCard(ManuscriptEditProposalPayloadV1 payload,
                                        QWidget* parent = nullptr);

    [[nodiscard]] const ManuscriptEditProposalPayloadV1& payload() const { return m_payload; }
    [[nodiscard]] InteractiveProposalCard* proposalCard() const { return m_card; }

    // "1 change", else the number followed by " changes" (also for none).
    [[nodiscard]] static QString changesLabel(qsizetype count);

private:
    ManuscriptEditProposalPayloadV1 m_payload;
    QPointer<InteractiveProposalCard> m_card;
};
