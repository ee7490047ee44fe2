#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// The unfinished state of one approval card: the note for the agent and the user's edits of the
// proposal, in the form the card's confirm event carries them.
struct HitlDraft final {
    std::optional<QString> note = {};
    // A JSON list; null for none.
    std::shared_ptr<const nlohmann::ordered_json> editedPayload = {};

    // No note but blanks, and no edited payload or an empty list.
    [[nodiscard]] bool isEmpty() const;
};
