#pragma once

#include "services/platform/atspi_text_reader.h"
#include "services/platform/native_channel.h"

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>

#include <qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

class QSocketNotifier;
struct xcb_connection_t;

// Where the X11 observer looks. Empty texts take the running program's own: $DISPLAY, the
// interface's platform plug-in and the session bus.
struct X11DesktopContextOptions {
    QString display;
    QString platformName;
    QString sessionBusAddress;
};

// The desktop-context plug-in of an X11 desktop: answers "startObserving", "stopObserving",
// "getForegroundWindow" and "captureNow", and sends "foregroundChanged", "sessionLocked" and
// "sessionUnlocked" messages while it observes.
//
// It keeps an xcb connection of its own and watches the root window's _NET_ACTIVE_WINDOW, which
// the window manager keeps up to date. A window is described by its id, its WM_CLASS class (the
// application, and the window class), the file name of its process's executable (the
// application's identifier, read from /proc through _NET_WM_PID), its _NET_WM_NAME title, and,
// for a browser, whether the window is private: its title marks it, or the browser runs its
// private windows as a process of their own started as such. "captureNow" given a window id or a
// process id reads only that window: when another is in front it answers the error
// "foreground_changed" with that window's description. The visible text comes from the
// accessibility bus (AtspiTextReader); browser addresses are not read. Locking and unlocking come
// from the ScreenSaver's ActiveChanged signal, taken only from the owner of its well-known name.
//
// Without an X server, and when the interface runs on Wayland or off screen, "startObserving"
// answers false.
class X11DesktopContextPlugin final : public NativeEventSource, public NativeMethodHandler {
    Q_OBJECT
public:
    explicit X11DesktopContextPlugin(X11DesktopContextOptions options = {});
    ~X11DesktopContextPlugin() override;

    [[nodiscard]] QCoro::Task<NativeCallResult> call(QString method,
                                                     QVariantMap arguments) override;
    void listen() override { m_listening = true; }
    void cancel() override { m_listening = false; }

    // Installs a plug-in under the desktop-context channel names of NativeChannels.
    static void install(X11DesktopContextOptions options = {});

private:
    [[nodiscard]] bool startObserving();
    void stopObserving();
    // Opens the connection when there is none; false when no X server answers.
    [[nodiscard]] bool ensureConnection();
    void closeConnection();
    void readEvents();
    void readQueuedEventsLater();
    [[nodiscard]] std::uint32_t activeWindow();
    [[nodiscard]] QVariantMap describe(std::uint32_t window);
    [[nodiscard]] QCoro::Task<NativeCallResult> captureNow(QVariantMap arguments);
    void send(QVariantMap message);
    [[nodiscard]] QDBusConnection& session();

private Q_SLOTS:
    void onScreenSaverActiveChanged(bool active);

private:
    struct Atoms {
        std::uint32_t activeWindow = 0;
        std::uint32_t wmName = 0;
        std::uint32_t utf8String = 0;
        std::uint32_t wmPid = 0;
    };

    X11DesktopContextOptions m_options;
    // Both made on first use, so that a plug-in that never observes never touches D-Bus.
    std::optional<QDBusConnection> m_session;
    std::unique_ptr<AtspiTextReader> m_reader;
    xcb_connection_t* m_xcb = nullptr;
    std::uint32_t m_root = 0;
    Atoms m_atoms;
    QSocketNotifier* m_notifier = nullptr;
    std::uint32_t m_lastActive = 0;
    bool m_observing = false;
    bool m_listening = false;
    bool m_screenSaverConnected = false;
};
