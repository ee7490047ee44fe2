#include "services/platform/x11_desktop_context_plugin.h"

#include "services/platform/desktop_context_channel_names.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace {

constexpr int kX11MaxPropertyWords = 1 << 16;
// Enough of a command line to hold a browser's options.
constexpr qint64 kX11MaxCommandLine = 1 << 16;

xcb_atom_t x11Atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// The raw bytes of a property of `window`, or nothing when it is missing or of another type.
std::optional<QByteArray> x11Property(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property, xcb_atom_t type)
{
    if (property == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, type, 0, kX11MaxPropertyWords);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->type == XCB_ATOM_NONE || (type != XCB_ATOM_ANY && reply->type != type)) {
        return std::nullopt;
    }
    const int length = xcb_get_property_value_length(reply.get());
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
}

std::optional<std::uint32_t> x11Cardinal(xcb_connection_t* connection, xcb_window_t window,
                                         xcb_atom_t property, xcb_atom_t type)
{
    const std::optional<QByteArray> bytes = x11Property(connection, window, property, type);
    if (!bytes || bytes->size() < static_cast<qsizetype>(sizeof(std::uint32_t))) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    std::memcpy(&value, bytes->constData(), sizeof value);
    return value;
}

// The file name of the executable that runs process `pid`; empty when it cannot be read.
QString x11ExecutableName(std::uint32_t pid)
{
    if (pid == 0) {
        return {};
    }
    const QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    QString name = QFileInfo(target).fileName();
    // An executable replaced on disk while it runs.
    name.remove(QStringLiteral(" (deleted)"));
    return name;
}

bool x11LooksLikeBrowser(const QString& application, const QString& applicationId)
{
    static const char* const kBrowsers[] = {"firefox", "librewolf", "chrome",  "chromium",
                                            "brave",   "opera",     "vivaldi", "edge",
                                            "falkon",  "epiphany"};
    const QString names = application.toLower() + u'\n' + applicationId.toLower();
    for (const char* browser : kBrowsers) {
        if (names.contains(QLatin1String(browser))) {
            return true;
        }
    }
    return false;
}

// Whether a browser's window title says the window is private: browsers append these marks to
// the page title of such windows.
bool x11TitleMarksPrivateWindow(const QString& title)
{
    static const char* const kMarks[] = {"Private Browsing", "(Incognito)", "Incognito",
                                         "InPrivate",        "(Private)",   "- Private",
                                         "\u2014 Private"};
    for (const char* mark : kMarks) {
        if (title.contains(QString::fromUtf8(mark))) {
            return true;
        }
    }
    return false;
}

// Whether the process is a private instance of a browser that runs its private windows as a
// process of their own, started with one of these options (Falkon, GNOME Web), so that every
// window of it is private whatever its title says.
bool x11PrivateBrowserProcess(std::uint32_t pid, const QString& applicationId)
{
    struct PrivateInstance {
        const char* executable;
        std::initializer_list<const char*> options;
    };
    static const PrivateInstance kInstances[] = {
        {"falkon", {"--private-browsing", "-i"}},
        {"epiphany", {"--incognito-mode", "-i", "--private-instance", "-p"}},
    };
    if (pid == 0) {
        return false;
    }
    const PrivateInstance* instance = nullptr;
    for (const PrivateInstance& candidate : kInstances) {
        if (applicationId == QLatin1String(candidate.executable)) {
            instance = &candidate;
        }
    }
    if (!instance) {
        return false;
    }
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmdline.open(QIODevice::ReadOnly)) {
        return false;
    }
    // The arguments, each ended by a zero byte; the first is the program.
    const QList<QByteArray> arguments = cmdline.read(kX11MaxCommandLine).split('\0');
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        for (const char* option : instance->options) {
            if (arguments.at(i) == option) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

X11DesktopContextPlugin::X11DesktopContextPlugin(X11DesktopContextOptions options)
    : m_options(std::move(options))
{
}

X11DesktopContextPlugin::~X11DesktopContextPlugin()
{
    stopObserving();
    closeConnection();
    if (m_session && !m_options.sessionBusAddress.isEmpty()) {
        QDBusConnection::disconnectFromBus(m_session->name());
    }
}

void X11DesktopContextPlugin::install(X11DesktopContextOptions options)
{
    auto plugin = std::make_shared<X11DesktopContextPlugin>(std::move(options));
    NativeChannels::instance().setMethodHandler(kDesktopContextMethodChannel, plugin);
    NativeChannels::instance().setEventSource(kDesktopContextEventChannel, plugin);
    // Its socket notifier must go while the event loop still exists, not with the statics.
    if (auto* app = QCoreApplication::instance()) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
            NativeChannels::instance().setMethodHandler(kDesktopContextMethodChannel, nullptr);
            NativeChannels::instance().setEventSource(kDesktopContextEventChannel, nullptr);
        });
    }
}

