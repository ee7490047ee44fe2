#pragma once

#include "models/attachment.h"
#include "models/screen_snapshot.h"

#include <QList>
#include <QString>

#include <optional>

// The values of a turn besides its text. (These stand outside ChatController so that they can
// default its arguments.)
struct ChatTurnOptions {
    // All are shown on the user's message; only the uploaded ones are sent.
    QList<Attachment> attachments = {};
    // Sent only with the first turn of a new chat.
    std::optional<ScreenSnapshot> screenSnapshot = {};
    // The artifact open in the artifact panel, and its fingerprint.
    std::optional<QString> activeArtifactId = {};
    std::optional<QString> activeArtifactFingerprint = {};
};

struct ChatLoadOptions {
    bool includeArtifacts = false;
    // Drops the result when a reply is streaming by the time it arrives.
    bool skipIfStreaming = false;
};
