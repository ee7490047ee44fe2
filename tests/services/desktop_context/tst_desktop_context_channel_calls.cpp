#include "support/await_task.h"
#include "support/message_capture.h"
#include "support/scripted_desktop_context_plugin.h"
#include "support/test_registry.h"

#include "services/platform/desktop_context_capability.h"
#include "services/platform/method_channel_desktop_context.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {

// How the scripted plug-in answers one call.
enum class ChannelAnswer { noPlugin, failure, nullReply, reply };

int channelDiagnostics(const QStringList& lines, const QString& start)
{
    int n = 0;
    for (const QString& line : lines) {
        n += line.startsWith(QStringLiteral("[DesktopContextChannel] ") + start) ? 1 : 0;
    }
    return n;
}

} // namespace

Q_DECLARE_METATYPE(ChannelAnswer)

// The client's end of the plug-in: each call's fallback, and the event stream's reading.
class TestDesktopContextChannelCalls final : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedDesktopContextPlugin> script(ChannelAnswer answer, QVariant reply)
    {
        if (answer == ChannelAnswer::noPlugin) {
            ScriptedDesktopContextPlugin::uninstall();
            return nullptr;
        }
        auto plugin = ScriptedDesktopContextPlugin::install();
        plugin->answer = [answer, reply](const QString&, const QVariantMap&) {
            switch (answer) {
            case ChannelAnswer::failure:
                return NativeCallResult::failed(QStringLiteral("boom"), QStringLiteral("it broke"));
            case ChannelAnswer::nullReply:
                return NativeCallResult::ok();
            default:
                return NativeCallResult::ok(reply);
            }
        };
        return plugin;
    }

