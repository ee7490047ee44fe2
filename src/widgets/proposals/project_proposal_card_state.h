#pragma once

#include "widgets/proposals/proposal_card_host.h"
#include "models/project_proposal_payload_v1.h"
#include "widgets/proposals/proposal_field_schema.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <memory>

// What one project proposal card holds for as long as its interrupt card lives: the proposal as
// read, the text of its name field and the editing flag. The card widget is built from it and
// may be built again at any time without losing what was typed. Interface thread only.
class ProjectProposalCardState final
    : public ProposalItemState,
      public std::enable_shared_from_this<ProjectProposalCardState> {
public:
    [[nodiscard]] QString cardName() const override
    {
        return QStringLiteral("ProjectProposalCard");
    }
    [[nodiscard]] InteractiveProposalCard::Config cardConfig(const std::function<void()>& rebuild,
                                                             QWidget* editToggle) override;

    explicit ProjectProposalCardState(ProjectProposalPayloadV1 item);

    [[nodiscard]] const ProjectProposalPayloadV1& item() const { return m_item; }
    [[nodiscard]] const QString& nameText() const { return m_name; }
    void setNameText(const QString& text) { m_name = text; }

    // The spec as proposed with the trimmed name field (an emptied name is sent empty).
    [[nodiscard]] ProjectProposalSpec composeEditedSpec() const;
    // The trimmed name while not editing; empty while editing.
    [[nodiscard]] QString heroTitle() const;
    // The field blocks in display order: the name (only while editing), what it is, the target
    // date and the members it starts with, each of the last three only when there is one.
    [[nodiscard]] QList<ProposalFieldSchema> buildSchema();

private:
    ProjectProposalPayloadV1 m_item;
    QString m_name;
};
