#pragma once

#include <QString>

#include <qcorotask.h>

#include <chrono>

// Deletes the data folder of the sign-in web view (cookies and site storage), so that the next
// web sign-in does not start inside the previous account. Run before the X sign-in opens again
// for another account. UI thread only.
class WindowsAuthWebviewReset final {
public:
    WindowsAuthWebviewReset() = delete;

    static constexpr int kAttempts = 3;
    static constexpr std::chrono::milliseconds kRetryDelay{300};

    // The folder the web-auth window keeps its profile's data in; it registers it when it
    // creates its profile. Empty restores the default: "EBWebView" in the temporary folder.
    static void setDataFolder(const QString& path);
    [[nodiscard]] static QString dataFolder();

    // Deletes the folder with everything in it; a missing folder finishes at once. A folder held
    // open is tried three times, 300 ms apart, then left with a line. Never fails.
    static QCoro::Task<void> clear();

    // Tests only: the pause between attempts (zero or less restores kRetryDelay).
    static void setRetryDelayForTesting(std::chrono::milliseconds delay);
};
