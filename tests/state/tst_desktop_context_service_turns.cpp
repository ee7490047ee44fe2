#include "state/chat_test_support.h"
#include "support/scripted_desktop_context_plugin.h"
#include "support/test_registry.h"

#include "services/engines/desktop_context_service.h"

#include <QTest>

using namespace ChatTestSupport;

namespace {

// Keeps nothing: the turn needs only the service's last event.
class TurnsTestSink final : public DesktopContextEventSink {
public:
    void add(const DesktopContextEvent&) override {}
    void start() override {}
    void stop() override {}
    void clear() override {}
};

} // namespace

// A chat turn carries the capture service's description of the window in front.
class TestDesktopContextServiceTurns final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_env.setUp()); }
    void cleanup()
    {
        m_env.tearDown();
        ScriptedDesktopContextPlugin::uninstall();
    }

    void theTurnBodyCarriesTheWindow_data()
    {
        QTest::addColumn<bool>("captured");
        QTest::newRow("a window captured") << true;
        QTest::newRow("capture off") << false;
    }

    void theTurnBodyCarriesTheWindow()
    {
        QFETCH(bool, captured);
        const auto plugin = ScriptedDesktopContextPlugin::install();
        plugin->foreground =
            QVariantMap{{QStringLiteral("application"), QStringLiteral("Editor")},
                        {QStringLiteral("applicationId"), QStringLiteral("editor")},
                        {QStringLiteral("windowTitle"), QStringLiteral("plan.md")},
                        {QStringLiteral("pid"), 7}};
        plugin->capture.insert(QStringLiteral("text"), QStringLiteral("Ship the beta on Friday"));
        DesktopContextServiceParts parts;
        parts.sink = std::make_shared<TurnsTestSink>();
        DesktopContextService service(parts);
        if (captured) {
            TestAwait::awaitTask(service.enable());
            QTRY_VERIFY_WITH_TIMEOUT(service.lastEvent().has_value(), 2000);
        }
        ChatController::Inputs inputs;
        inputs.desktopContext = [&service] { return service.currentContextForChat(); };
        ChatController chat(std::move(inputs));
        m_env.fake().on("POST", QStringLiteral("/conversation/respond"),
                        streamOf({Json{{"type", "meta"}, {"conversationId", "c-1"}}}));
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(QStringLiteral("What am I doing?"), {})));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 3000);
        const Json body = m_env.turnBody();
        QCOMPARE(body.contains("desktopContext"), captured);
        if (captured) {
            const Json& context = body.at("desktopContext");
            QCOMPARE(context.at("windowTitle").get<std::string>(), std::string("plan.md"));
            QCOMPARE(context.at("application").get<std::string>(), std::string("Editor"));
            QCOMPARE(context.at("applicationType").get<std::string>(), std::string("OTHER"));
            QCOMPARE(context.at("excerpt").get<std::string>(),
                     std::string("Ship the beta on Friday"));
            QCOMPARE(context.at("sensitivity").get<std::string>(), std::string("normal"));
        }
    }

private:
    Env m_env;
};

KELD_TEST(TestDesktopContextServiceTurns);

#include "tst_desktop_context_service_turns.moc"