QDBusConnection& X11DesktopContextPlugin::session()
{
    if (!m_session) {
        if (m_options.sessionBusAddress.isEmpty()) {
            m_session = QDBusConnection::sessionBus();
        } else {
            const QString name =
                QStringLiteral("keld-x11-session-%1").arg(reinterpret_cast<quintptr>(this));
            m_session = QDBusConnection::connectToBus(m_options.sessionBusAddress, name);
        }
        m_reader = std::make_unique<AtspiTextReader>(*m_session);
    }
    return *m_session;
}

QCoro::Task<NativeCallResult> X11DesktopContextPlugin::call(QString method, QVariantMap arguments)
{
    if (method == u"startObserving") {
        co_return NativeCallResult::ok(startObserving());
    }
    if (method == u"stopObserving") {
        stopObserving();
        co_return NativeCallResult::ok();
    }
    if (method == u"getForegroundWindow") {
        if (!ensureConnection()) {
            co_return NativeCallResult::ok();
        }
        const std::uint32_t window = activeWindow();
        const QVariant reply = window == 0 ? QVariant() : QVariant(describe(window));
        readQueuedEventsLater();
        co_return NativeCallResult::ok(reply);
    }
    if (method == u"captureNow") {
        auto capturing = captureNow(std::move(arguments));
        co_return co_await std::move(capturing);
    }
    co_return NativeCallResult::missing();
}

bool X11DesktopContextPlugin::ensureConnection()
{
    if (m_xcb && xcb_connection_has_error(m_xcb) == 0) {
        return true;
    }
    closeConnection();
    const QString platform =
        m_options.platformName.isEmpty() ? QGuiApplication::platformName() : m_options.platformName;
    // Off screen there is no desktop; on Wayland the X server (if any) sees only its own clients.
    if (platform.compare(u"xcb", Qt::CaseInsensitive) != 0) {
        return false;
    }
    const QByteArray display =
        m_options.display.isEmpty() ? qgetenv("DISPLAY") : m_options.display.toLocal8Bit();
    if (display.isEmpty()) {
        return false;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display.constData(), &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return false;
    }
    m_xcb = connection;
    m_root = screens.data->root;
    m_atoms.activeWindow = x11Atom(m_xcb, "_NET_ACTIVE_WINDOW");
    m_atoms.wmName = x11Atom(m_xcb, "_NET_WM_NAME");
    m_atoms.utf8String = x11Atom(m_xcb, "UTF8_STRING");
    m_atoms.wmPid = x11Atom(m_xcb, "_NET_WM_PID");
    return true;
}

void X11DesktopContextPlugin::closeConnection()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_xcb) {
        xcb_disconnect(m_xcb);
        m_xcb = nullptr;
    }
    m_root = 0;
}

bool X11DesktopContextPlugin::startObserving()
{
    if (m_observing && m_xcb && xcb_connection_has_error(m_xcb) == 0) {
        return true;
    }
    m_observing = false;
    if (!ensureConnection()) {
        return false;
    }
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_xcb, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_xcb);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_xcb), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11DesktopContextPlugin::readEvents);
    m_lastActive = activeWindow();
    m_observing = true;
    if (!m_screenSaverConnected) {
        // Only the owner of the ScreenSaver's name may lock and unlock: Qt follows its owner.
        m_screenSaverConnected = session().connect(QStringLiteral("org.freedesktop.ScreenSaver"),
                                                   QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                   QStringLiteral("org.freedesktop.ScreenSaver"),
                                                   QStringLiteral("ActiveChanged"), this,
                                                   SLOT(onScreenSaverActiveChanged(bool)));
    }
    readQueuedEventsLater();
    return true;
}

