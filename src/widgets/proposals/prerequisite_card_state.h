#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <memory>

// What every prerequisite card's state keeps for as long as its interrupt card lives: the
// payload as the last render gave it, and how many cards show the state now. A kind adds what
// the user picks and how it reads the payload.
class PrerequisiteCardState {
public:
    explicit PrerequisiteCardState(const nlohmann::ordered_json& payload);
    virtual ~PrerequisiteCardState();
    PrerequisiteCardState(const PrerequisiteCardState&) = delete;
    PrerequisiteCardState& operator=(const PrerequisiteCardState&) = delete;

    void setPayload(const nlohmann::ordered_json& payload);
    [[nodiscard]] const nlohmann::ordered_json& payload() const { return *m_payload; }
    // The payload's text under `key`, trimmed; empty when absent or not text.
    [[nodiscard]] QString text(const char* key) const;

    // Whether a card shows this state now.
    [[nodiscard]] bool isMounted() const { return m_mounts > 0; }
    void attach() { ++m_mounts; }
    void detach() { m_mounts = std::max(0, m_mounts - 1); }

private:
    std::shared_ptr<const nlohmann::ordered_json> m_payload;
    int m_mounts = 0;
};
