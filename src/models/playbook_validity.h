#pragma once

#include "utils/timestamp.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The window in which a playbook holds; either side may be open. Immutable.
class PlaybookValidity final {
public:
    // Open on both sides.
    PlaybookValidity() = default;
    PlaybookValidity(std::optional<Timestamp> from, std::optional<Timestamp> until)
        : m_from(from)
        , m_until(until)
    {
    }

    // Never fails: "from" and "until" are read when they are text holding an ISO-8601 date or
    // date-time, and as absent otherwise; a value that is not an object reads like {}.
    [[nodiscard]] static PlaybookValidity fromJson(const nlohmann::ordered_json& json);
    // "from" then "until", each only when present: an open window writes {}.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const std::optional<Timestamp>& from() const { return m_from; }
    [[nodiscard]] const std::optional<Timestamp>& until() const { return m_until; }

private:
    std::optional<Timestamp> m_from;
    std::optional<Timestamp> m_until;
};