void X11DesktopContextPlugin::stopObserving()
{
    if (m_screenSaverConnected && m_session) {
        m_session->disconnect(QStringLiteral("org.freedesktop.ScreenSaver"),
                              QStringLiteral("/org/freedesktop/ScreenSaver"),
                              QStringLiteral("org.freedesktop.ScreenSaver"),
                              QStringLiteral("ActiveChanged"), this,
                              SLOT(onScreenSaverActiveChanged(bool)));
        m_screenSaverConnected = false;
    }
    m_observing = false;
    closeConnection();
}

void X11DesktopContextPlugin::readEvents()
{
    if (!m_xcb) {
        return;
    }
    if (xcb_connection_has_error(m_xcb) != 0) {
        const bool wasObserving = m_observing;
        stopObserving();
        if (wasObserving) {
            send({{QStringLiteral("type"), QStringLiteral("observerError")},
                  {QStringLiteral("code"), QStringLiteral("x_connection_lost")},
                  {QStringLiteral("message"),
                   QStringLiteral("The connection to the X server was lost.")}});
        }
        return;
    }
    // Each round trip below may read further events into xcb's queue, which the socket does not
    // announce again: the loop reads the queue until no change of the active window is left.
    bool activeChanged = false;
    bool fromSocket = true;
    for (;;) {
        while (xcb_generic_event_t* event =
                   fromSocket ? xcb_poll_for_event(m_xcb) : xcb_poll_for_queued_event(m_xcb)) {
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (notify->window == m_root && notify->atom == m_atoms.activeWindow) {
                    activeChanged = true;
                }
            }
            std::free(event);
        }
        fromSocket = false;
        if (!activeChanged || !m_observing) {
            return;
        }
        activeChanged = false;
        const std::uint32_t window = activeWindow();
        if (window == 0 || window == m_lastActive) {
            continue;
        }
        m_lastActive = window;
        send({{QStringLiteral("type"), QStringLiteral("foregroundChanged")},
              {QStringLiteral("foreground"), describe(window)},
              {QStringLiteral("at"), QDateTime::currentDateTime().toString(Qt::ISODateWithMs)}});
        if (!m_xcb) {
            return;
        }
    }
}

void X11DesktopContextPlugin::readQueuedEventsLater()
{
    // Replies read so far may have queued events that the socket will not announce again.
    if (m_observing) {
        QTimer::singleShot(0, this, &X11DesktopContextPlugin::readEvents);
    }
}

std::uint32_t X11DesktopContextPlugin::activeWindow()
{
    if (!m_xcb) {
        return 0;
    }
    // Window managers write it as a WINDOW; a CARDINAL (as xprop writes it) is read alike.
    return x11Cardinal(m_xcb, m_root, m_atoms.activeWindow, XCB_ATOM_ANY).value_or(0);
}

QVariantMap X11DesktopContextPlugin::describe(std::uint32_t window)
{
    QString application;
    QString instance;
    if (const auto wmClass = x11Property(m_xcb, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING)) {
        // Two texts, each ended by a zero byte: the instance name, then the class.
        const QList<QByteArray> parts = wmClass->split('\0');
        instance = parts.size() > 0 ? QString::fromLocal8Bit(parts.at(0)) : QString();
        application = parts.size() > 1 ? QString::fromLocal8Bit(parts.at(1)) : QString();
    }
    QString title;
    if (const auto name = x11Property(m_xcb, window, m_atoms.wmName, m_atoms.utf8String)) {
        title = QString::fromUtf8(*name);
    } else if (const auto legacy = x11Property(m_xcb, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY)) {
        title = QString::fromLatin1(*legacy);
    }
    const std::uint32_t pid =
        x11Cardinal(m_xcb, window, m_atoms.wmPid, XCB_ATOM_CARDINAL).value_or(0);
    QString applicationId = x11ExecutableName(pid);
    if (applicationId.isEmpty()) {
        // Another user's process: its executable cannot be read.
        applicationId = instance;
    }
    QVariantMap foreground{{QStringLiteral("application"), application},
                           {QStringLiteral("applicationId"), applicationId},
                           {QStringLiteral("windowTitle"), title},
                           {QStringLiteral("pid"), static_cast<qint64>(pid)}};
    if (x11LooksLikeBrowser(application, applicationId)) {
        foreground.insert(QStringLiteral("isPrivateBrowsing"),
                          x11TitleMarksPrivateWindow(title) ||
                              x11PrivateBrowserProcess(pid, applicationId));
    }
    foreground.insert(QStringLiteral("isElevated"), false);
    foreground.insert(QStringLiteral("windowId"), static_cast<qint64>(window));
    if (!application.isEmpty()) {
        foreground.insert(QStringLiteral("windowClass"), application);
    }
    return foreground;
}

