#pragma once

#include "models/presentation_edit_proposal_payload_v1.h"
#include "widgets/proposals/proposal_field_schema.h"
#include "widgets/proposals/single_proposal_mounts.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// What the presentation edit card holds for as long as its interrupt card lives: the slide
// position the change applies to (for a move, the position the slide goes to) as typed, and the
// zero-based indexes it gives. Interface thread only.
//
// An add whose position is cleared (or 0) goes to the end of the deck: its index is sent as
// null. A replace, remove or move needs a slide, so there a cleared, 0 or unreadable position
// keeps the proposed index and the field says so; the change is never sent without the index
// it was proposed with.
class PresentationEditProposalCardState final
    : public SingleProposalMounts,
      public std::enable_shared_from_this<PresentationEditProposalCardState> {
public:
    explicit PresentationEditProposalCardState(PresentationEditProposalPayloadV1 item);

    [[nodiscard]] const PresentationEditProposalPayloadV1& proposed() const { return m_item; }
    [[nodiscard]] std::optional<qint64> slideIndex() const { return m_slideIndex; }
    [[nodiscard]] std::optional<qint64> toIndex() const { return m_toIndex; }

    // The text of the one position field (the slide position, or for a move the target).
    [[nodiscard]] QString positionText() const { return m_positionText; }
    void setPositionText(const QString& text);

    // The proposed item with the edited indexes.
    [[nodiscard]] PresentationEditProposalPayloadV1 composeEditedSpec() const;

    // The position field's error, by field key; empty while the typed position is used.
    [[nodiscard]] QHash<QString, QString> fieldErrors() const;

    // The two field blocks; a typed position changes the state and then calls `rebuild`.
    [[nodiscard]] QList<ProposalFieldSchema> buildSchema(std::function<void()> rebuild);

    // 1 and up give that number minus 1; blank, 0 and anything that is not a whole number give
    // none.
    [[nodiscard]] static std::optional<qint64> parsePosition(const QString& text);
    // The title from the proposed slides' headings ("New slide", "Updated slide", ...).
    [[nodiscard]] static QString heroTitle(const PresentationEditProposalPayloadV1& item);
    // "Replacing slide 1 with new content.", "Moving slide 5 to position 2.", ...
    [[nodiscard]] static QString changeDescription(const PresentationEditProposalPayloadV1& item,
                                                   std::optional<qint64> slideIndex,
                                                   std::optional<qint64> toIndex);

private:
    // The field edits the target index (a move) rather than the slide index.
    [[nodiscard]] bool editsTarget() const;
    // A cleared position means something (an add at the end).
    [[nodiscard]] bool blankMeansEnd() const;
    [[nodiscard]] std::optional<qint64> proposedIndex() const;

    PresentationEditProposalPayloadV1 m_item;
    std::optional<qint64> m_slideIndex;
    std::optional<qint64> m_toIndex;
    QString m_positionText;
};
