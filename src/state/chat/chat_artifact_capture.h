#pragma once

#include "models/artifact_pre_open_signal.h"
#include "models/bound_artifact.h"
#include "models/message.h"

#include <QList>
#include <QSet>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The artifacts of a turn: binds the announced ones to the reply's metadata "artifacts" and
// makes each artifact id, and each file name about to be created, announce at most once per turn.
class ChatArtifactCapture final {
public:
    struct Captured {
        // The reply with the new artifacts appended; nothing without a reply or without artifacts.
        std::optional<Message> reply;
        // Not announced before in this turn; empty when there is nothing to announce.
        QList<BoundArtifact> announced;
    };

    void clearTurn();

    // For the "message" and "artifacts" events: the top-level "artifacts" list, else the one of
    // "metadata". A list item that is an object but no readable artifact throws JsonReadError.
    [[nodiscard]] Captured capture(const nlohmann::ordered_json& event,
                                   const std::optional<Message>& reply);
    // For a "tool_execution" of a creating tool: a signal when "data"."args" names a file and a
    // kind not yet pre-opened in this turn and the tool is (still) executing.
    [[nodiscard]] std::optional<ArtifactPreOpenSignal>
    maybePreOpen(const nlohmann::ordered_json& data, const nlohmann::ordered_json& metadata);

private:
    QSet<QString> m_announcedIds;
    QSet<QString> m_preOpenedFileNames;
};
