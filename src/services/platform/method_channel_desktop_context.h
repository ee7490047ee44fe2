#pragma once

#include "models/desktop_context_capture_result.h"
#include "models/desktop_context_channel_event.h"
#include "models/desktop_context_foreground_info.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <memory>
#include <optional>

class NativeEventSource;

// What one message of the native event stream reads as: an event, nothing (a message of another
// kind, or one that is dropped), or an error (values of the wrong types).
struct DesktopContextChannelMessage {
    std::optional<DesktopContextChannelEvent> event;
    std::optional<QString> error;
};

// Reads one message of the event stream: a map with a text "type" ("foregroundChanged" with a
// "foreground" map, "sessionLocked", "sessionUnlocked", "permissionChanged" with an optional
// boolean "granted", "observerError" with optional texts "code" and "message").
[[nodiscard]] DesktopContextChannelMessage
parseDesktopContextChannelMessage(const nlohmann::ordered_json& message);

// A plain native value (maps with text keys, lists, texts, booleans, whole and real numbers) as
// JSON; whole numbers stay whole.
[[nodiscard]] nlohmann::ordered_json nativeValueToJson(const QVariant& value);

// The client's end of the desktop-context plug-in: four calls on the method channel and one
// stream of events, each turned into the desktop-context records. Nothing here throws: every call
// has its fallback, and every failure other than a missing plug-in writes one diagnostic line.
// The stream is one for every listener: events() connects to the native source on first use and
// stays connected for the life of this object.
class MethodChannelDesktopContext final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxChars = 12000;
    static constexpr int kTimeoutMs = 800;

    explicit MethodChannelDesktopContext(QObject* parent = nullptr);
    ~MethodChannelDesktopContext() override;

    // True when the plug-in now observes and will send events; false on a null reply, without a
    // plug-in and on any failure.
    [[nodiscard]] QCoro::Task<bool> startObserving();
    [[nodiscard]] QCoro::Task<void> stopObserving();
    [[nodiscard]] QCoro::Task<std::optional<DesktopContextForegroundInfo>> getForegroundWindow();
    // Asks for at most kMaxChars characters within kTimeoutMs; puts no time limit of its own.
    // Given the window it is meant for, it sends that window's id (when known) and process id,
    // and the plug-in answers the error "foreground_changed" instead of reading another window.
    [[nodiscard]] QCoro::Task<CaptureResult>
    captureNow(bool includeBrowser, bool includeText,
               std::optional<DesktopContextForegroundInfo> window = std::nullopt);

    // The stream: connect to event() after calling this once.
    MethodChannelDesktopContext& events();

Q_SIGNALS:
    void event(const DesktopContextChannelEvent& event);

private:
    void onMessage(const QVariant& message);

    std::shared_ptr<NativeEventSource> m_source;
    bool m_streamBuilt = false;
};
