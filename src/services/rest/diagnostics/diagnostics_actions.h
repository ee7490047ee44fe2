#pragma once

#include "models/user.h"

#include <QString>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

// The support tools of the diagnostics settings: sending the log file, and copying the user id
// in use and the app version. The dialogs and the sheet are drawn by the interface layer; this
// class holds what they do. Toasts go through UiBridge. UI thread only.
class DiagnosticsActions final {
public:
    DiagnosticsActions() = delete;

    static constexpr std::chrono::seconds kUploadTimeLimit{30};

    // What the screen that asked for the upload provides. Every member may be empty.
    struct UploadScreen {
        // The screen is still shown.
        std::function<bool()> isMounted;
        // Shows the progress dialog ("Uploading logs…", "Tap back to cancel"); the dialog calls
        // `closedByUser` when the user dismisses it (the upload goes on).
        std::function<void(std::function<void()> closedByUser)> showProgress;
        // Closes the progress dialog. Called at most once, and only while it is still open.
        std::function<void()> closeProgress;
    };

    // Uploads the log file with a 30 s time limit (the upload itself goes on after it), then
    // closes the dialog and shows "Logs uploaded" or "Failed to upload logs" with the failure's
    // text. When the screen is gone by then, nothing more happens. Never fails.
    static QCoro::Task<void> handleUploadLogs(UploadScreen screen);

    // The id the copy sheet offers and whose it is.
    struct CopyTarget {
        std::optional<QString> id;
        QString name;
    };
    // Acting for a leader: that leader's id and name ("Leader" without one); otherwise the
    // signed-in user's id and name ("You" without one); no id without a user.
    [[nodiscard]] static CopyTarget copyTarget(const std::optional<QString>& activeLeaderId,
                                               const std::optional<QString>& leaderName,
                                               const std::optional<User>& user);

    // The "User ID" row: copies the id and shows "Copied <name>'s User ID" while the screen is
    // shown. Does nothing without an id (the row is disabled).
    static void copyUserId(const CopyTarget& target, bool screenShown);
    // The "Version Number" row: copies AppVersion::displayString() and shows "Copied <version>",
    // or the error toast "No version available" while the version is unknown.
    static void copyVersion(bool screenShown);

    // Tests only: another time limit (zero or less restores kUploadTimeLimit).
    static void setUploadTimeLimitForTesting(std::chrono::milliseconds limit);
};
