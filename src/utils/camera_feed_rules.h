#pragma once

#include <QString>

// The rules of a live camera feed shown in an embedded web view.
class CameraFeedRules final {
public:
    CameraFeedRules() = delete;

    // What the web view of one feed may do. Nothing reaches the program from the page (no
    // bridge object, no local files).
    struct ViewSettings {
        bool mediaPlaysWithoutGesture = true;
        bool inlineMediaPlayback = true;
        // Insecure (http) content inside a secure page: never. A plain http feed is loaded as
        // an http page, which needs no exception.
        bool allowInsecureContent = false;
        bool localFileAccess = false;
        bool nativeBridge = false;
        bool scrollBars = false;

        friend bool operator==(const ViewSettings&, const ViewSettings&) = default;
    };

    static constexpr int kWatchdogMs = 10000;

    // True for an absolute http or https address with a host: the only links a feed may load,
    // open in the browser or use as a picture (stream, thumbnail, avatar).
    [[nodiscard]] static bool isWebLink(const QString& address);
    // The direct picture stream: `streamUrl` when it is a web link, else none (empty).
    [[nodiscard]] static QString effectiveStream(const QString& streamUrl);
    [[nodiscard]] static ViewSettings settingsFor(const QString& source);

    // scheme://authority/ of an address with an authority, else the address unchanged.
    [[nodiscard]] static QString originOf(const QString& address);
    // The minimal document that shows the stream's picture filling the box.
    [[nodiscard]] static QString directStreamDocument(const QString& streamUrl);
    // "&", then the double quote, then "<", then ">".
    [[nodiscard]] static QString escapeAttribute(const QString& text);
    // Hides the hosting page's own chrome and scroll bars after each load of an embed page.
    [[nodiscard]] static QString embedStyleSheet();
    // The bar shows unless it hides itself, and then still while hovered, loading or failed.
    [[nodiscard]] static bool chromeVisible(bool autoHide, bool hovered, bool loading, bool failed);
};
