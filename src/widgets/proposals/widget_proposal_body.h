#pragma once

#include "models/widget_spec.h"
#include "widgets/chat/payload_kind_functions.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

// One proposed home card as read from the payload.
struct WidgetProposalEnvelope {
    WidgetSpec spec;
    WidgetProposalDisposition disposition = WidgetProposalDisposition::create;
    std::optional<QString> existingWidgetName;
    // The name of what the card watches.
    std::optional<QString> headline;
};

// One payload entry: a map with a "spec" map; "disposition", "existingWidgetName" and
// "headline" read tolerantly (a value of the wrong type is absent). None for anything else, and
// for a spec whose ids have the wrong types.
[[nodiscard]] std::optional<WidgetProposalEnvelope>
parseWidgetProposalEnvelope(const nlohmann::ordered_json& entry);

// The kind as the chat's registry serves it, from its description. The body of a home card
// proposal: one editable ProposalItemCard per proposed card (a column of cards 12 px apart for
// several; there is no keep-or-drop table for this kind). Keeps the card states in `controller`
// across renders while the cards are the same. A payload with no readable card shows a first-person
// sentence instead and sets controller.unreadable.
[[nodiscard]] DescribedPayloadKind widgetProposalKind();
