#pragma once

#include "widgets/proposals/proposal_card_host.h"
#include "models/sequence_proposal_payload_v1.h"
#include "widgets/proposals/proposal_field_schema.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <memory>

// What one follow-up plan proposal card holds for as long as its interrupt card lives: the
// proposal, the text of the name field and the editing flag. The card widget is built from it
// and may be built again at any time without losing the typed name. Interface thread only.
class SequenceProposalCardState final
    : public ProposalItemState,
      public std::enable_shared_from_this<SequenceProposalCardState> {
public:
    [[nodiscard]] QString cardName() const override
    {
        return QStringLiteral("SequenceProposalCard");
    }
    [[nodiscard]] InteractiveProposalCard::Config cardConfig(const std::function<void()>& rebuild,
                                                             QWidget* editToggle) override;

    explicit SequenceProposalCardState(SequenceProposalPayloadV1 proposal);

    [[nodiscard]] const SequenceProposalPayloadV1& proposal() const { return m_proposal; }

    [[nodiscard]] QString nameText() const { return m_name; }
    void setNameText(const QString& text) { m_name = text; }

    // The spec as proposed with the trimmed name (an emptied name is sent empty).
    [[nodiscard]] SequenceProposalSpecV1 composeEditedSpec() const;
    [[nodiscard]] QString heading() const;
    // The trimmed name while not editing; empty while editing.
    [[nodiscard]] QString heroTitle() const;
    // The reasoning while editing, else empty.
    [[nodiscard]] QString heardText() const;

    // The field blocks in display order: the name while editing, what the plan does (when it
    // says), its steps (when it has any) and what happens after a reply.
    [[nodiscard]] QList<ProposalFieldSchema> buildSchema();
    // The open questions after the fields, or null without any.
    [[nodiscard]] QWidget* buildAfterFields() const;

    // The label column of a step: its trimmed schedule label, else "Day " and its day offset.
    [[nodiscard]] static QString stepLabel(const SequenceProposalStepV1& step);

private:
    SequenceProposalPayloadV1 m_proposal;
    QString m_name;
};
