#pragma once

#include "widgets/proposals/proposal_card_host.h"
#include "models/mandate_spec.h"
#include "widgets/proposals/proposal_field_schema.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

// What one rule (mandate) proposal card holds for as long as its interrupt card lives: the spec
// as changed by the pickers, the texts of its name, condition and action fields and the editing
// flag. The card widget is built from it and may be built again at any time without losing
// anything typed. Interface thread only.
class MandateProposalCardState final
    : public ProposalItemState,
      public std::enable_shared_from_this<MandateProposalCardState> {
public:
    [[nodiscard]] QString cardName() const override
    {
        return QStringLiteral("MandateProposalCard");
    }
    [[nodiscard]] InteractiveProposalCard::Config cardConfig(const std::function<void()>& rebuild,
                                                             QWidget* editToggle) override;

    struct Proposal {
        MandateSpec spec;
        MandateProposalDisposition disposition = MandateProposalDisposition::create;
        std::optional<QString> existingMandateName = {};
        std::optional<QString> extendsMandateName = {};
        QStringList boundToAddenda = {};
    };

    explicit MandateProposalCardState(Proposal proposal);

    [[nodiscard]] const MandateSpec& editedSpec() const { return m_editedSpec; }
    [[nodiscard]] const Proposal& proposal() const { return m_proposal; }

    [[nodiscard]] QString nameText() const { return m_name; }
    [[nodiscard]] QString conditionText() const { return m_condition; }
    [[nodiscard]] QString actionText() const { return m_action; }
    void setNameText(const QString& text) { m_name = text; }
    void setConditionText(const QString& text) { m_condition = text; }
    void setActionText(const QString& text) { m_action = text; }

    void pickPriority(MandateSpecPriority priority);
    void pickActionType(MandateActionType type);
    void pickRequiresApproval(bool requiresApproval);

    // The spec as the user left it: the pickers' choices and the trimmed texts (an empty action
    // means observe only); everything else as proposed.
    [[nodiscard]] MandateSpec composeEditedSpec() const;
    [[nodiscard]] QString heading() const;
    // The trimmed name while not editing; empty while editing.
    [[nodiscard]] QString heroTitle() const;

    // The seven field blocks in display order (the name left out while not editing); the picker
    // callbacks change the state and then call `rebuild`.
    [[nodiscard]] QList<ProposalFieldSchema> buildSchema(std::function<void()> rebuild);

    // The label of one scope entry: "twitter.layer2" reads "Twitter (filter out)",
    // "youtube.layer3" "YouTube (alerts)", "reddit" "Reddit".
    [[nodiscard]] static QString humanReadableBoundTo(const QString& entry);
    // The label of the action type chip: the first clause of the action (without a leading
    // "and", "but" or "or", first letter in capitals, at most 40 characters cut back to a word),
    // or the action type's label when the action gives none.
    [[nodiscard]] static QString deriveActionLabel(const QString& action, MandateActionType type);
    // "I'm extending "<name>" — adding A, B and C." and its unnamed form.
    [[nodiscard]] static QString extendText(const std::optional<QString>& extendedName,
                                            const QStringList& addenda);
    [[nodiscard]] static QString actionTypeLabel(MandateActionType type);
    [[nodiscard]] static QString priorityLabel(MandateSpecPriority priority);

private:
    Proposal m_proposal;
    MandateSpec m_editedSpec;
    QString m_name;
    QString m_condition;
    QString m_action;
};
