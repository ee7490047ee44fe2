#include "support/await_task.h"
#include "support/private_session_bus.h"
#include "support/scripted_desktop_context_timer.h"
#include "support/socket_folder.h"
#include "support/test_registry.h"

#include "services/engines/desktop_context_service.h"
#include "services/platform/desktop_context_channel_names.h"
#include "services/platform/method_channel_desktop_context.h"
#include "services/platform/x11_desktop_context_plugin.h"

#include <QCoreApplication>

#include <algorithm>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

xcb_atom_t x11TestAtom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

// Keeps the events the capture service makes.
class X11TestSink final : public DesktopContextEventSink {
public:
    void add(const DesktopContextEvent& event) override { events.append(event); }
    void start() override {}
    void stop() override {}
    void clear() override { events.clear(); }
    QList<DesktopContextEvent> events;
};

} // namespace

// The X11 plug-in against an X server, session bus and accessibility bus of the test's own:
// the test plays the window manager by writing the root window's active window. The runtime
// folder holds both buses' sockets.
class TestDesktopContextX11Observer final : public QObject {
    Q_OBJECT

    QTemporaryDir m_runtime{testSocketFolderTemplate()};
    QProcess m_xvfb;
    PrivateSessionBus m_bus;
    QProcess m_atspi;
    std::vector<std::unique_ptr<QProcess>> m_windows;
    QString m_display;
    QString m_busAddress;
    xcb_connection_t* m_wm = nullptr;
    xcb_window_t m_root = 0;
    std::unique_ptr<X11DesktopContextPlugin> m_plugin;
    QList<QVariantMap> m_messages;

