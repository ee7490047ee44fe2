#pragma once

#include "widgets/proposals/proposal_card_host.h"
#include "models/routine_proposal_payload_v1.h"
#include "widgets/proposals/proposal_field_schema.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <memory>

// What one routine proposal card holds for as long as its interrupt card lives: the proposal,
// the texts of the name and action fields and the editing flag. The card widget is built from
// it and may be built again at any time without losing anything typed. Interface thread only.
class RoutineProposalCardState final
    : public ProposalItemState,
      public std::enable_shared_from_this<RoutineProposalCardState> {
public:
    [[nodiscard]] QString cardName() const override
    {
        return QStringLiteral("RoutineProposalCard");
    }
    [[nodiscard]] InteractiveProposalCard::Config cardConfig(const std::function<void()>& rebuild,
                                                             QWidget* editToggle) override;

    explicit RoutineProposalCardState(RoutineProposalPayloadV1 proposal);

    [[nodiscard]] const RoutineProposalPayloadV1& proposal() const { return m_proposal; }

    [[nodiscard]] QString nameText() const { return m_name; }
    [[nodiscard]] QString actionText() const { return m_action; }
    void setNameText(const QString& text) { m_name = text; }
    void setActionText(const QString& text) { m_action = text; }

    // True when the proposal changes a routine the user already has.
    [[nodiscard]] bool isAdjustExisting() const;
    // The spec as the user left it: the trimmed name and action (an emptied field is sent
    // empty); the intent, schedule, zone and schedule label as proposed.
    [[nodiscard]] RoutineProposalSpecV1 composeEditedSpec() const;
    [[nodiscard]] QString heading() const;
    // Empty while editing. A new routine: the trimmed name. An adjustment: "Adjusting: " and
    // the trimmed name, else the existing routine's trimmed name; empty when both are.
    [[nodiscard]] QString heroTitle() const;
    // The reasoning while editing, else empty.
    [[nodiscard]] QString heardText() const;

    // The field blocks of a new routine and of an adjustment, in display order (the name only
    // while editing).
    [[nodiscard]] QList<ProposalFieldSchema> buildSchema();
    [[nodiscard]] QList<ProposalFieldSchema> buildAdjustSchema();
    // The open questions after the fields, or null without any.
    [[nodiscard]] QWidget* buildAfterFields() const;

private:
    [[nodiscard]] ProposalFieldSchema nameField();

    RoutineProposalPayloadV1 m_proposal;
    QString m_name;
    QString m_action;
};
