#include "support/test_registry.h"

#include "support/scripted_router.h"

#include "services/stores/file_logger.h"
#include "services/stores/preferences_store.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel_session_guard.h"
#include "state/auth_state.h"
#include "state/shell_chrome_state.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
QString logText()
{
    QFile file(FileLogger::getLogFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}
} // namespace

class TestArtifactPanelSessionGuard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void routeChange_data();
    void routeChange();
    void signOutClosesOpenArtifact();
    void signInOpensNothing();
    void guardGoneClosesNothing();
    void leavingTheConversation_data();
    void leavingTheConversation();
    void controllerRules();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ArtifactPanelController> m_panel;
    std::unique_ptr<ScriptedRouter> m_router;
};

void TestArtifactPanelSessionGuard::init()
{
    PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
    FileLogger::resetForTesting();
    QFile::remove(FileLogger::getLogFilePath());
    AuthState::instance().setAuthenticated(true);
    ShellChromeState::instance().setMiddleColumnCollapsed(false);
    m_panel = std::make_unique<ArtifactPanelController>();
    m_router = std::make_unique<ScriptedRouter>(QStringLiteral("/conversation/c-1"));
}

void TestArtifactPanelSessionGuard::cleanup()
{
    m_router.reset();
    m_panel.reset();
    AuthState::instance().setAuthenticated(false);
}

void TestArtifactPanelSessionGuard::routeChange_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("another conversation") << "/conversation/c-2" << true;
    QTest::newRow("chat home below") << "/chat-home/x?tab=1" << true;
    QTest::newRow("artifact editor") << "/documents/42/editor" << true;
    QTest::newRow("editorial is not the editor") << "/documents/42/editorial" << false;
    QTest::newRow("chat-homework is no conversation") << "/chat-homework" << false;
    QTest::newRow("tasks") << "/tasks?filter=open" << false;
}

void TestArtifactPanelSessionGuard::routeChange()
{
    QFETCH(QString, location);
    QFETCH(bool, staysOpen);
    ArtifactPanelSessionGuard guard(*m_panel);
    guard.setRouter(m_router.get());
    m_panel->setActiveConversation(QStringLiteral("c-1"));
    m_panel->open(QStringLiteral("doc-1"));
    QVERIFY(ShellChromeState::instance().middleColumnCollapsed());

    m_router->goTo(location);
    // The unbinding closes after the current event.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(m_panel->hasOpenArtifact(), staysOpen);
    QCOMPARE(m_panel->activeConversationId().has_value(), staysOpen);
    const QString path = location.section(QLatin1Char('?'), 0, 0);
    QCOMPARE(logText().contains(QStringLiteral("[SHELL] route change closes panel: path=") + path),
             !staysOpen);
    // Closing the panel unfolds the middle column again.
    QCOMPARE(ShellChromeState::instance().middleColumnCollapsed(), staysOpen);
}

void TestArtifactPanelSessionGuard::signOutClosesOpenArtifact()
{
    ArtifactPanelSessionGuard guard(*m_panel);
    m_panel->open(QStringLiteral("doc-1"));
    AuthState::instance().setAuthenticated(false);
    // Deferred to after the current event.
    QVERIFY(m_panel->hasOpenArtifact());
    QTRY_VERIFY_WITH_TIMEOUT(!m_panel->hasOpenArtifact(), 1000);
    QVERIFY(!m_panel->isShown());
}

void TestArtifactPanelSessionGuard::signInOpensNothing()
{
    AuthState::instance().setAuthenticated(false);
    ArtifactPanelSessionGuard guard(*m_panel);
    AuthState::instance().setAuthenticated(true);
    QCoreApplication::processEvents();
    QVERIFY(!m_panel->hasOpenArtifact());
    QVERIFY(!m_panel->isShown());
}

void TestArtifactPanelSessionGuard::guardGoneClosesNothing()
{
    {
        ArtifactPanelSessionGuard guard(*m_panel);
        m_panel->open(QStringLiteral("doc-1"));
        AuthState::instance().setAuthenticated(false);
    }
    QCoreApplication::processEvents();
    QVERIFY(m_panel->hasOpenArtifact());
}

void TestArtifactPanelSessionGuard::leavingTheConversation_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("released");
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("no editor: unbinds and closes") << false << false << QString() << false;
    QTest::newRow("an editor over it: stays bound") << true << false << QString() << true;
    QTest::newRow("the editor gone first: unbinds") << true << true << QString() << false;
    QTest::newRow("a route away still closes under an editor")
        << true << false << QStringLiteral("/tasks") << false;
}

// The conversation's page hides or closes (ChatWidget::deactivate): the panel unbinds unless a
// full-screen editor opened over its document covers that page.
void TestArtifactPanelSessionGuard::leavingTheConversation()
{
    QFETCH(bool, held);
    QFETCH(bool, released);
    QFETCH(QString, location);
    QFETCH(bool, staysOpen);
    ArtifactPanelSessionGuard guard(*m_panel);
    guard.setRouter(m_router.get());
    m_panel->setActiveConversation(QStringLiteral("c-1"));
    m_panel->open(QStringLiteral("doc-1"));
    std::unique_ptr<ArtifactPanelEditorHold> hold = held ? m_panel->holdForEditor() : nullptr;
    QCOMPARE(m_panel->isHeldByEditor(), held);
    if (released) {
        hold.reset();
    }
    m_panel->leaveConversation(QStringLiteral("c-1"));
    if (!location.isEmpty()) {
        m_router->goTo(location);
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(m_panel->hasOpenArtifact(), staysOpen);
    QCOMPARE(m_panel->activeConversationId(),
             staysOpen ? std::optional(QStringLiteral("c-1")) : std::nullopt);
    // A hold that outlives its panel releases nothing.
    m_panel.reset();
    hold.reset();
}

void TestArtifactPanelSessionGuard::controllerRules()
{
    QVERIFY(!m_panel->isShown());
    m_panel->toggleVisibility();
    // Visible but nothing open, loading or failed: not shown.
    QVERIFY(!m_panel->isShown());
    m_panel->open(QStringLiteral("doc-1"));
    QVERIFY(m_panel->isShown());
    m_panel->setWidth(612.5);
    QCOMPARE(PreferencesStore::instance().getDouble(ArtifactPanelController::widthKey()),
             std::optional(612.5));
    // A new controller reads the saved width back.
    ArtifactPanelController again;
    QCOMPARE(again.savedWidth(), std::optional(612.5));

    // Unbinding, then a newer load before the deferred close: the load is kept.
    m_panel->setActiveConversation(QStringLiteral("c-1"));
    m_panel->setActiveConversation(std::nullopt);
    m_panel->beginLoading();
    QCoreApplication::processEvents();
    QVERIFY(m_panel->isShown());
}

KELD_TEST(TestArtifactPanelSessionGuard);
#include "tst_artifact_panel_session_guard.moc"
