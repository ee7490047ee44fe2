#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The user's request for changes to a strategy draft (either version) as the service recorded
// it: "resolutionPayload" of a draft resolved as refining. Immutable; read only.
class StrategyDraftResolutionPayload final {
public:
    StrategyDraftResolutionPayload() = default;
    explicit StrategyDraftResolutionPayload(std::optional<QString> refinementNote)
        : m_refinementNote(std::move(refinementNote))
    {
    }

    // Always a record; a non-text "refinementNote" is a type error.
    [[nodiscard]] static StrategyDraftResolutionPayload
    fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const std::optional<QString>& refinementNote() const { return m_refinementNote; }

private:
    std::optional<QString> m_refinementNote;
};