QCoro::Task<NativeCallResult> X11DesktopContextPlugin::captureNow(QVariantMap arguments)
{
    const QPointer<X11DesktopContextPlugin> self(this);
    if (!ensureConnection()) {
        co_return NativeCallResult::ok(
            QVariantMap{{QStringLiteral("error"), QStringLiteral("no_display")}});
    }
    const std::uint32_t window = activeWindow();
    if (window == 0) {
        co_return NativeCallResult::ok(
            QVariantMap{{QStringLiteral("error"), QStringLiteral("no_foreground_window")}});
    }
    const QVariantMap foreground = describe(window);
    readQueuedEventsLater();
    // Only the window the caller judged is read: another one in front answers what it is.
    const bool otherWindow =
        arguments.contains(QStringLiteral("windowId")) &&
        arguments.value(QStringLiteral("windowId")).toLongLong() != static_cast<qint64>(window);
    const bool otherProcess = arguments.contains(QStringLiteral("pid")) &&
                              arguments.value(QStringLiteral("pid")).toLongLong() !=
                                  foreground.value(QStringLiteral("pid")).toLongLong();
    if (otherWindow || otherProcess) {
        co_return NativeCallResult::ok(
            QVariantMap{{QStringLiteral("error"), QStringLiteral("foreground_changed")},
                        {QStringLiteral("captureMethod"), QStringLiteral("atspi")},
                        {QStringLiteral("foreground"), foreground}});
    }
    const int maxChars = std::max(0, arguments.value(QStringLiteral("maxChars"), 12000).toInt());
    const int timeoutMs = std::max(1, arguments.value(QStringLiteral("timeoutMs"), 800).toInt());
    const bool includeText = arguments.value(QStringLiteral("includeText"), true).toBool();
    QElapsedTimer clock;
    clock.start();
    AtspiReadResult read;
    if (includeText) {
        // The reader is made with the session connection.
        static_cast<void>(session());
        auto reading = m_reader->read(foreground.value(QStringLiteral("pid")).toLongLong(),
                                      foreground.value(QStringLiteral("windowTitle")).toString(),
                                      maxChars, timeoutMs);
        read = co_await std::move(reading);
        if (!self) {
            co_return NativeCallResult::failed(QStringLiteral("disposed"), {});
        }
    }
    co_return NativeCallResult::ok(
        QVariantMap{{QStringLiteral("text"), read.text},
                    {QStringLiteral("textTruncated"), read.truncated},
                    {QStringLiteral("captureMethod"), QStringLiteral("atspi")},
                    {QStringLiteral("durationMs"), static_cast<qint64>(clock.elapsed())},
                    {QStringLiteral("foreground"), foreground},
                    {QStringLiteral("elementsVisited"), read.elementsVisited}});
}

void X11DesktopContextPlugin::send(QVariantMap message)
{
    if (m_listening) {
        Q_EMIT NativeEventSource::message(message);
    }
}

void X11DesktopContextPlugin::onScreenSaverActiveChanged(bool active)
{
    if (!m_observing) {
        return;
    }
    send({{QStringLiteral("type"),
           active ? QStringLiteral("sessionLocked") : QStringLiteral("sessionUnlocked")}});
}
