#include "support/message_capture.h"
#include "support/scripted_desktop_context_plugin.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "models/desktop_context_ingest.h"
#include "services/engines/desktop_context_service.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QTest>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class CaptureServiceScheduler;

// A timer that fires when the scheduler's clock passes its time.
class CaptureServiceTimer final : public DesktopContextTimer {
public:
    explicit CaptureServiceTimer(CaptureServiceScheduler& scheduler);
    ~CaptureServiceTimer() override;
    void start(std::chrono::milliseconds interval, bool repeating,
               std::function<void()> fire) override;
    void stop() override { m_active = false; }
    [[nodiscard]] bool isActive() const override { return m_active; }

    CaptureServiceScheduler& m_scheduler;
    bool m_active = false;
    bool m_repeating = false;
    qint64 m_interval = 0;
    qint64 m_due = 0;
    std::function<void()> m_fire;
};

// Moves the test clock and fires the service's timers in time order on the way.
class CaptureServiceScheduler final {
public:
    explicit CaptureServiceScheduler(qint64 startMs)
        : clock(startMs * 1000)
    {
    }

    [[nodiscard]] qint64 nowMs() const { return clock.nowMicros() / 1000; }

    void advance(qint64 ms)
    {
        const qint64 target = nowMs() + ms;
        for (;;) {
            CaptureServiceTimer* next = nullptr;
            for (CaptureServiceTimer* timer : timers) {
                if (timer->m_active && timer->m_due <= target &&
                    (!next || timer->m_due < next->m_due)) {
                    next = timer;
                }
            }
            if (!next) {
                break;
            }
            clock.set(next->m_due * 1000);
            if (next->m_repeating) {
                next->m_due += next->m_interval;
            } else {
                next->m_active = false;
            }
            auto fire = next->m_fire;
            fire();
            QCoreApplication::processEvents();
        }
        clock.set(target * 1000);
        QCoreApplication::processEvents();
    }

    TestClock clock;
    std::vector<CaptureServiceTimer*> timers;
};

CaptureServiceTimer::CaptureServiceTimer(CaptureServiceScheduler& scheduler)
    : m_scheduler(scheduler)
{
    m_scheduler.timers.push_back(this);
}

CaptureServiceTimer::~CaptureServiceTimer()
{
    std::erase(m_scheduler.timers, this);
}

void CaptureServiceTimer::start(std::chrono::milliseconds interval, bool repeating,
                                std::function<void()> fire)
{
    m_interval = interval.count();
    m_repeating = repeating;
    m_due = m_scheduler.nowMs() + m_interval;
    m_fire = std::move(fire);
    m_active = true;
}

// Keeps what the service hands over.
class CaptureServiceSink final : public DesktopContextEventSink {
public:
    void add(const DesktopContextEvent& event) override { events.push_back(event); }
    void start() override { ++starts; }
    void stop() override { ++stops; }
    void clear() override
    {
        ++clears;
        events.clear();
    }

    std::vector<DesktopContextEvent> events;
    int starts = 0;
    int stops = 0;
    int clears = 0;
};

QVariantMap captureServiceWindow(const QString& title, const QString& application = {},
                                 const QString& applicationId = {})
{
    return {{QStringLiteral("application"),
             application.isEmpty() ? QStringLiteral("Editor") : application},
            {QStringLiteral("applicationId"),
             applicationId.isEmpty() ? QStringLiteral("editor") : applicationId},
            {QStringLiteral("windowTitle"), title},
            {QStringLiteral("pid"), 4242}};
}

int captureServiceDiagnostics(const QStringList& lines, const QString& start)
{
    return int(std::count_if(lines.begin(), lines.end(), [&start](const QString& line) {
        return line.startsWith(QStringLiteral("[DesktopContextService] ") + start);
    }));
}

// 2024-01-02 09:00 local time.
qint64 captureServiceMorning()
{
    return QDateTime(QDate(2024, 1, 2), QTime(9, 0)).toMSecsSinceEpoch();
}

} // namespace

