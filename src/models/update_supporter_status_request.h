#pragma once

#include "models/supporter_enums.h"

#include <nlohmann/json_fwd.hpp>

// The body that changes the status of a supporter relationship. Only written; the client sends
// it when a leader ends a relationship, with status terminated.
class UpdateSupporterStatusRequest final {
public:
    explicit UpdateSupporterStatusRequest(SupporterStatus status)
        : m_status(status)
    {
    }

    // {"status": wire text}.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] SupporterStatus status() const { return m_status; }

private:
    SupporterStatus m_status;
};
