#pragma once

#include "models/json_object.h"
#include "utils/timestamp.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

// The four calls that finish a decision the assistant prepared: compose a draft for a channel,
// approve (send) it, put it off, bring it back. Stateless; one shared constant instance.
class DecisionDraftActionApi final {
public:
    [[nodiscard]] static const DecisionDraftActionApi& instance();

    // The "data"."payload" object of a success reply. Fails with DecisionComposeError for a
    // refusal or a reply of another shape.
    [[nodiscard]] QCoro::Task<JsonObject> compose(QString pendingActionId, QString channel) const;
    // Sends "draftText" (trimmed) only when it is not blank. Refusals fail with
    // DecisionApproveError.
    [[nodiscard]] QCoro::Task<void> approve(QString pendingActionId, QString chosenChannel,
                                            std::optional<QString> draftText = std::nullopt) const;
    // "until" goes out as UTC ISO-8601 whatever the zone of the value.
    [[nodiscard]] QCoro::Task<void> hold(QString pendingActionId, Timestamp until) const;
    [[nodiscard]] QCoro::Task<void> reopen(QString pendingActionId) const;

private:
    DecisionDraftActionApi() = default;
};