// The capture service on a scripted plug-in, with the test's clock and timers.
class TestDesktopContextCaptureService final : public QObject {
    Q_OBJECT

    std::unique_ptr<CaptureServiceScheduler> m_time;
    std::shared_ptr<CaptureServiceSink> m_sink;
    std::shared_ptr<ScriptedDesktopContextPlugin> m_plugin;
    std::unique_ptr<DesktopContextService> m_service;

    void make(qint64 startMs = captureServiceMorning())
    {
        m_service.reset();
        m_time = std::make_unique<CaptureServiceScheduler>(startMs);
        m_sink = std::make_shared<CaptureServiceSink>();
        m_plugin = ScriptedDesktopContextPlugin::install();
        DesktopContextServiceParts parts;
        parts.makeTimer = [this] { return std::make_unique<CaptureServiceTimer>(*m_time); };
        parts.refreshJitter = [] { return 0; };
        parts.sink = m_sink;
        m_service = std::make_unique<DesktopContextService>(parts);
    }

    void enable()
    {
        bool done = false;
        auto running = [this, &done]() -> QCoro::Task<void> {
            co_await m_service->enable();
            done = true;
        };
        auto task = running();
        QTRY_VERIFY_WITH_TIMEOUT(done, 2000);
    }

    // A change of window, then the debounce's time.
    void switchTo(const QVariantMap& window)
    {
        m_plugin->sendForeground(window);
        m_time->advance(1200);
    }

    [[nodiscard]] qsizetype captures() const
    {
        return m_plugin->count(QStringLiteral("captureNow"));
    }

private Q_SLOTS:
    void cleanup()
    {
        m_service.reset();
        ScriptedDesktopContextPlugin::uninstall();
        m_time.reset();
    }

    void enableFollowsTheObserver_data()
    {
        QTest::addColumn<bool>("observes");
        QTest::addColumn<DesktopContextStatus>("status");
        QTest::newRow("observer attached") << true << DesktopContextStatus::idle;
        QTest::newRow("observer could not attach") << false << DesktopContextStatus::unavailable;
    }

    void enableFollowsTheObserver()
    {
        QFETCH(bool, observes);
        QFETCH(DesktopContextStatus, status);
        make();
        m_plugin->foreground = captureServiceWindow(QStringLiteral("Roadmap"));
        m_plugin->answer = [this, observes](const QString& method, const QVariantMap&) {
            if (method == u"startObserving") {
                return NativeCallResult::ok(observes);
            }
            if (method == u"getForegroundWindow") {
                return NativeCallResult::ok(m_plugin->foreground);
            }
            return NativeCallResult::ok(m_plugin->capture);
        };
        enable();
        QCOMPARE(m_service->status(), status);
        // The window in front when capture turns on is captured at once.
        QCOMPARE(captures(), observes ? 1 : 0);
        QCOMPARE(m_sink->events.size(), observes ? 1u : 0u);
        QCOMPARE(m_sink->starts, observes ? 1 : 0);
    }

    void burstOfSwitchesCapturesTheLastWindowOnce()
    {
        make();
        enable();
        for (int i = 0; i < 10; ++i) {
            m_plugin->sendForeground(captureServiceWindow(QStringLiteral("Window %1").arg(i)));
            m_time->advance(100);
        }
        m_time->advance(1099);
        QCOMPARE(captures(), 0);
        m_time->advance(1);
        QCOMPARE(captures(), 1);
        QCOMPARE(m_sink->events.size(), 1u);
        QCOMPARE(m_sink->events.front().windowTitle(), QStringLiteral("Window 9"));
        QCOMPARE(m_sink->events.front().captureTrigger(), CaptureTrigger::foregroundChange);
        QCOMPARE(m_service->status(), DesktopContextStatus::idle);
        // The refresh then reads the same window every 20 s (jitter 0); unchanged text is no
        // new event.
        m_time->advance(20000);
        QCOMPARE(captures(), 2);
        QCOMPARE(m_sink->events.size(), 1u);
    }

