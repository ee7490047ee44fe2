#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class ArtifactPanelController;
class QWidget;
struct MediaAsset;

// What the markdown renderer and the link cards open links through: the in-app router's push,
// the artifact panel, the layout class, the outside browser and the full-screen media viewer.
// The interface root installs the real handlers (the app's panel, and the launch through the UI
// bridge); tests install their own. UI thread only.
struct ChatLinkEnvironment {
    // Pushes an in-app path; may throw.
    std::function<void(const QString& location)> push;
    // Opens a new chat with `text` as its unsent draft; may throw.
    std::function<void(const QString& text)> startDraft;
    // The app-wide panel controller, or null where none is provided.
    std::function<ArtifactPanelController*()> panel;
    std::function<bool(const QWidget* context)> isExpanded;
    // Hands an address to the platform; true when it took it. Only called for addresses that
    // pass isLaunchable. None in a fresh run: nothing is launched until the app installs it.
    std::function<bool(const QUrl& url)> launch;
    std::function<void(QWidget* context, const QList<MediaAsset>& assets, int start)> showMedia;

    [[nodiscard]] static ChatLinkEnvironment& current();
    // The handlers of a fresh run (tests restore them with this).
    [[nodiscard]] static ChatLinkEnvironment defaults();

    // Links from the agent or outside content leave the application only as http, https or
    // mailto addresses.
    [[nodiscard]] static bool isLaunchable(const QUrl& url);
    // Addresses the artifact panel may fetch: http and https with a host.
    [[nodiscard]] static bool isPanelUrl(const QUrl& url);

    enum class LaunchResult { launched, cannotLaunch, refused };
    // Parses and launches `url` when its scheme is allowed; a refused scheme is logged here.
    // Throws what the platform handler throws.
    static LaunchResult launchExternal(const QString& url);
};
