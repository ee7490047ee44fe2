#pragma once

#include "models/conversation_handoff.h"
#include "models/screen_snapshot.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Opens a new chat seeded with a snapshot of the current page and a prompt. The prompt becomes
// the new chat's draft; nothing is sent until the user sends it. UI thread only.
class ScreenContextDeeplinkButton final {
public:
    static constexpr const char* kLocation = "/conversation/new";

    using SnapshotBuilder = std::function<std::optional<ScreenSnapshot>(
        ScreenIntent intent, const std::optional<QString>& targetEntityId)>;
    // Pushes `location` above the current page with `handoff` as the route's extra.
    using Navigator = std::function<void(QWidget* context, const QString& location,
                                         const ConversationHandoff& handoff)>;

    // Asks `builder` for the snapshot of the intent to add a goal (no target entity) and pushes
    // "/conversation/new" with a hand-off of that snapshot and `prompt` as the seed text (no
    // attachments). A missing builder gives no snapshot.
    static void summon(QWidget* context, const QString& prompt, const SnapshotBuilder& builder);

    // The router installs the navigator that carries hand-offs; an empty one restores the
    // default, which can only push the location through NavigationSink.
    static void setNavigator(Navigator navigator);

    ScreenContextDeeplinkButton() = delete;
};
