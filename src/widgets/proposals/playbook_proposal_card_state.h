#pragma once

#include "widgets/proposals/proposal_card_host.h"
#include "models/playbook_conflict.h"
#include "models/playbook_enums.h"
#include "models/playbook_spec.h"
#include "widgets/proposals/proposal_field_schema.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

// What one playbook rule proposal card holds for as long as its interrupt card lives: the spec
// as changed by the scope picker, the text of its content field, the editing flag and, for a
// rule that contradicts existing ones, how the user settles the conflict. The card widget is
// built from it and may be built again at any time without losing anything typed. Interface
// thread only.
class PlaybookProposalCardState final
    : public ProposalItemState,
      public std::enable_shared_from_this<PlaybookProposalCardState> {
public:
    [[nodiscard]] QString cardName() const override
    {
        return QStringLiteral("PlaybookProposalCard");
    }
    [[nodiscard]] InteractiveProposalCard::Config cardConfig(const std::function<void()>& rebuild,
                                                             QWidget* editToggle) override;

    struct Proposal {
        PlaybookSpec spec;
        PlaybookProposalDisposition disposition = PlaybookProposalDisposition::create;
        // The text of the related rule a merge expands.
        std::optional<QString> existingNoteContent = {};
        QList<PlaybookConflict> conflicts = {};
        // The choice of a conflict restored from a saved draft; the card starts at keepNew
        // without one.
        std::optional<PlaybookConflictResolution> resolution = {};
    };

    explicit PlaybookProposalCardState(Proposal proposal);

    [[nodiscard]] const PlaybookSpec& editedSpec() const { return m_editedSpec; }
    [[nodiscard]] const Proposal& proposal() const { return m_proposal; }

    [[nodiscard]] QString contentText() const { return m_content; }
    void setContentText(const QString& text) { m_content = text; }

    void pickScope(PlaybookScope scope);
    [[nodiscard]] PlaybookConflictResolution resolution() const { return m_resolution; }
    void pickResolution(PlaybookConflictResolution resolution) { m_resolution = resolution; }

    // The item as the user left it: {"spec": the spec with the trimmed content and the picked
    // scope}, and for a conflict "conflictResolution" ("keep-new" unless changed).
    [[nodiscard]] nlohmann::ordered_json composeEditedPayload() const;
    [[nodiscard]] QString heading() const;

    // The content, the scope, the anchor and (for a temporary rule) the validity, in display
    // order; the scope picker changes the state and then calls `rebuild`.
    [[nodiscard]] QList<ProposalFieldSchema> buildSchema(std::function<void()> rebuild);
    // What follows the fields: the before-and-after panels of a merge, the conflicting rules
    // and the choice of a conflict; null when there is nothing to show. The resolution choice
    // changes the state and then calls `rebuild`.
    [[nodiscard]] QWidget* buildAfterFields(std::function<void()> rebuild);

    [[nodiscard]] static QString scopeLabel(PlaybookScope scope);
    // The read-mode scope chip: "Custom: <tag>" for a custom scope with a tag that is not blank,
    // else the scope's label.
    [[nodiscard]] static QString scopeChipText(PlaybookScope scope,
                                               const std::optional<QString>& customTag);
    // "Subject 1a2b3c4d…" for a subject id that is not blank; empty otherwise.
    [[nodiscard]] static QString anchorText(const std::optional<QString>& subjectId);
    // "From 1 Mar 2026  ·  Until 31 May 2026" and its one-sided forms; empty without a date.
    [[nodiscard]] static QString validityText(const std::optional<PlaybookValidity>& validity);

private:
    Proposal m_proposal;
    PlaybookSpec m_editedSpec;
    QString m_content;
    PlaybookConflictResolution m_resolution = PlaybookConflictResolution::keepNew;
};
