#pragma once

#include "widgets/chat/payload_kind_functions.h"
#include "widgets/proposals/prerequisite_card.h"
#include "widgets/proposals/prerequisite_connect_tile.h"
#include "widgets/proposals/source_adapter_prerequisite_card_state.h"

#include <QPointer>
#include <QString>

#include <memory>

// The name of a source kind (matched without case): "operator_csv" reads "CSV upload",
// "erp_query" "ERP query", "subject_metadata" "Subject metadata", an empty kind "Source";
// any other is split at "_" with each piece's first letter raised, the rest as written.
[[nodiscard]] QString adapterKindLabel(const QString& adapterKind);
// What the card calls the source: the channel label, else nothing for an account to connect,
// else the kind's name.
[[nodiscard]] QString sourceDisplayLabel(const QString& channelLabel, const QString& adapterKind);
// The header sentence of an account to connect: "To <intent>, I need your <label> account
// connected." with the intent's one trailing run of ".", "!" and "?" removed and the intent
// lower-cased; without an intent "I need your <label> account connected to do this."; without
// a label "your account" and "I need a connected account to do this.".
[[nodiscard]] QString sourceWhySentence(const QString& intent, const QString& label);

// The body of a source adapter prerequisite: what the source is for, and either the one
// candidate the agent found, a radio list of its candidates (best first, preselected), or a
// connect tile when it found none.
class SourceAdapterPrerequisiteCard final : public PrerequisiteCard {
    Q_OBJECT
public:
    using State = SourceAdapterPrerequisiteCardState;

    explicit SourceAdapterPrerequisiteCard(
        std::shared_ptr<SourceAdapterPrerequisiteCardState> state, QWidget* parent = nullptr);

    [[nodiscard]] const std::shared_ptr<SourceAdapterPrerequisiteCardState>& state() const
    {
        return m_state;
    }
    [[nodiscard]] QString displayLabel() const;
    // The connect tile shown now (only without candidates), else null; replaced by every
    // rebuild.
    [[nodiscard]] PrerequisiteConnectTile* tile() const { return m_tile; }

    // The tile's action; nothing while connecting or once connected. Connects the display
    // label's service in place, or opens the accounts settings when it has no in-place
    // connection.
    void handleConnectTap();

private:
    void fill(QVBoxLayout* column) override;
    [[nodiscard]] std::function<void()> keepFocus(QWidget* focused) override;
    [[nodiscard]] QWidget* buildConnectCta(const QString& label);

    std::shared_ptr<SourceAdapterPrerequisiteCardState> m_state;
    QPointer<PrerequisiteConnectTile> m_tile;
};

// The kind as the chat's registry serves it. The body of "source-adapter-prerequisite-v1": a
// SourceAdapterPrerequisiteCard of the payload object, or, when the payload is not an object, a
// first-person sentence; the card still offers its answers, and approving sends no edited payload.
// Its confirm event is "confirm-prerequisite-v1" with the card's edited payload while a card shows
// the state (the proposal id only without one); its cancel event "cancel-prerequisite-v1".
[[nodiscard]] DescribedPayloadKind sourceAdapterPrerequisiteKind();