    void perMinuteValve()
    {
        make();
        enable();
        MessageCapture messages;
        const QString valve = QStringLiteral("per-minute capture safety valve hit");
        for (int i = 1; i <= 7; ++i) {
            switchTo(captureServiceWindow(QStringLiteral("Doc %1").arg(i)));
        }
        QCOMPARE(captures(), 6);
        QCOMPARE(captureServiceDiagnostics(messages.lines, valve), 1);
        switchTo(captureServiceWindow(QStringLiteral("Doc 8")));
        QCOMPARE(captures(), 6);
        QCOMPARE(captureServiceDiagnostics(messages.lines, valve), 1);
        // The refreshes meanwhile are refused without a word. By 68 s every allowed capture has
        // left the window.
        m_time->advance(68000 - 9600);
        QCOMPARE(captures(), 6);
        QCOMPARE(captureServiceDiagnostics(messages.lines, valve), 1);
        for (int i = 9; i <= 14; ++i) {
            switchTo(captureServiceWindow(QStringLiteral("Doc %1").arg(i)));
        }
        QCOMPARE(captures(), 12);
        switchTo(captureServiceWindow(QStringLiteral("Doc 15")));
        QCOMPARE(captures(), 12);
        QCOMPARE(captureServiceDiagnostics(messages.lines, valve), 2);
    }

    void dailyValveResetsAtLocalMidnight()
    {
        make(QDateTime(QDate(2024, 1, 2), QTime(0, 0)).toMSecsSinceEpoch());
        enable();
        MessageCapture messages;
        // 6 a minute at most: one every 10.1 s stays under it.
        for (int i = 0; i < 900; ++i) {
            m_plugin->sendForeground(captureServiceWindow(QStringLiteral("Doc %1").arg(i)));
            m_time->advance(10100);
        }
        QCOMPARE(captures(), 900);
        switchTo(captureServiceWindow(QStringLiteral("One more")));
        QCOMPARE(captures(), 900);
        QCOMPARE(captureServiceDiagnostics(messages.lines,
                                           QStringLiteral("daily capture safety valve hit")),
                 1);
        const qint64 midnight = QDateTime(QDate(2024, 1, 3), QTime(0, 0)).toMSecsSinceEpoch();
        m_time->advance(midnight - m_time->nowMs() + 1000);
        switchTo(captureServiceWindow(QStringLiteral("Next day")));
        QCOMPARE(captures(), 901);
        QCOMPARE(m_sink->events.back().windowTitle(), QStringLiteral("Next day"));
    }

    void gateKeepsWindowsOut_data()
    {
        QTest::addColumn<QVariantMap>("window");
        QTest::addColumn<QString>("pausedUntil");
        QTest::addColumn<bool>("excluded");
        QTest::newRow("sign-in title")
            << captureServiceWindow(QStringLiteral("Sign In - Accounts")) << QString() << true;
        QVariantMap privateWindow =
            captureServiceWindow(QStringLiteral("News - Private Browsing"),
                                 QStringLiteral("firefox"), QStringLiteral("firefox"));
        privateWindow.insert(QStringLiteral("isPrivateBrowsing"), true);
        QTest::newRow("private browser window") << privateWindow << QString() << true;
        QTest::newRow("password manager")
            << captureServiceWindow(QStringLiteral("Passwords"), QStringLiteral("KeePassXC"),
                                    QStringLiteral(" KeePassXC.exe "))
            << QString() << true;
        QVariantMap keePass2 =
            captureServiceWindow(QStringLiteral("Passwords.kdbx - KeePass"),
                                 QStringLiteral("KeePass2"), QStringLiteral("mono-sgen"));
        keePass2.insert(QStringLiteral("windowClass"), QStringLiteral("KeePass2"));
        QTest::newRow("password manager in a runtime, by its window class")
            << keePass2 << QString() << true;
        QTest::newRow("desktop keyring")
            << captureServiceWindow(QStringLiteral("Passwords and Keys"),
                                    QStringLiteral("Seahorse"), QStringLiteral("seahorse"))
            << QString() << true;
        QTest::newRow("paused until later")
            << captureServiceWindow(QStringLiteral("designing the logo"))
            << QStringLiteral("2024-01-02T09:30:00") << false;
    }

