#pragma once

#include "widgets/proposals/prerequisite_connect_state.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// What a connection prerequisite card keeps for as long as its interrupt card lives: the
// payload as the last render gave it and the connect tile's flags. The flags are never sent.
class ConnectionPrerequisiteCardState final : public PrerequisiteConnectState {
    Q_OBJECT
public:
    explicit ConnectionPrerequisiteCardState(const nlohmann::ordered_json& payload);
    ~ConnectionPrerequisiteCardState() override;

    void setPayload(const nlohmann::ordered_json& payload);
    [[nodiscard]] const nlohmann::ordered_json& payload() const { return *m_payload; }

    // "provider", trimmed; empty when absent.
    [[nodiscard]] QString provider() const;
    // "oauthInitiateUrl", trimmed; none when absent or blank.
    [[nodiscard]] std::optional<QString> initiateUrl() const;
    // "reason", trimmed.
    [[nodiscard]] QString reason() const;

    // {"provider", "oauthInitiateUrl" only when there is one}.
    [[nodiscard]] nlohmann::ordered_json composeEditedPayload() const;

private:
    std::shared_ptr<const nlohmann::ordered_json> m_payload;
};
