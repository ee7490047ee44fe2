#pragma once

#include "models/desktop_context.h"
#include "models/desktop_context_channel_event.h"
#include "models/desktop_context_event.h"
#include "models/desktop_context_foreground_info.h"
#include "models/desktop_context_ingest.h"
#include "models/desktop_context_settings.h"
#include "services/engines/desktop_context_exclusions.h"
#include "services/engines/desktop_context_timer.h"
#include "services/engines/desktop_context_uploader.h"
#include "services/platform/desktop_context_capability.h"
#include "utils/timestamp.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class MethodChannelDesktopContext;

// Where the capture service's events go: the uploader with its on-disk buffer in the program.
class DesktopContextEventSink {
public:
    virtual ~DesktopContextEventSink() = default;
    // Keeps the event for upload; not awaited by the capture.
    virtual void add(const DesktopContextEvent& event) = 0;
    // Starts and stops the periodic uploads; starting also ends a stop for lost authorisation
    // (capture is turned on again only by a signed-in user).
    virtual void start() = 0;
    virtual void stop() = 0;
    // Forgets every event not uploaded yet and any pause of the uploads.
    virtual void clear() = 0;
};

// What the capture service is made with; unset members take the program's own (event-loop
// timers, a random jitter, the uploader over the on-disk buffer).
struct DesktopContextServiceParts {
    DesktopContextTimerFactory makeTimer;
    // Milliseconds added to the refresh period at each restart, 0 to 9,999.
    std::function<int()> refreshJitter;
    std::shared_ptr<DesktopContextEventSink> sink;
    // What the program's uploader reaches outside itself, when no sink is given.
    DesktopContextUploader::Seams uploads;
    // The process whose windows are never read; 0 takes this program's own.
    qint64 ownPid = 0;
};

// The application type guessed from an application's identifier and name: the first rule
// whose word either of them holds, lower-cased, anywhere ("arc" makes an archive manager a
// browser).
[[nodiscard]] DesktopApplicationType guessApplicationType(const QString& applicationId,
                                                          const QString& application);

// The screen-awareness capture service: once capture is turned on in this run it follows the
// window in front through the plug-in, decides whether it may look (off-limits lists, sign-in
// windows, private browser windows, watch mode and lists, a pause until a time), limits how
// often it captures (6 a minute, 900 a local day), reads the window's text, normalises, redacts
// and classifies it on the device, drops repeats (the same window and text within 600 s) and
// hands each new event to its sink. Window and tab titles are redacted like the text before they
// reach an event, a repeat's key or a chat turn. It pauses itself when the desktop is locked,
// after 300 s without a change of window and when the uploads lose their authorisation.
// A capture reads only the window it judged: the plug-in is told that window and reads no other,
// and the window as the plug-in read it is judged again. A change of window stops the periodic
// refresh of the one before; only the debounced capture of the new one starts it again. This
// program's own windows (the chat, the compact assistant) are passed over and change nothing.
// Everything runs on the interface thread; diagnostics go to the debug output only.
// Notifies changed() on every change of its status, its per-window flags or its settings.
class DesktopContextService final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDebounce{1200};
    static constexpr std::chrono::milliseconds kRefreshBase{20000};
    static constexpr std::chrono::milliseconds kWatchdogPeriod{60000};
    static constexpr qint64 kIdleLimitMs = 300000;
    static constexpr qint64 kChatContextAgeMs = 300000;
    static constexpr qint64 kDedupWindowMs = 600000;
    static constexpr qint64 kMinuteMs = 60000;
    static constexpr int kPerMinute = 6;
    static constexpr int kPerDay = 900;
    static constexpr qsizetype kMaxText = 8000;
    static constexpr qsizetype kMaxExcerpt = 600;

    [[nodiscard]] static DesktopContextService& instance();

    explicit DesktopContextService(DesktopContextServiceParts parts = {},
                                   QObject* parent = nullptr);
    ~DesktopContextService() override;

    // The context to send with a chat turn as "desktopContext": the last event while capture
    // runs, the window is neither off-limits nor unwatched and the event is under 300 s old.
    [[nodiscard]] std::optional<nlohmann::ordered_json> currentContextForChat() const;

    [[nodiscard]] DesktopContextStatus status() const { return m_status; }
    // Notifies only when the status changes. For the shell's galleries.
    void setStatus(DesktopContextStatus status);
    [[nodiscard]] bool currentAppExcluded() const { return m_currentAppExcluded; }
    [[nodiscard]] bool currentNotWatched() const { return m_currentNotWatched; }
    // The window judged last, until capture is turned off for sign-out.
    [[nodiscard]] const std::optional<DesktopContextForegroundInfo>& currentForeground() const
    {
        return m_currentForeground;
    }
    [[nodiscard]] const std::optional<DesktopContextEvent>& lastEvent() const
    {
        return m_lastEvent;
    }

    // Turns capture on: idle when the plug-in observes, else unavailable. Notifies in both cases.
    [[nodiscard]] QCoro::Task<void> enable();
    // Turns capture off at once: disabled, and notifies. Nothing is flushed or deleted.
    void disable();
    // The user's pause; it lasts until capture is turned off and on again.
    void pause();
    // The user's pause with an end: as pause(), and after `length` capture comes back (idle,
    // the refresh of the window in front started again), unless capture was turned off or on,
    // paused again or resumed by then. Ignored, as pause() is, while capture is not running.
    void pauseFor(std::chrono::milliseconds length);
    // Makes `settings` the ones capture follows, judges the current window again and notifies.
    void applyLocalSettings(const DesktopContextSettings& settings);
    // The settings applied by the settings page or learnt from an upload; none before either.
    [[nodiscard]] const std::optional<DesktopContextSettings>& settings() const
    {
        return m_appliedSettings;
    }
    // Adopts the preferences that an accepted upload echoes; capture off in the reply turns it
    // off here. Lists the reply leaves out stay as they were.
    void applyServerPrefsEcho(const IngestBatchResult& reply);
    // The uploads lost their authorisation: an automatic pause until the next enable.
    void onAuthorizationLost();

    // The events not uploaded yet and the last event are forgotten: at sign-out (they belong to
    // that account) and after the user deleted everything captured.
    void clearCapturedEvents();
    [[nodiscard]] QCoro::Task<void> clearForSignOut();

    [[nodiscard]] DesktopContextCapability& capability() { return m_capability; }

    // Back to the start of a run: unavailable, no settings, no events, no subscription.
    void resetForTesting();

