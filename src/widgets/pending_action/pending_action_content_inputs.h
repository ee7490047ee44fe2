#pragma once

#include "state/composer_mode.h"
#include "utils/text_controller.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>

// What the contents of the pending action detail page are built from: the record as the service
// sent it, the page's flags and editors, and the intents the page answers. The contents hold no
// state; the page builds them again on every change. Empty intents leave their controls
// disabled.
struct PendingActionContentInputs {
    using Json = nlohmann::ordered_json;

    Json record = Json::object();
    // A decision is under way: every decision control is disabled, primary buttons read
    // "Sending..." (or their own busy text).
    bool isProcessing = false;
    bool isDownloading = false;
    bool isRegenerating = false;
    ComposerMode composerMode = ComposerMode::youPlusAiRefine;
    // The user owns the workspace and decides calendar actions.
    bool isCalendarLeader = false;

    // The reply draft of direct-message and comment replies, and the e-mail reply.
    QPointer<TextController> draftEdit;
    QPointer<TextController> emailReply;

    // The generalized decisions: approve with the defaults, and the decline dialog.
    std::function<void()> approve;
    std::function<void()> decline;
    // Broadcast posts.
    std::function<void()> postNow;
    std::function<void()> declineBroadcast;
    std::function<void()> markBroadcastPosted;
    // "Mark as posted" of a review reply posted by hand.
    std::function<void()> markReplyPosted;
    std::function<void()> sendEmailReply;
    // Downloads items with the toast's noun ("images", "videos", "documents").
    std::function<void(const QList<Json>& items, const QString& label)> download;
    std::function<void()> openPlatform;
    std::function<void(const QString& url)> openUrl;
    std::function<void(const QString& text)> copyText;
    // Opens a route on top of the detail page.
    std::function<void(const QString& location)> push;
    // "Propose new time" of an invitation.
    std::function<void()> proposeAlternative;

    // Multi-recipient actions: the picked recipient keys that are still listed, picking one,
    // and the two approvals.
    QStringList selectedRecipients;
    std::function<void(const Json& recipient)> toggleRecipient;
    std::function<void()> approveAllRecipients;
    std::function<void()> approveSelectedRecipients;
};
