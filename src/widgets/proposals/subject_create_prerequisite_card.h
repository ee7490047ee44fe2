#pragma once

#include "theme/ui/elegant/elegant_select.h"
#include "widgets/chat/payload_kind_functions.h"
#include "widgets/proposals/prerequisite_card.h"
#include "widgets/proposals/proposal_text_field.h"
#include "widgets/proposals/subject_create_prerequisite_card_state.h"

#include <QPointer>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>

// The plain text of a picked-up value: "—" for null, a text as it stands, a number in its
// decimal form, true or false, and a list or object as compact JSON.
[[nodiscard]] QString subjectHintValueText(const nlohmann::ordered_json& value);

// The body of a subject create prerequisite: the subject the agent would add, with its name and
// kind to correct, why it wants it and what it already picked up. Typing keeps the card as it
// is; choosing a kind draws it again (the chip follows the choice).
class SubjectCreatePrerequisiteCard final : public PrerequisiteCard {
    Q_OBJECT
public:
    using State = SubjectCreatePrerequisiteCardState;

    explicit SubjectCreatePrerequisiteCard(
        std::shared_ptr<SubjectCreatePrerequisiteCardState> state, QWidget* parent = nullptr);

    [[nodiscard]] const std::shared_ptr<SubjectCreatePrerequisiteCardState>& state() const
    {
        return m_state;
    }
    // The controls shown now; replaced by every rebuild.
    [[nodiscard]] ProposalTextField* nameField() const { return m_name; }
    [[nodiscard]] ElegantSelect* categoryPicker() const { return m_picker; }

    // Sets the kind and draws the card again.
    void chooseCategory(const QString& category);

private:
    void fill(QVBoxLayout* column) override;
    [[nodiscard]] std::function<void()> keepFocus(QWidget* focused) override;

    std::shared_ptr<SubjectCreatePrerequisiteCardState> m_state;
    QPointer<ProposalTextField> m_name;
    QPointer<ElegantSelect> m_picker;
};

// The kind as the chat's registry serves it. The body of "subject-create-prerequisite-v1": a
// SubjectCreatePrerequisiteCard of the payload object, or, when the payload is not an object, a
// first-person sentence; the card still offers its answers, and approving sends no edited payload.
// Its confirm event is "confirm-prerequisite-v1" with the card's edited payload while a card shows
// the state (the proposal id only without one); its cancel event "cancel-prerequisite-v1".
[[nodiscard]] DescribedPayloadKind subjectCreatePrerequisiteKind();
