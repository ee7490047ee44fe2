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

    // The folder a web-auth window keeps a persistent profile's data in; it registers it when it
    // creates such a profile. Empty restores the default: on Windows "EBWebView" in the
    // temporary folder (the system web view's); elsewhere none, because the sign-in window's
    // profile is off the record and keeps nothing on disk.
    static void setDataFolder(const QString& path);
    // Empty when there is nothing to reset.
    [[nodiscard]] static QString dataFolder();

    // Deletes the folder with everything in it; a missing folder, or none, finishes at once. A
    // link is never followed: a folder that is itself a link is left alone with a line, and a
    // link inside is removed as a link, its target untouched. A folder held open is tried three
    // times, 300 ms apart, then left with a line. Never fails.
    static QCoro::Task<void> clear();

    // Tests only: the pause between attempts (zero or less restores kRetryDelay).
    static void setRetryDelayForTesting(std::chrono::milliseconds delay);
};
