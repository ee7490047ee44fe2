#pragma once

#include "models/attachment.h"
#include "models/screen_snapshot.h"

#include <QList>
#include <QString>

#include <any>
#include <optional>

// The extra object of a conversation route: files to send with the first turn, the snapshot of
// the screen the question was asked on and a seed text. Every part may be absent.
struct ConversationHandoff {
    std::optional<QList<Attachment>> attachments;
    std::optional<ScreenSnapshot> screenSnapshot;
    std::optional<QString> seedText;

    // A hand-off as it is; a list of attachments as a hand-off with those attachments; anything
    // else (no extra included) as an empty hand-off.
    [[nodiscard]] static ConversationHandoff fromExtra(const std::any& extra);
};