    void gateKeepsWindowsOut()
    {
        QFETCH(QVariantMap, window);
        QFETCH(QString, pausedUntil);
        QFETCH(bool, excluded);
        make();
        enable();
        switchTo(captureServiceWindow(QStringLiteral("designing the logo")));
        QCOMPARE(captures(), 1);
        QVERIFY(m_service->currentContextForChat().has_value());
        if (!pausedUntil.isEmpty()) {
            DesktopContextSettings::Fields fields;
            fields.pausedUntil = Timestamp::parseIso8601(pausedUntil);
            m_service->applyLocalSettings(DesktopContextSettings(fields));
        }
        switchTo(window);
        QCOMPARE(captures(), 1);
        QCOMPARE(m_service->currentAppExcluded(), excluded);
        QCOMPARE(m_service->currentContextForChat().has_value(), !excluded);
        if (!pausedUntil.isEmpty()) {
            // The pause ends at its time.
            m_time->advance(31 * 60 * 1000);
            switchTo(captureServiceWindow(QStringLiteral("after the pause")));
            QCOMPARE(captures(), 2);
        }
    }

    // A capture reads only the window that was judged: a change of window stops the refresh of
    // the one before, a change that has not reached the service yet is found by the plug-in, and
    // the same window, judged again as it was read, may be off limits by then. Nothing of the
    // other window's text is captured or queued.
    void readsOnlyTheJudgedWindow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("excluded");
        QTest::newRow("a password manager comes to the front")
            << QStringLiteral("announced") << true;
        QTest::newRow("the change has not arrived yet") << QStringLiteral("unannounced") << false;
        QTest::newRow("the same window turns into a sign-in page")
            << QStringLiteral("sign-in title") << true;
    }

    void readsOnlyTheJudgedWindow()
    {
        QFETCH(QString, change);
        QFETCH(bool, excluded);
        make();
        enable();
        QVariantMap notes = captureServiceWindow(QStringLiteral("Lunch notes"));
        notes.insert(QStringLiteral("windowId"), 11);
        m_plugin->bringToFront(notes, QStringLiteral("Soup and bread"));
        m_time->advance(1200);
        QCOMPARE(m_sink->events.size(), 1u);
        QCOMPARE(m_sink->events.back().visibleText().value_or(QString()),
                 QStringLiteral("Soup and bread"));

        // Just before the refresh of the notes (20 s after their capture) is due.
        m_time->advance(19000);
        const QString secret = QStringLiteral("PIN 4471 hunter2");
        if (change == u"sign-in title") {
            QVariantMap signIn = notes;
            signIn.insert(QStringLiteral("windowTitle"), QStringLiteral("Sign in - Lunch notes"));
            m_plugin->bringToFront(signIn, secret, false);
        } else {
            QVariantMap keePass =
                captureServiceWindow(QStringLiteral("Passwords.kdbx - KeePassXC"),
                                     QStringLiteral("KeePassXC"), QStringLiteral("keepassxc"));
            keePass.insert(QStringLiteral("pid"), 5151);
            keePass.insert(QStringLiteral("windowId"), 12);
            m_plugin->bringToFront(keePass, secret, change == u"announced");
        }
        // Past the refresh's time and the debounce.
        m_time->advance(2500);
        QCOMPARE(m_sink->events.size(), 1u);
        for (const DesktopContextEvent& event : m_sink->events) {
            QVERIFY(!event.visibleText().value_or(QString()).contains(secret));
        }
        QCOMPARE(m_service->lastEvent()->windowTitle(), QStringLiteral("Lunch notes"));
        QCOMPARE(m_service->currentAppExcluded(), excluded);
        QCOMPARE(m_service->status(), DesktopContextStatus::idle);
        const auto context = m_service->currentContextForChat();
        QVERIFY(!context || !QString::fromStdString(context->dump()).contains(secret));
    }

    // The app's own windows (the chat, the compact assistant) are never read, and the chat still
    // hears of the window the user came from.
    void ownWindowsChangeNothing()
    {
        make();
        enable();
        switchTo(captureServiceWindow(QStringLiteral("Window A")));
        QCOMPARE(captures(), 1);
        QVariantMap own =
            captureServiceWindow(QStringLiteral("Quobel Keld"), QStringLiteral("quobel-keld"),
                                 QStringLiteral("quobel-keld"));
        own.insert(QStringLiteral("pid"), QCoreApplication::applicationPid());
        switchTo(own);
        // A refresh period later.
        m_time->advance(30000);
        QCOMPARE(captures(), 1);
        QCOMPARE(m_service->currentForeground()->windowTitle(), QStringLiteral("Window A"));
        QVERIFY(!m_service->currentAppExcluded());
        const auto context = m_service->currentContextForChat();
        QVERIFY(context.has_value());
        QCOMPARE(QString::fromStdString((*context)["windowTitle"].get<std::string>()),
                 QStringLiteral("Window A"));
    }

    void capturedTextIsShapedOnTheDevice_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("textTruncated");
        QTest::addColumn<Sensitivity>("sensitivity");
        QTest::addColumn<QString>("visibleText");
        QTest::addColumn<QString>("eventTitle");
        const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0."
                                           "dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U");
        QTest::newRow("sensitive window keeps no text")
            << QStringLiteral("Bank statement - March") << QStringLiteral("Balance 1,204.00")
            << false << Sensitivity::sensitive << QString()
            << QStringLiteral("Bank statement - March");
        QTest::newRow("8,001 characters are cut")
            << QStringLiteral("Long read") << QString(8001, u'a') << true << Sensitivity::normal
            << QString(8000, u'a') << QStringLiteral("Long read");
        QTest::newRow("the title is redacted too")
            << QStringLiteral("Authorization: Bearer ") + jwt << QStringLiteral("Plain words")
            << false << Sensitivity::normal << QStringLiteral("Plain words")
            << QStringLiteral("Authorization: [REDACTED-SECRET] [REDACTED-TOKEN]");
    }

    void capturedTextIsShapedOnTheDevice()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, textTruncated);
        QFETCH(Sensitivity, sensitivity);
        QFETCH(QString, visibleText);
        QFETCH(QString, eventTitle);
        make();
        m_plugin->capture.insert(QStringLiteral("text"), text);
        enable();
        switchTo(captureServiceWindow(title));
        QCOMPARE(m_sink->events.size(), 1u);
        const DesktopContextEvent& event = m_sink->events.front();
        QCOMPARE(event.sensitivity(), sensitivity);
        QCOMPARE(event.textTruncated(), textTruncated);
        QCOMPARE(event.visibleText().value_or(QString()), visibleText);
        QCOMPARE(event.visibleText().has_value(), !visibleText.isEmpty());
        QCOMPARE(event.windowTitle(), eventTitle);
        if (sensitivity == Sensitivity::sensitive) {
            QVERIFY(event.redactionCounts().isEmpty());
            QCOMPARE(
                event.textHash(),
                QString::fromLatin1(
                    QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex()));
        }
        const auto context = m_service->currentContextForChat();
        QVERIFY(context.has_value());
        QCOMPARE(QString::fromStdString((*context)["windowTitle"].get<std::string>()), eventTitle);
        QCOMPARE(context->contains("excerpt"), !visibleText.isEmpty());
        if (!visibleText.isEmpty()) {
            QCOMPARE(QString::fromStdString((*context)["excerpt"].get<std::string>()),
                     visibleText.left(600));
        }
        QCOMPARE((*context)["applicationType"].get<std::string>(), std::string("OTHER"));
    }

    void chatContextAgesOut()
    {
        make();
        enable();
        switchTo(captureServiceWindow(QStringLiteral("Window A")));
        switchTo(captureServiceWindow(QStringLiteral("Window B")));
        // Back to A with the same text: no new event, and the context still tells of B.
        switchTo(captureServiceWindow(QStringLiteral("Window A")));
        QCOMPARE(m_sink->events.size(), 2u);
        QCOMPARE(QString::fromStdString(
                     (*m_service->currentContextForChat())["windowTitle"].get<std::string>()),
                 QStringLiteral("Window B"));
        // B was captured at 2.4 s; it is 3.6 s now.
        m_time->advance(298799);
        QVERIFY(m_service->currentContextForChat().has_value());
        m_time->advance(1);
        QVERIFY(!m_service->currentContextForChat().has_value());
    }

    void idleWatchdogPauses()
    {
        make();
        enable();
        switchTo(captureServiceWindow(QStringLiteral("Window A")));
        m_time->advance(299000);
        QCOMPARE(m_service->status(), DesktopContextStatus::idle);
        m_time->advance(60000);
        QCOMPARE(m_service->status(), DesktopContextStatus::paused);
        // A change of window ends the automatic pause.
        switchTo(captureServiceWindow(QStringLiteral("Window B")));
        QCOMPARE(m_service->status(), DesktopContextStatus::idle);
    }

    void unlockStaysIdleWithoutCapture()
    {
        make();
        enable();
        switchTo(captureServiceWindow(QStringLiteral("Window A")));
        const qsizetype before = captures();
        m_plugin->sendType(QStringLiteral("sessionLocked"));
        QCOMPARE(m_service->status(), DesktopContextStatus::paused);
        m_plugin->sendType(QStringLiteral("sessionUnlocked"));
        QCOMPARE(m_service->status(), DesktopContextStatus::idle);
        m_time->advance(120000);
        QCOMPARE(captures(), before);
        switchTo(captureServiceWindow(QStringLiteral("Window B")));
        QCOMPARE(captures(), before + 1);
    }

    void manualPauseOutlastsSwitchesAndUnlock()
    {
        make();
        enable();
        m_service->pause();
        switchTo(captureServiceWindow(QStringLiteral("Window A")));
        m_plugin->sendType(QStringLiteral("sessionUnlocked"));
        QCOMPARE(m_service->status(), DesktopContextStatus::paused);
        QCOMPARE(captures(), 0);
        m_service->disable();
        enable();
        QCOMPARE(m_service->status(), DesktopContextStatus::idle);
    }

    // The short pause ends by itself and capture goes on with the window in front, unless the
    // user ended or replaced that pause first.
    void timedPauseEnds_data()
    {
        QTest::addColumn<int>("meanwhile");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("captures");
        QTest::newRow("left alone") << 0 << int(DesktopContextStatus::idle) << true;
        QTest::newRow("paused until turned back on")
            << 1 << int(DesktopContextStatus::paused) << false;
        QTest::newRow("paused for longer again") << 2 << int(DesktopContextStatus::paused) << false;
        QTest::newRow("turned off") << 3 << int(DesktopContextStatus::disabled) << false;
        QTest::newRow("another window came to the front")
            << 4 << int(DesktopContextStatus::idle) << true;
    }

    void timedPauseEnds()
    {
        QFETCH(int, meanwhile);
        QFETCH(int, after);
        QFETCH(bool, captures);
        make();
        enable();
        switchTo(captureServiceWindow(QStringLiteral("Window A")));
        const qsizetype before = this->captures();
        m_service->pauseFor(std::chrono::minutes(30));
        QCOMPARE(m_service->status(), DesktopContextStatus::paused);
        m_time->advance(29 * 60000);
        QCOMPARE(m_service->status(), DesktopContextStatus::paused);
        QCOMPARE(this->captures(), before);
        if (meanwhile == 1) {
            m_service->pause();
        } else if (meanwhile == 2) {
            m_service->pauseFor(std::chrono::minutes(30));
        } else if (meanwhile == 3) {
            m_service->disable();
        } else if (meanwhile == 4) {
            switchTo(captureServiceWindow(QStringLiteral("Window B")));
        }
        // Past the first end and one refresh period.
        m_time->advance(2 * 60000);
        QCOMPARE(int(m_service->status()), after);
        QCOMPARE(this->captures() > before, captures);
        // What comes back is the window in front.
        if (captures) {
            QCOMPARE(m_plugin->calls().constLast().method, QStringLiteral("captureNow"));
            QCOMPARE(m_sink->events.back().windowTitle(),
                     meanwhile == 4 ? QStringLiteral("Window B") : QStringLiteral("Window A"));
        }
    }

    void timedPauseIsIgnoredWhileOff()
    {
        make();
        enable();
        m_service->disable();
        m_service->pauseFor(std::chrono::minutes(30));
        QCOMPARE(m_service->status(), DesktopContextStatus::disabled);
        m_time->advance(31 * 60000);
        QCOMPARE(m_service->status(), DesktopContextStatus::disabled);
    }

    void permissionWithdrawnThenGrantedStaysUnavailable()
    {
        make();
        enable();
        m_plugin->send(QVariantMap{{QStringLiteral("type"), QStringLiteral("permissionChanged")},
                                   {QStringLiteral("granted"), false}});
        QCOMPARE(m_service->status(), DesktopContextStatus::unavailable);
        m_plugin->send(QVariantMap{{QStringLiteral("type"), QStringLiteral("permissionChanged")},
                                   {QStringLiteral("granted"), true}});
        QCoreApplication::processEvents();
        QCOMPARE(m_service->status(), DesktopContextStatus::unavailable);
    }

    void lateCaptureMakesNoEvent_data()
    {
        QTest::addColumn<int>("interruption");
        QTest::addColumn<DesktopContextStatus>("status");
        QTest::newRow("turned off") << 0 << DesktopContextStatus::disabled;
        QTest::newRow("paused") << 1 << DesktopContextStatus::paused;
        QTest::newRow("locked") << 2 << DesktopContextStatus::paused;
    }

    void lateCaptureMakesNoEvent()
    {
        QFETCH(int, interruption);
        QFETCH(DesktopContextStatus, status);
        make();
        enable();
        m_plugin->holdCaptures = true;
        switchTo(captureServiceWindow(QStringLiteral("Window A")));
        QCOMPARE(m_service->status(), DesktopContextStatus::capturing);
        if (interruption == 0) {
            m_service->disable();
        } else if (interruption == 1) {
            m_service->pause();
        } else {
            m_plugin->sendType(QStringLiteral("sessionLocked"));
        }
        m_plugin->release();
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(m_service->status(), status);
        QVERIFY(m_sink->events.empty());
        QVERIFY(!m_service->lastEvent().has_value());
    }

    void serverEcho_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<DesktopContextStatus>("status");
        QTest::addColumn<QStringList>("excludedApps");
        QTest::addColumn<QStringList>("allowedApps");
        QTest::newRow("no captureEnabled turns capture off")
            << QByteArray(R"({"retentionDays":3})") << DesktopContextStatus::disabled
            << QStringList{QStringLiteral("Slack")} << QStringList{QStringLiteral("Figma")};
        QTest::newRow("lists left out are kept")
            << QByteArray(R"({"captureEnabled":true,"retentionDays":3})")
            << DesktopContextStatus::idle << QStringList{QStringLiteral("Slack")}
            << QStringList{QStringLiteral("Figma")};
        QTest::newRow("lists sent replace")
            << QByteArray(R"({"captureEnabled":true,"excludedApps":[],"allowedApps":["Notes"]})")
            << DesktopContextStatus::idle << QStringList{} << QStringList{QStringLiteral("Notes")};
    }

    void serverEcho()
    {
        QFETCH(QByteArray, reply);
        QFETCH(DesktopContextStatus, status);
        QFETCH(QStringList, excludedApps);
        QFETCH(QStringList, allowedApps);
        make();
        enable();
        DesktopContextSettings::Fields fields;
        fields.excludedApps = {DesktopContextExclusion::ofText(DesktopContextSettings::kApplication,
                                                               QStringLiteral("Slack"))};
        fields.allowedApps = {DesktopContextExclusion::ofText(DesktopContextSettings::kApplication,
                                                              QStringLiteral("Figma"))};
        m_service->applyLocalSettings(DesktopContextSettings(fields));
        m_service->applyServerPrefsEcho(
            IngestBatchResult::fromJson(nlohmann::ordered_json::parse(reply.toStdString())));
        QCOMPARE(m_service->status(), status);
        QStringList excluded;
        for (const auto& entry : m_service->settings()->excludedApps()) {
            excluded << entry.value();
        }
        QStringList allowed;
        for (const auto& entry : m_service->settings()->allowedApps()) {
            allowed << entry.value();
        }
        QCOMPARE(excluded, excludedApps);
        QCOMPARE(allowed, allowedApps);
    }

    void eventsAreForgotten_data()
    {
        QTest::addColumn<bool>("signOut");
        QTest::newRow("sign-out") << true;
        QTest::newRow("everything deleted") << false;
    }

    void eventsAreForgotten()
    {
        QFETCH(bool, signOut);
        make();
        enable();
        switchTo(captureServiceWindow(QStringLiteral("Window A")));
        QVERIFY(m_service->lastEvent().has_value());
        if (signOut) {
            bool done = false;
            auto running = [this, &done]() -> QCoro::Task<void> {
                co_await m_service->clearForSignOut();
                done = true;
            };
            auto task = running();
            QTRY_VERIFY(done);
            QCOMPARE(m_service->status(), DesktopContextStatus::disabled);
        } else {
            m_service->clearCapturedEvents();
        }
        QVERIFY(!m_service->lastEvent().has_value());
        QVERIFY(m_sink->events.empty());
        QCOMPARE(m_sink->clears, 1);
        QVERIFY(!m_service->currentContextForChat().has_value());
    }

    void lostAuthorisationPausesUntilTheNextEnable()
    {
        make();
        enable();
        m_service->onAuthorizationLost();
        QCOMPARE(m_service->status(), DesktopContextStatus::paused);
        switchTo(captureServiceWindow(QStringLiteral("Window A")));
        m_service->disable();
        enable();
        QCOMPARE(m_service->status(), DesktopContextStatus::idle);
        // The uploads start again with the next enable.
        QCOMPARE(m_sink->starts, 2);
    }

    void guessesTheApplicationType_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<DesktopApplicationType>("type");
        QTest::newRow("archive manager reads as a browser")
            << QStringLiteral("file-roller") << QStringLiteral("Archive Manager")
            << DesktopApplicationType::browser;
        QTest::newRow("code.exe") << QStringLiteral("Code.exe") << QStringLiteral("Visual Studio")
                                  << DesktopApplicationType::ide;
        QTest::newRow("earlier rule wins")
            << QStringLiteral("chrome code.exe") << QString() << DesktopApplicationType::browser;
        QTest::newRow("nothing") << QStringLiteral("gimp") << QStringLiteral("GIMP")
                                 << DesktopApplicationType::other;
    }

    void guessesTheApplicationType()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(DesktopApplicationType, type);
        QCOMPARE(guessApplicationType(id, name), type);
    }
};

KELD_TEST(TestDesktopContextCaptureService);

#include "tst_desktop_context_capture_service.moc"