    [[nodiscard]] QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        return env;
    }

    // Shows a helper window and hands back its X window id, or 0. Given an executable name, the
    // helper runs as a copy of itself of that name (so that its process reads as that program),
    // with `options` after its texts.
    xcb_window_t showWindow(const QString& title, const QString& label, const QString& field,
                            const QString& executable = {}, const QStringList& options = {})
    {
        const QString helper = QDir(QCoreApplication::applicationDirPath())
                                   .filePath(QStringLiteral("keld-x11-window"));
        QString program = helper;
        if (!executable.isEmpty()) {
            const QDir bin(m_runtime.filePath(QStringLiteral("bin")));
            program = bin.filePath(executable);
            if (!QFile::exists(program) &&
                (!QDir().mkpath(bin.path()) || !QFile::copy(helper, program) ||
                 !QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner))) {
                return 0;
            }
        }
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(program, QStringList{title, label, field} + options);
        if (!process->waitForStarted(5000)) {
            return 0;
        }
        const xcb_window_t window = TestProcesses::firstLine(*process, 10000).toUInt();
        m_windows.push_back(std::move(process));
        return window;
    }

    [[nodiscard]] qint64 pidOfLastWindow() const { return m_windows.back()->processId(); }

    void activate(xcb_window_t window)
    {
        const xcb_atom_t active = x11TestAtom(m_wm, "_NET_ACTIVE_WINDOW");
        xcb_change_property(m_wm, XCB_PROP_MODE_REPLACE, m_root, active, XCB_ATOM_WINDOW, 32, 1,
                            &window);
        xcb_flush(m_wm);
    }

    // A bare window with the given class and title, owned by this process unless another pid
    // is given.
    xcb_window_t
    bareWindow(const QByteArray& wmClass, const QString& title,
               uint32_t pid = static_cast<uint32_t>(QCoreApplication::applicationPid()))
    {
        const xcb_window_t window = xcb_generate_id(m_wm);
        xcb_create_window(m_wm, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(m_wm, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                            8, static_cast<uint32_t>(wmClass.size()), wmClass.constData());
        const QByteArray name = title.toUtf8();
        xcb_change_property(m_wm, XCB_PROP_MODE_REPLACE, window, x11TestAtom(m_wm, "_NET_WM_NAME"),
                            x11TestAtom(m_wm, "UTF8_STRING"), 8, static_cast<uint32_t>(name.size()),
                            name.constData());
        xcb_change_property(m_wm, XCB_PROP_MODE_REPLACE, window, x11TestAtom(m_wm, "_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_flush(m_wm);
        return window;
    }

    // What the X server said of itself, for a failure message.
    [[nodiscard]] QString xvfbReport()
    {
        QString state = m_xvfb.state() == QProcess::Running
                            ? QStringLiteral("running")
                            : QStringLiteral("ended with %1").arg(m_xvfb.exitCode());
        const QByteArray said = m_xvfb.readAllStandardError().trimmed();
        return said.isEmpty() ? state : state + QStringLiteral("; ") + QString::fromLocal8Bit(said);
    }

    [[nodiscard]] NativeCallResult call(const QString& method, const QVariantMap& arguments = {})
    {
        return TestAwait::awaitTask(m_plugin->call(method, arguments));
    }

    [[nodiscard]] QVariantMap capture(const QVariantMap& arguments)
    {
        const NativeCallResult result = call(QStringLiteral("captureNow"), arguments);
        return result.value.toMap();
    }

    [[nodiscard]] X11DesktopContextOptions options() const
    {
        return {m_display, QStringLiteral("xcb"), m_busAddress};
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString launcher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
        if (xvfb.isEmpty() || !PrivateSessionBus::isAvailable() || !QFile::exists(launcher)) {
            QSKIP("Xvfb, dbus-daemon or at-spi-bus-launcher is not installed");
        }
        QVERIFY(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);

        // No reset when the last client leaves: a helper that connects and goes before the
        // test's own connection would otherwise restart the server under it.
        m_xvfb.start(xvfb,
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                      QStringLiteral("0"), QStringLiteral("640x480x24")});
        const QByteArray number = TestProcesses::firstLine(m_xvfb, 15000);
        QVERIFY2(!number.isEmpty(),
                 qPrintable(QStringLiteral("Xvfb did not report its display: ") + xvfbReport()));
        m_display = QStringLiteral(":") + QString::fromLatin1(number);

        m_busAddress = m_bus.start(m_runtime.path());
        QVERIFY2(!m_busAddress.isEmpty(), "the session bus did not report its address");

        m_atspi.setProcessEnvironment(environment());
        m_atspi.start(launcher,
                      {QStringLiteral("--launch-immediately"), QStringLiteral("--a11y=1")});
        QVERIFY(m_atspi.waitForStarted(5000));
        QDBusConnection watcher =
            QDBusConnection::connectToBus(m_busAddress, QStringLiteral("x11-test-watch"));
        QVERIFY(watcher.isConnected());
        QTRY_VERIFY_WITH_TIMEOUT(
            watcher.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(),
            15000);

        // A loaded machine can be slow to take a connection: tried again for a while, and on
        // failure the server's own account is part of the message.
        int connectionError = 0;
        QElapsedTimer clock;
        clock.start();
        do {
            if (m_wm) {
                xcb_disconnect(m_wm);
                QTest::qWait(100);
            }
            m_wm = xcb_connect(m_display.toLatin1().constData(), nullptr);
            connectionError = xcb_connection_has_error(m_wm);
        } while (connectionError != 0 && clock.elapsed() < 10000 &&
                 m_xvfb.state() == QProcess::Running);
        QVERIFY2(connectionError == 0,
                 qPrintable(QStringLiteral("no connection to %1 (xcb error %2): %3")
                                .arg(m_display)
                                .arg(connectionError)
                                .arg(xvfbReport())));
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_wm)).data->root;
    }

    void init()
    {
        if (m_display.isEmpty()) {
            return;
        }
        m_messages.clear();
        m_plugin = std::make_unique<X11DesktopContextPlugin>(options());
        connect(m_plugin.get(), &NativeEventSource::message, this,
                [this](const QVariant& message) { m_messages.append(message.toMap()); });
        m_plugin->listen();
    }

    void cleanup() { m_plugin.reset(); }

    void cleanupTestCase()
    {
        for (const auto& window : m_windows) {
            window->closeWriteChannel();
            TestProcesses::end(*window);
        }
        m_windows.clear();
        if (m_wm) {
            xcb_disconnect(m_wm);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("x11-test-watch"));
        TestProcesses::end(m_atspi);
        m_bus.stop();
        TestProcesses::end(m_xvfb);
    }

    void startObservingNeedsAnXDesktop_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("ownDisplay");
        QTest::addColumn<bool>("observes");
        QTest::newRow("an X desktop") << QStringLiteral("xcb") << true << true;
        QTest::newRow("off screen") << QStringLiteral("offscreen") << true << false;
        QTest::newRow("Wayland") << QStringLiteral("wayland") << true << false;
        QTest::newRow("no X server") << QStringLiteral("xcb") << false << false;
    }

    void startObservingNeedsAnXDesktop()
    {
        QFETCH(QString, platform);
        QFETCH(bool, ownDisplay);
        QFETCH(bool, observes);
        X11DesktopContextOptions options = this->options();
        options.platformName = platform;
        // A display number that no server listens on.
        options.display = ownDisplay ? m_display : QStringLiteral(":937");
        X11DesktopContextPlugin plugin(options);
        const NativeCallResult result =
            TestAwait::awaitTask(plugin.call(QStringLiteral("startObserving"), {}));
        QCOMPARE(result.kind, NativeCallResult::Kind::value);
        QCOMPARE(result.value.toBool(), observes);
        const NativeCallResult window =
            TestAwait::awaitTask(plugin.call(QStringLiteral("getForegroundWindow"), {}));
        if (!observes) {
            QVERIFY(window.value.isNull());
        }
    }

    void foregroundChangesDescribeTheWindow()
    {
        const xcb_window_t first =
            showWindow(QStringLiteral("Quarterly plan"), QStringLiteral("Revenue forecast"),
                       QStringLiteral("Second quarter"));
        QVERIFY(first != 0);
        const qint64 firstPid = pidOfLastWindow();
        const xcb_window_t second = showWindow(QStringLiteral("Shopping list"),
                                               QStringLiteral("Groceries"), QStringLiteral("Eggs"));
        QVERIFY(second != 0);
        QVERIFY(call(QStringLiteral("startObserving")).value.toBool());

        activate(first);
        QTRY_COMPARE_WITH_TIMEOUT(m_messages.size(), 1, 5000);
        QCOMPARE(m_messages.at(0).value(QStringLiteral("type")).toString(),
                 QStringLiteral("foregroundChanged"));
        const QVariantMap foreground = m_messages.at(0).value(QStringLiteral("foreground")).toMap();
        QCOMPARE(foreground.value(QStringLiteral("windowTitle")).toString(),
                 QStringLiteral("Quarterly plan"));
        QCOMPARE(foreground.value(QStringLiteral("applicationId")).toString(),
                 QStringLiteral("keld-x11-window"));
        QVERIFY(!foreground.value(QStringLiteral("application")).toString().isEmpty());
        QCOMPARE(foreground.value(QStringLiteral("pid")).toLongLong(), firstPid);
        QVERIFY(!foreground.contains(QStringLiteral("isPrivateBrowsing")));
        QCOMPARE(foreground.value(QStringLiteral("windowId")).toLongLong(), qint64(first));
        QCOMPARE(foreground.value(QStringLiteral("windowClass")).toString(),
                 foreground.value(QStringLiteral("application")).toString());

        // The same window again is no change; another one is.
        activate(first);
        activate(second);
        QTRY_COMPARE_WITH_TIMEOUT(m_messages.size(), 2, 5000);
        QCOMPARE(m_messages.at(1)
                     .value(QStringLiteral("foreground"))
                     .toMap()
                     .value(QStringLiteral("windowTitle"))
                     .toString(),
                 QStringLiteral("Shopping list"));
        const QVariantMap now = call(QStringLiteral("getForegroundWindow")).value.toMap();
        QCOMPARE(now.value(QStringLiteral("windowTitle")).toString(),
                 QStringLiteral("Shopping list"));

        // Stopped, it reports nothing.
        QVERIFY(call(QStringLiteral("stopObserving")).kind == NativeCallResult::Kind::value);
        activate(first);
        QTest::qWait(200);
        QCOMPARE(m_messages.size(), 2);
    }

    void captureReadsTheWindowsText_data()
    {
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<bool>("includeText");
        QTest::addColumn<QStringList>("contains");
        QTest::addColumn<bool>("truncated");
        QTest::newRow("label and field in tree order")
            << 12000 << true
            << QStringList{QStringLiteral("Budget review\nHeadcount plan\nhire two engineers")}
            << false;
        QTest::newRow("cut at the limit") << 20 << true << QStringList{} << true;
        QTest::newRow("text not asked for") << 12000 << false << QStringList{} << false;
    }

    void captureReadsTheWindowsText()
    {
        QFETCH(int, maxChars);
        QFETCH(bool, includeText);
        QFETCH(QStringList, contains);
        QFETCH(bool, truncated);
        const xcb_window_t window =
            showWindow(QStringLiteral("Budget review"), QStringLiteral("Headcount plan"),
                       QStringLiteral("hire two engineers"));
        QVERIFY(window != 0);
        QVERIFY(call(QStringLiteral("startObserving")).value.toBool());
        activate(window);
        const QVariantMap arguments{{QStringLiteral("maxChars"), maxChars},
                                    {QStringLiteral("includeText"), includeText},
                                    {QStringLiteral("includeBrowser"), false},
                                    {QStringLiteral("timeoutMs"), 800}};
        // The window registers with the accessibility bus shortly after it is shown.
        QVariantMap reply;
        QTRY_VERIFY_WITH_TIMEOUT(
            (reply = capture(arguments),
             !includeText || !reply.value(QStringLiteral("text")).toString().isEmpty()),
            10000);
        QCOMPARE(reply.value(QStringLiteral("captureMethod")).toString(), QStringLiteral("atspi"));
        QVERIFY(!reply.contains(QStringLiteral("error")));
        QVERIFY(!reply.contains(QStringLiteral("browserUrl")));
        const QString text = reply.value(QStringLiteral("text")).toString();
        for (const QString& part : contains) {
            QVERIFY2(text.contains(part), qPrintable(text));
        }
        QVERIFY(text.size() <= maxChars);
        QCOMPARE(text.isEmpty(), !includeText);
        QCOMPARE(reply.value(QStringLiteral("textTruncated")).toBool(), truncated);
        QCOMPARE(reply.value(QStringLiteral("foreground"))
                     .toMap()
                     .value(QStringLiteral("windowTitle"))
                     .toString(),
                 QStringLiteral("Budget review"));
    }

    void browserTitlesTellPrivateWindows_data()
    {
        QTest::addColumn<QByteArray>("wmClass");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QVariant>("isPrivate");
        const QByteArray firefox("Navigator\0firefox\0", 18);
        const QByteArray chromium("chromium\0Chromium\0", 18);
        const QByteArray editor("gedit\0Gedit\0", 12);
        QTest::newRow("private window")
            << firefox << QStringLiteral("News \u2014 Mozilla Firefox Private Browsing")
            << QVariant(true);
        QTest::newRow("incognito window")
            << chromium << QStringLiteral("New Tab - Chromium (Incognito)") << QVariant(true);
        QTest::newRow("ordinary browser window")
            << firefox << QStringLiteral("News \u2014 Mozilla Firefox") << QVariant(false);
        QTest::newRow("private window of a browser outside the best-known ones")
            << QByteArray("falkon\0Falkon\0", 14)
            << QStringLiteral("News - Falkon Private Browsing") << QVariant(true);
        // Only a browser's title marks a private window.
        QTest::newRow("not a browser")
            << editor << QStringLiteral("notes (Incognito).txt - gedit") << QVariant();
    }

    void browserTitlesTellPrivateWindows()
    {
        QFETCH(QByteArray, wmClass);
        QFETCH(QString, title);
        QFETCH(QVariant, isPrivate);
        const xcb_window_t window = bareWindow(wmClass, title);
        QVERIFY(call(QStringLiteral("startObserving")).value.toBool());
        activate(window);
        QTRY_COMPARE_WITH_TIMEOUT(m_messages.size(), 1, 5000);
        const QVariantMap foreground = m_messages.at(0).value(QStringLiteral("foreground")).toMap();
        QCOMPARE(foreground.value(QStringLiteral("windowTitle")).toString(), title);
        QCOMPARE(foreground.value(QStringLiteral("application")).toString(),
                 QString::fromLatin1(wmClass.split('\0').at(1)));
        QCOMPARE(foreground.value(QStringLiteral("isPrivateBrowsing")), isPrivate);
        xcb_destroy_window(m_wm, window);
        xcb_flush(m_wm);
    }

    // Browsers that run their private windows as a process of their own say so in its options:
    // every window of such a process is private.
    void privateInstancesAreTold_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QVariant>("isPrivate");
        QTest::newRow("GNOME Web in incognito mode")
            << QStringLiteral("epiphany") << QStringList{QStringLiteral("--incognito-mode")}
            << QVariant(true);
        QTest::newRow("GNOME Web")
            << QStringLiteral("epiphany") << QStringList{} << QVariant(false);
        QTest::newRow("Falkon's private browsing")
            << QStringLiteral("falkon") << QStringList{QStringLiteral("--private-browsing")}
            << QVariant(true);
        QTest::newRow("not a browser")
            << QStringLiteral("gedit") << QStringList{QStringLiteral("--incognito-mode")}
            << QVariant();
    }

    void privateInstancesAreTold()
    {
        QFETCH(QString, executable);
        QFETCH(QStringList, options);
        QFETCH(QVariant, isPrivate);
        const xcb_window_t window = showWindow(QStringLiteral("Welcome"), QStringLiteral("News"),
                                               QStringLiteral("Weather"), executable, options);
        QVERIFY(window != 0);
        QVERIFY(call(QStringLiteral("startObserving")).value.toBool());
        activate(window);
        QTRY_COMPARE_WITH_TIMEOUT(m_messages.size(), 1, 5000);
        const QVariantMap foreground = m_messages.at(0).value(QStringLiteral("foreground")).toMap();
        QCOMPARE(foreground.value(QStringLiteral("applicationId")).toString(), executable);
        QCOMPARE(foreground.value(QStringLiteral("isPrivateBrowsing")), isPrivate);
    }

    // A capture told which window it is for reads only that one: with another in front it
    // answers "foreground_changed" and describes the window in front.
    void captureReadsOnlyTheWindowItIsFor_data()
    {
        QTest::addColumn<bool>("sameWindow");
        QTest::addColumn<bool>("samePid");
        QTest::newRow("the window in front") << true << true;
        QTest::newRow("another window") << false << true;
        QTest::newRow("another process") << true << false;
    }

    void captureReadsOnlyTheWindowItIsFor()
    {
        QFETCH(bool, sameWindow);
        QFETCH(bool, samePid);
        const xcb_window_t window =
            bareWindow(QByteArray("notes\0Notes\0", 12), QStringLiteral("Lunch notes"), 4242);
        activate(window);
        const QVariantMap reply =
            capture({{QStringLiteral("maxChars"), 12000},
                     {QStringLiteral("includeText"), false},
                     {QStringLiteral("timeoutMs"), 800},
                     {QStringLiteral("windowId"), qint64(sameWindow ? window : window + 1)},
                     {QStringLiteral("pid"), samePid ? 4242 : 4243}});
        const bool read = sameWindow && samePid;
        QCOMPARE(reply.value(QStringLiteral("error")).toString(),
                 read ? QString() : QStringLiteral("foreground_changed"));
        const QVariantMap foreground = reply.value(QStringLiteral("foreground")).toMap();
        QCOMPARE(foreground.value(QStringLiteral("windowId")).toLongLong(), qint64(window));
        QCOMPARE(foreground.value(QStringLiteral("windowTitle")).toString(),
                 QStringLiteral("Lunch notes"));
        xcb_destroy_window(m_wm, window);
        xcb_flush(m_wm);
    }

    // A password manager that comes to the front just before the refresh of the window before
    // it is due: nothing of its text is captured or queued, whether or not its change of window
    // has reached the service by then.
    void refreshNeverReadsTheWindowThatCameToTheFront_data()
    {
        QTest::addColumn<bool>("changeArrived");
        QTest::newRow("the change has reached the service") << true;
        QTest::newRow("the change has not reached it yet") << false;
    }

    void refreshNeverReadsTheWindowThatCameToTheFront()
    {
        QFETCH(bool, changeArrived);
        const xcb_window_t notes = showWindow(QStringLiteral("Lunch notes"), QStringLiteral("Soup"),
                                              QStringLiteral("Bread"));
        QVERIFY(notes != 0);
        const xcb_window_t keePass =
            showWindow(QStringLiteral("Passwords.kdbx - KeePassXC"), QStringLiteral("PIN 4471"),
                       QStringLiteral("hunter2"), QStringLiteral("keepassxc"));
        QVERIFY(keePass != 0);
        const QVariantMap arguments{{QStringLiteral("maxChars"), 12000},
                                    {QStringLiteral("includeText"), true},
                                    {QStringLiteral("timeoutMs"), 800}};
        // Both windows register with the accessibility bus shortly after they are shown: the
        // password manager's text is there to be read.
        activate(keePass);
        QTRY_VERIFY_WITH_TIMEOUT(capture(arguments)
                                     .value(QStringLiteral("text"))
                                     .toString()
                                     .contains(QStringLiteral("hunter2")),
                                 10000);
        activate(notes);
        QTRY_VERIFY_WITH_TIMEOUT(capture(arguments)
                                     .value(QStringLiteral("text"))
                                     .toString()
                                     .contains(QStringLiteral("Soup")),
                                 10000);

        X11DesktopContextPlugin::install(options());
        auto sink = std::make_shared<X11TestSink>();
        ScriptedDesktopContextTimers timers;
        DesktopContextServiceParts parts;
        parts.sink = sink;
        parts.makeTimer = timers.factory();
        parts.refreshJitter = [] { return 0; };
        DesktopContextService service(parts);
        TestAwait::awaitTask(service.enable());
        QTRY_COMPARE_WITH_TIMEOUT(sink->events.size(), 1, 5000);
        QCOMPARE(sink->events.constLast().windowTitle(), QStringLiteral("Lunch notes"));
        QTRY_COMPARE_WITH_TIMEOUT(service.status(), DesktopContextStatus::idle, 5000);

        activate(keePass);
        const auto debounce = std::chrono::milliseconds(DesktopContextService::kDebounce);
        if (changeArrived) {
            QTRY_VERIFY_WITH_TIMEOUT(timers.running(debounce) != nullptr, 5000);
        }
        // The refresh's time comes before the debounce's.
        if (ScriptedDesktopContextTimer* refresh =
                timers.running(DesktopContextService::kRefreshBase)) {
            refresh->fire();
        }
        QTRY_COMPARE_WITH_TIMEOUT(service.status(), DesktopContextStatus::idle, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(timers.running(debounce) != nullptr, 5000);
        timers.running(debounce)->fire();
        QTRY_COMPARE_WITH_TIMEOUT(service.status(), DesktopContextStatus::idle, 5000);

        QCOMPARE(sink->events.size(), 1);
        for (const DesktopContextEvent& event : sink->events) {
            const QString text = event.visibleText().value_or(QString());
            QVERIFY2(!text.contains(QStringLiteral("hunter2")) &&
                         !text.contains(QStringLiteral("4471")),
                     qPrintable(text));
        }
        QVERIFY(service.currentAppExcluded());
        QVERIFY(!service.currentContextForChat().has_value());
        service.disable();
        NativeChannels::instance().setMethodHandler(kDesktopContextMethodChannel, nullptr);
        NativeChannels::instance().setEventSource(kDesktopContextEventChannel, nullptr);
    }

    void captureServiceReadsAndRedactsTheWindow()
    {
        const xcb_window_t window =
            showWindow(QStringLiteral("Deploy notes"), QStringLiteral("Staging credentials"),
                       QStringLiteral("api_key=sk_live_4eC39HqLyjWDarjtT1zdp7dc"));
        QVERIFY(window != 0);
        activate(window);
        X11DesktopContextPlugin::install(options());
        auto sink = std::make_shared<X11TestSink>();
        DesktopContextServiceParts parts;
        parts.sink = sink;
        DesktopContextService service(parts);
        // The window registers with the accessibility bus shortly after it is shown.
        const QVariantMap arguments{{QStringLiteral("maxChars"), 12000},
                                    {QStringLiteral("includeText"), true},
                                    {QStringLiteral("timeoutMs"), 800}};
        QTRY_VERIFY_WITH_TIMEOUT(capture(arguments)
                                     .value(QStringLiteral("text"))
                                     .toString()
                                     .contains(QStringLiteral("Staging credentials")),
                                 10000);
        TestAwait::awaitTask(service.enable());
        // The window in front is read as capture turns on.
        QTRY_COMPARE_WITH_TIMEOUT(sink->events.size(), 1, 5000);
        QCOMPARE(service.status(), DesktopContextStatus::idle);
        const DesktopContextEvent event = sink->events.constLast();
        QCOMPARE(event.windowTitle(), QStringLiteral("Deploy notes"));
        QCOMPARE(event.applicationId(), QStringLiteral("keld-x11-window"));
        QCOMPARE(event.captureMethod().value_or(QString()), QStringLiteral("atspi"));
        QVERIFY(!event.domain().has_value());
        const QString text = event.visibleText().value_or(QString());
        QVERIFY2(!text.contains(QStringLiteral("sk_live_")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("[REDACTED-KEY]")), qPrintable(text));
        const QList<RedactionCounts::Entry>& counted = event.redactionCounts().entries();
        QVERIFY(std::any_of(counted.begin(), counted.end(), [](const RedactionCounts::Entry& e) {
            return e.first == QStringLiteral("REDACTED-KEY") && e.second >= 1;
        }));

        // A change of window reaches the channel's stream as a parsed event.
        MethodChannelDesktopContext channel;
        QList<DesktopContextForegroundInfo> seen;
        connect(&channel.events(), &MethodChannelDesktopContext::event, this,
                [&seen](const DesktopContextChannelEvent& received) {
                    if (const auto* change = std::get_if<ForegroundChangedEvent>(&received)) {
                        seen.append(change->foreground);
                    }
                });
        const xcb_window_t other = showWindow(QStringLiteral("Lunch menu"), QStringLiteral("Soup"),
                                              QStringLiteral("Bread"));
        activate(other);
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 1, 5000);
        QCOMPARE(seen.at(0).windowTitle(), QStringLiteral("Lunch menu"));
        QCOMPARE(seen.at(0).pid(), pidOfLastWindow());
        service.disable();
        NativeChannels::instance().setMethodHandler(kDesktopContextMethodChannel, nullptr);
        NativeChannels::instance().setEventSource(kDesktopContextEventChannel, nullptr);
    }

    void screenSaverLocksOnlyFromItsOwner()
    {
        QDBusConnection owner =
            QDBusConnection::connectToBus(m_busAddress, QStringLiteral("x11-test-screensaver"));
        QDBusConnection stranger =
            QDBusConnection::connectToBus(m_busAddress, QStringLiteral("x11-test-stranger"));
        QVERIFY(owner.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        QVERIFY(call(QStringLiteral("startObserving")).value.toBool());
        const auto signal = [](bool active) {
            QDBusMessage message = QDBusMessage::createSignal(
                QStringLiteral("/org/freedesktop/ScreenSaver"),
                QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"));
            message << active;
            return message;
        };
        // Anyone else on the bus cannot lock the session.
        QVERIFY(stranger.send(signal(true)));
        QVERIFY(owner.send(signal(true)));
        QTRY_COMPARE_WITH_TIMEOUT(m_messages.size(), 1, 5000);
        QVERIFY(owner.send(signal(false)));
        QTRY_COMPARE_WITH_TIMEOUT(m_messages.size(), 2, 5000);
        QCOMPARE(m_messages.at(0).value(QStringLiteral("type")).toString(),
                 QStringLiteral("sessionLocked"));
        QCOMPARE(m_messages.at(1).value(QStringLiteral("type")).toString(),
                 QStringLiteral("sessionUnlocked"));
        QVERIFY(stranger.send(signal(true)));
        QTest::qWait(200);
        QCOMPARE(m_messages.size(), 2);
        owner.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        QDBusConnection::disconnectFromBus(QStringLiteral("x11-test-screensaver"));
        QDBusConnection::disconnectFromBus(QStringLiteral("x11-test-stranger"));
    }
};

KELD_TEST(TestDesktopContextX11Observer);

#include "tst_desktop_context_x11_observer.moc"