Q_SIGNALS:
    void changed();

private:
    struct GateVerdict {
        bool excluded = false;
        bool notWatched = false;
        DesktopApplicationType type = DesktopApplicationType::other;
        bool appAllowed = false;
    };

    [[nodiscard]] const DesktopContextSettings& effectiveSettings() const { return m_settings; }
    void adoptSettings(const DesktopContextSettings& settings);
    void pauseWith(bool automatic, const QString& reason);
    void onChannelEvent(const DesktopContextChannelEvent& event);
    void onForegroundChanged(const DesktopContextForegroundInfo& window);
    void restartPeriodicRefresh(const DesktopContextForegroundInfo& window);
    void startIdleWatchdog();
    void onWatchdogTick();
    [[nodiscard]] GateVerdict evaluateGate(const DesktopContextForegroundInfo& window) const;
    [[nodiscard]] bool allowUnderSafetyValves();
    [[nodiscard]] bool isOwnWindow(const DesktopContextForegroundInfo& window) const;
    [[nodiscard]] bool pausedUntilLater() const;
    QCoro::Task<void> performCapture(DesktopContextForegroundInfo window, CaptureTrigger trigger);
    void finishCapture();
    void stopTimers();
    void notify() { Q_EMIT changed(); }
    void diagnostic(const QString& text) const;

    DesktopContextServiceParts m_parts;
    DesktopContextCapability m_capability;
    std::unique_ptr<MethodChannelDesktopContext> m_channel;
    std::shared_ptr<DesktopContextEventSink> m_sink;
    DesktopContextSettings m_settings;
    std::optional<DesktopContextSettings> m_appliedSettings;
    ExclusionMatcher m_matcher;
    DesktopContextStatus m_status = DesktopContextStatus::unavailable;
    bool m_currentAppExcluded = false;
    bool m_currentNotWatched = false;
    bool m_autoPaused = false;
    std::optional<DesktopContextForegroundInfo> m_currentForeground;
    std::optional<DesktopContextEvent> m_lastEvent;
    QMetaObject::Connection m_subscription;
    std::unique_ptr<DesktopContextTimer> m_refreshTimer;
    std::unique_ptr<DesktopContextTimer> m_debounceTimer;
    std::unique_ptr<DesktopContextTimer> m_watchdogTimer;
    // Ends a pause made by pauseFor().
    std::unique_ptr<DesktopContextTimer> m_resumeTimer;
    std::optional<DesktopContextForegroundInfo> m_pendingForeground;
    qint64 m_lastActivityMs = 0;
    QHash<QString, qint64> m_dedup;
    QList<qint64> m_minuteWindow;
    bool m_minuteReported = false;
    bool m_dayReported = false;
    QDate m_day;
    int m_dayCount = 0;
    // Counts turns of capture on and off and of pauses: a capture that began before the latest
    // one makes no event and leaves the status alone.
    quint64 m_generation = 0;
    int m_capturesInFlight = 0;
};
