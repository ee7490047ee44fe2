#pragma once

#include "widgets/proposals/prerequisite_connect_state.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// What a connection prerequisite card keeps for as long as its interrupt card lives: the
// payload as the last render gave it and the connect tile's flags. The flags are never sent.
class ConnectionPrerequisiteCardState final : public PrerequisiteConnectState {
    Q_OBJECT
public:
    using PrerequisiteConnectState::PrerequisiteConnectState;

    // "provider", trimmed; empty when absent.
    [[nodiscard]] QString provider() const { return text("provider"); }
    // "oauthInitiateUrl", trimmed; none when absent or blank.
    [[nodiscard]] std::optional<QString> initiateUrl() const;
    // "reason", trimmed.
    [[nodiscard]] QString reason() const { return text("reason"); }

    // {"provider", "oauthInitiateUrl" only when there is one}.
    [[nodiscard]] nlohmann::ordered_json composeEditedPayload() const;
};