private Q_SLOTS:
    void cleanup() { ScriptedDesktopContextPlugin::uninstall(); }

    void startObservingFallsBackToFalse_data()
    {
        QTest::addColumn<ChannelAnswer>("answer");
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<bool>("observes");
        QTest::addColumn<int>("diagnostics");
        QTest::newRow("no plug-in, quietly") << ChannelAnswer::noPlugin << QVariant() << false << 0;
        QTest::newRow("failure") << ChannelAnswer::failure << QVariant() << false << 1;
        QTest::newRow("null reply") << ChannelAnswer::nullReply << QVariant() << false << 0;
        QTest::newRow("true") << ChannelAnswer::reply << QVariant(true) << true << 0;
        QTest::newRow("false") << ChannelAnswer::reply << QVariant(false) << false << 0;
    }

    void startObservingFallsBackToFalse()
    {
        QFETCH(ChannelAnswer, answer);
        QFETCH(QVariant, reply);
        QFETCH(bool, observes);
        QFETCH(int, diagnostics);
        const auto plugin = script(answer, reply);
        MethodChannelDesktopContext channel;
        MessageCapture messages;
        QCOMPARE(TestAwait::awaitTask(channel.startObserving()), observes);
        QCOMPARE(channelDiagnostics(messages.lines, QStringLiteral("startObserving failed: ")),
                 diagnostics);
        MessageCapture stopping;
        TestAwait::awaitTask(channel.stopObserving());
        QCOMPARE(channelDiagnostics(stopping.lines, QStringLiteral("stopObserving failed: ")),
                 answer == ChannelAnswer::failure ? 1 : 0);
    }

    void foregroundWindowFallsBackToNothing_data()
    {
        QTest::addColumn<ChannelAnswer>("answer");
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("diagnostics");
        QTest::newRow("no plug-in, quietly")
            << ChannelAnswer::noPlugin << QVariant() << QString() << 0;
        QTest::newRow("failure") << ChannelAnswer::failure << QVariant() << QString() << 1;
        QTest::newRow("null reply") << ChannelAnswer::nullReply << QVariant() << QString() << 0;
        QTest::newRow("a pid that is a text does not read")
            << ChannelAnswer::reply
            << QVariant(QVariantMap{{QStringLiteral("pid"), QStringLiteral("12")}}) << QString()
            << 1;
        QTest::newRow("a window")
            << ChannelAnswer::reply
            << QVariant(QVariantMap{{QStringLiteral("application"), QStringLiteral("Editor")},
                                    {QStringLiteral("windowTitle"), QStringLiteral("notes.txt")},
                                    {QStringLiteral("pid"), 42}})
            << QStringLiteral("notes.txt") << 0;
    }

    void foregroundWindowFallsBackToNothing()
    {
        QFETCH(ChannelAnswer, answer);
        QFETCH(QVariant, reply);
        QFETCH(QString, title);
        QFETCH(int, diagnostics);
        const auto plugin = script(answer, reply);
        MethodChannelDesktopContext channel;
        MessageCapture messages;
        const auto window = TestAwait::awaitTask(channel.getForegroundWindow());
        QCOMPARE(window.has_value(), !title.isEmpty());
        if (window) {
            QCOMPARE(window->windowTitle(), title);
            QCOMPARE(window->pid(), 42);
        }
        QCOMPARE(channelDiagnostics(messages.lines, QStringLiteral("getForegroundWindow failed: ")),
                 diagnostics);
    }

    void captureFallsBackToAFailure_data()
    {
        QTest::addColumn<ChannelAnswer>("answer");
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("diagnostics");
        QTest::newRow("no plug-in, quietly")
            << ChannelAnswer::noPlugin << QVariant() << QStringLiteral("missing_plugin")
            << QStringLiteral("error") << QString() << 0;
        QTest::newRow("null reply")
            << ChannelAnswer::nullReply << QVariant() << QStringLiteral("empty_response")
            << QStringLiteral("error") << QString() << 0;
        QTest::newRow("failure") << ChannelAnswer::failure << QVariant()
                                 << QStringLiteral("exception: boom: it broke")
                                 << QStringLiteral("error") << QString() << 1;
        QTest::newRow("a text that is a number does not read")
            << ChannelAnswer::reply << QVariant(QVariantMap{{QStringLiteral("text"), 5}})
            << QStringLiteral("exception: ") << QStringLiteral("error") << QString() << 1;
        QTest::newRow("no method or text")
            << ChannelAnswer::reply << QVariant(QVariantMap{}) << QString()
            << QStringLiteral("unknown") << QString() << 0;
        QTest::newRow("the plug-in's own failure")
            << ChannelAnswer::reply
            << QVariant(QVariantMap{{QStringLiteral("error"), QStringLiteral("no_display")}})
            << QStringLiteral("no_display") << QStringLiteral("unknown") << QString() << 0;
        QTest::newRow("text read")
            << ChannelAnswer::reply
            << QVariant(QVariantMap{{QStringLiteral("text"), QStringLiteral("Hello")},
                                    {QStringLiteral("captureMethod"), QStringLiteral("atspi")},
                                    {QStringLiteral("elementsVisited"), 3}})
            << QString() << QStringLiteral("atspi") << QStringLiteral("Hello") << 0;
    }

    void captureFallsBackToAFailure()
    {
        QFETCH(ChannelAnswer, answer);
        QFETCH(QVariant, reply);
        QFETCH(QString, error);
        QFETCH(QString, method);
        QFETCH(QString, text);
        QFETCH(int, diagnostics);
        const auto plugin = script(answer, reply);
        MethodChannelDesktopContext channel;
        MessageCapture messages;
        const CaptureResult result = TestAwait::awaitTask(channel.captureNow(true, false));
        QCOMPARE(result.error().has_value(), !error.isEmpty());
        QVERIFY2(result.error().value_or(QString()).startsWith(error),
                 qPrintable(result.error().value_or(QString())));
        if (!error.isEmpty() && answer != ChannelAnswer::reply) {
            QVERIFY(result == CaptureResult::failure(error));
        }
        QCOMPARE(result.captureMethod(), method);
        QCOMPARE(result.text(), text);
        QCOMPARE(channelDiagnostics(messages.lines, QStringLiteral("captureNow failed: ")),
                 diagnostics);
        if (plugin) {
            const QVariantMap sent = plugin->calls().constLast().arguments;
            QCOMPARE(sent.value(QStringLiteral("maxChars")).toInt(), 12000);
            QCOMPARE(sent.value(QStringLiteral("timeoutMs")).toInt(), 800);
            QCOMPARE(sent.value(QStringLiteral("includeBrowser")).toBool(), true);
            QCOMPARE(sent.value(QStringLiteral("includeText")).toBool(), false);
        }
    }

    // A capture meant for a window names it to the plug-in, and the window the plug-in read
    // comes back with the result.
    void captureNamesItsWindow()
    {
        const auto plugin = script(
            ChannelAnswer::reply,
            QVariantMap{{QStringLiteral("error"), QStringLiteral("foreground_changed")},
                        {QStringLiteral("foreground"),
                         QVariantMap{{QStringLiteral("windowTitle"), QStringLiteral("Vault")},
                                     {QStringLiteral("pid"), 77},
                                     {QStringLiteral("windowId"), 9}}}});
        MethodChannelDesktopContext channel;
        const CaptureResult result = TestAwait::awaitTask(channel.captureNow(
            false, true, DesktopContextForegroundInfo({.pid = 4242, .windowId = qint64(8388621)})));
        const QVariantMap sent = plugin->calls().constLast().arguments;
        QCOMPARE(sent.value(QStringLiteral("windowId")).toLongLong(), qint64(8388621));
        QCOMPARE(sent.value(QStringLiteral("pid")).toLongLong(), qint64(4242));
        QCOMPARE(result.error().value_or(QString()), QStringLiteral("foreground_changed"));
        QVERIFY(result.foreground().has_value());
        QCOMPARE(result.foreground()->windowTitle(), QStringLiteral("Vault"));
        QCOMPARE(result.foreground()->windowId().value_or(0), qint64(9));
        // Without a window, none is named.
        (void)TestAwait::awaitTask(channel.captureNow(false, true));
        QVERIFY(!plugin->calls().constLast().arguments.contains(QStringLiteral("windowId")));
        QVERIFY(!plugin->calls().constLast().arguments.contains(QStringLiteral("pid")));
    }

    void streamReadsMessages_data()
    {
        QTest::addColumn<QVariant>("message");
        // The event's kind and its values as text, or "" for no event.
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("streamError");
        const auto map = [](std::initializer_list<std::pair<QString, QVariant>> entries) {
            QVariantMap m;
            for (const auto& [key, value] : entries) {
                m.insert(key, value);
            }
            return QVariant(m);
        };
        const QString type = QStringLiteral("type");
        QTest::newRow("foreground change")
            << map({{type, QStringLiteral("foregroundChanged")},
                    {QStringLiteral("foreground"),
                     map({{QStringLiteral("windowTitle"), QStringLiteral("Inbox")}})}})
            << QStringLiteral("foreground Inbox") << false;
        QTest::newRow("foreground that is not a map is dropped")
            << map({{type, QStringLiteral("foregroundChanged")},
                    {QStringLiteral("foreground"), QStringLiteral("Inbox")}})
            << QString() << false;
        QTest::newRow("foreground pid as text is a stream error")
            << map({{type, QStringLiteral("foregroundChanged")},
                    {QStringLiteral("foreground"),
                     map({{QStringLiteral("pid"), QStringLiteral("7")}})}})
            << QString() << true;
        QTest::newRow("locked") << map({{type, QStringLiteral("sessionLocked")}})
                                << QStringLiteral("locked") << false;
        QTest::newRow("unlocked") << map({{type, QStringLiteral("sessionUnlocked")}})
                                  << QStringLiteral("unlocked") << false;
        QTest::newRow("permission without granted is withdrawn")
            << map({{type, QStringLiteral("permissionChanged")}})
            << QStringLiteral("permission false") << false;
        QTest::newRow("permission granted")
            << map({{type, QStringLiteral("permissionChanged")}, {QStringLiteral("granted"), true}})
            << QStringLiteral("permission true") << false;
        QTest::newRow("observer error without keys")
            << map({{type, QStringLiteral("observerError")}}) << QStringLiteral("error unknown ")
            << false;
        QTest::newRow("observer error")
            << map({{type, QStringLiteral("observerError")},
                    {QStringLiteral("code"), QStringLiteral("x_lost")},
                    {QStringLiteral("message"), QStringLiteral("gone")}})
            << QStringLiteral("error x_lost gone") << false;
        QTest::newRow("another type")
            << map({{type, QStringLiteral("somethingElse")}}) << QString() << false;
        QTest::newRow("no type") << map({}) << QString() << false;
        QTest::newRow("not a map")
            << QVariant(QStringLiteral("sessionLocked")) << QString() << false;
        QTest::newRow("type that is a number is a stream error")
            << map({{type, 3}}) << QString() << true;
    }

    void streamReadsMessages()
    {
        QFETCH(QVariant, message);
        QFETCH(QString, event);
        QFETCH(bool, streamError);
        const auto plugin = ScriptedDesktopContextPlugin::install();
        MethodChannelDesktopContext channel;
        QStringList seen;
        connect(&channel.events(), &MethodChannelDesktopContext::event, this,
                [&seen](const DesktopContextChannelEvent& received) {
                    std::visit(
                        [&seen](const auto& e) {
                            using E = std::decay_t<decltype(e)>;
                            if constexpr (std::is_same_v<E, ForegroundChangedEvent>) {
                                seen << QStringLiteral("foreground ") + e.foreground.windowTitle();
                            } else if constexpr (std::is_same_v<E, SessionLockedEvent>) {
                                seen << QStringLiteral("locked");
                            } else if constexpr (std::is_same_v<E, SessionUnlockedEvent>) {
                                seen << QStringLiteral("unlocked");
                            } else if constexpr (std::is_same_v<E, PermissionChangedEvent>) {
                                seen << QStringLiteral("permission ") +
                                            (e.granted ? QStringLiteral("true")
                                                       : QStringLiteral("false"));
                            } else {
                                seen << QStringLiteral("error ") + e.code + u' ' + e.message;
                            }
                        },
                        received);
                });
        QVERIFY(plugin->isListening());
        MessageCapture messages;
        plugin->send(message);
        // The stream goes on after an error.
        plugin->sendType(QStringLiteral("sessionLocked"));
        QStringList expected;
        if (!event.isEmpty()) {
            expected << event;
        }
        expected << QStringLiteral("locked");
        QCOMPARE(seen, expected);
        QCOMPARE(channelDiagnostics(messages.lines, QStringLiteral("events stream error: ")),
                 streamError ? 1 : 0);
    }

    void oneStreamForEveryListener()
    {
        const auto plugin = ScriptedDesktopContextPlugin::install();
        MethodChannelDesktopContext channel;
        int first = 0;
        int second = 0;
        connect(&channel.events(), &MethodChannelDesktopContext::event, this,
                [&first] { ++first; });
        connect(&channel.events(), &MethodChannelDesktopContext::event, this,
                [&second] { ++second; });
        plugin->sendType(QStringLiteral("sessionUnlocked"));
        QCOMPARE(first, 1);
        QCOMPARE(second, 1);
    }

    void probesShareOneAnswer()
    {
        DesktopContextCapability capability;
        auto a = capability.probe();
        auto b = capability.probe();
        QVERIFY(TestAwait::awaitTask(std::move(a)).available);
        QVERIFY(TestAwait::awaitTask(std::move(b)).available);
        QCOMPARE(capability.probeCount(), 1);
        QVERIFY(TestAwait::awaitTask(capability.refresh()).available);
        QCOMPARE(capability.probeCount(), 2);
    }
};

KELD_TEST(TestDesktopContextChannelCalls);

#include "tst_desktop_context_channel_calls.moc"
