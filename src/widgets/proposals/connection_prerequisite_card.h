#pragma once

#include "widgets/chat/payload_kind_functions.h"
#include "widgets/proposals/connection_prerequisite_card_state.h"
#include "widgets/proposals/prerequisite_card.h"
#include "widgets/proposals/prerequisite_connect_tile.h"

#include <QPointer>
#include <QString>

#include <memory>

// The service's name as the cards show it: a known provider by its table (matched without
// case), "this vendor" for an empty one, any other split at "_" with each piece's first letter
// raised ("google_ads" reads "Google Ads"; the rest of each piece is kept as written).
[[nodiscard]] QString providerLabel(const QString& provider);

// The body of a connection prerequisite: which service the agent needs, a connect tile that
// connects it in place where the service allows (else opens the initiate address or the
// accounts settings), a note on what "Save for later" does, and why the agent needs it.
class ConnectionPrerequisiteCard final : public PrerequisiteCard {
    Q_OBJECT
public:
    using State = ConnectionPrerequisiteCardState;

    explicit ConnectionPrerequisiteCard(std::shared_ptr<ConnectionPrerequisiteCardState> state,
                                        QWidget* parent = nullptr);

    [[nodiscard]] const std::shared_ptr<ConnectionPrerequisiteCardState>& state() const
    {
        return m_state;
    }
    // The tile shown now; replaced by every rebuild.
    [[nodiscard]] PrerequisiteConnectTile* tile() const { return m_tile; }
    [[nodiscard]] QString label() const;

    // The tile's action; nothing while connecting or once connected. A service without an
    // in-place connection opens the initiate address: a route in the app, an http(s) address
    // in the browser; when neither opened, the accounts settings.
    void openConnectFlow();

private:
    void fill(QVBoxLayout* column) override;
    [[nodiscard]] std::function<void()> keepFocus(QWidget* focused) override;

    std::shared_ptr<ConnectionPrerequisiteCardState> m_state;
    QPointer<PrerequisiteConnectTile> m_tile;
};

// The kind as the chat's registry serves it. The body of "connection-prerequisite-v1": a
// ConnectionPrerequisiteCard of the payload object, or, when the payload is not an object, a
// first-person sentence; the card still offers its answers, and approving sends no edited payload.
// Its confirm event is "confirm-prerequisite-v1" with the card's edited payload while a card shows
// the state (the proposal id only without one); its cancel event "cancel-prerequisite-v1".
[[nodiscard]] DescribedPayloadKind connectionPrerequisiteKind();
