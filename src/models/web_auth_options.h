#pragma once

#include <QString>

#include <chrono>

// Settings of one web-authentication run.
struct WebAuthOptions {
    // The scheme of the address the service redirects to when the flow ends ("<brand>-auth").
    QString callbackScheme;
    std::chrono::milliseconds timeout = std::chrono::seconds(300);
    // A private browsing profile that keeps no cookies of earlier runs.
    bool preferEphemeral = true;
    // Shown in the window once the callback has been caught; empty shows nothing.
    QString landingPageHtml = {};
};
