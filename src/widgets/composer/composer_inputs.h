#pragma once

#include "models/attachment.h"
#include "state/ai_status_row_state.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/attachment_staging_controller.h"
#include "state/composer_capabilities.h"
#include "state/composer_mode.h"
#include "utils/text_controller.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Everything a host gives the chat composer on each build. The composer keeps none of it
// between builds; the text controller and the staging controller stay the host's.
struct ComposerInputs {
    using SendCallback =
        std::function<void(const QString& text, const QList<Attachment>& attachments)>;

    // Shared with the host, which reads and clears the text. Required.
    QPointer<TextController> textController;
    // Optional: without it the bar makes and owns its own.
    QPointer<AttachmentStagingController> staging;
    // Left and right padding of the desktop bar (hosts pass 0 to 20).
    double horizontalPadding = 0;
    SendCallback onSend;
    // The hint when mode and capabilities give none.
    QString defaultHint;
    bool enabled = true;
    // A send is under way: the bar refuses another.
    bool loading = false;
    // A reply streams: the send button becomes "Stop".
    bool streaming = false;
    std::function<void()> onStop;
    bool showAttachButton = true;
    bool autofocus = false;
    // When set, the conversation's bound-artifact chips stand above the bar (read from
    // `artifactPanel`).
    std::optional<QString> conversationId;
    QPointer<ArtifactPanelController> artifactPanel;
    bool showDisclaimer = false;
    // Called on every change of the text.
    std::function<void(const QString& text)> onStartedTyping;
    // Replaces the bar's own dictation on the microphone button.
    std::function<void()> onVoice;
    // The attach button offers "Pick from your library".
    std::function<void()> onPickFromLibrary;
    ComposerMode mode = ComposerMode::youPlusAiRefine;
    // None reads as ComposerCapabilities::aiOnly().
    std::shared_ptr<const ComposerCapabilities> capabilities;
    // Called with the mode the user picked in the toggle; the host decides whether to switch.
    std::function<void(ComposerMode mode)> onModeChange;
    AiStatusRowState aiStatus = AiStatusRowState::idle;
    // Places the mode toggle inside the home-style bar instead of below it.
    bool toggleInsideCompactBar = false;
};
