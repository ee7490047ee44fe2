#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "state/artifact_panel_width.h"
#include "state/floating_composer_policy.h"
#include "state/shell_mode.h"

#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<ShellMode>)

class TestShellRules final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modeForPath_data();
    void modeForPath();
    void surfaces_data();
    void surfaces();
    void panelWidth_data();
    void panelWidth();
    void dragWidensLeftward();
    void composerPolicy_data();
    void composerPolicy();
};

void TestShellRules::modeForPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<std::optional<ShellMode>>("mode");
    const std::optional<ShellMode> none;
    QTest::newRow("dashboard") << "/dashboard" << std::optional(ShellMode::dashboard);
    QTest::newRow("dashboard below") << "/dashboard/config" << std::optional(ShellMode::dashboard);
    QTest::newRow("longer word is no prefix") << "/dashboards" << none;
    QTest::newRow("conversation") << "/conversation/new" << std::optional(ShellMode::conversation);
    QTest::newRow("chat-homework under /chat? no") << "/chat-homework" << none;
    QTest::newRow("setup before settings")
        << "/settings/accounts/slack" << std::optional(ShellMode::setup);
    QTest::newRow("screen awareness is setup")
        << "/settings/screen-awareness" << std::optional(ShellMode::setup);
    QTest::newRow("settings theme") << "/settings/theme" << std::optional(ShellMode::settings);
    QTest::newRow("settingsx") << "/settingsx" << none;
    QTest::newRow("documents") << "/documents" << std::optional(ShellMode::commandCenter);
    QTest::newRow("document detail") << "/documents/42" << std::optional(ShellMode::commandCenter);
    QTest::newRow("delete account") << "/delete-account" << std::optional(ShellMode::settings);
    QTest::newRow("scope") << "/scope/abc" << std::optional(ShellMode::scope);
    QTest::newRow("switching below matches nothing") << "/switching/x" << none;
    QTest::newRow("unknown") << "/nowhere" << none;
}

void TestShellRules::modeForPath()
{
    QFETCH(QString, path);
    QFETCH(std::optional<ShellMode>, mode);
    QCOMPARE(ShellModeRules::modeForPath(path), mode);
}

void TestShellRules::surfaces_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("bare");
    QTest::addColumn<bool>("conversation");
    QTest::addColumn<bool>("editor");
    QTest::newRow("onboarding") << "/onboarding" << true << false << false;
    QTest::newRow("onboarding-intro: plain text prefix")
        << "/onboarding-intro" << true << false << false;
    QTest::newRow("switching") << "/switching" << true << false << false;
    QTest::newRow("switching below is not bare") << "/switching/x" << false << false << false;
    QTest::newRow("chat home") << "/chat-home" << false << true << false;
    QTest::newRow("chat-homework") << "/chat-homework" << false << false << false;
    QTest::newRow("unified home below") << "/unified-home/ccc" << false << true << false;
    QTest::newRow("editor") << "/documents/42/editor" << false << false << true;
    QTest::newRow("editorial") << "/documents/42/editorial" << false << false << false;
}

void TestShellRules::surfaces()
{
    QFETCH(QString, path);
    QFETCH(bool, bare);
    QFETCH(bool, conversation);
    QFETCH(bool, editor);
    QCOMPARE(ShellModeRules::isBarePath(path), bare);
    QCOMPARE(ShellModeRules::isConversationSurface(path), conversation);
    QCOMPARE(ShellModeRules::isArtifactEditorSurface(path), editor);
}

void TestShellRules::panelWidth_data()
{
    QTest::addColumn<double>("window");
    QTest::addColumn<std::optional<double>>("saved");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("defaultWidth");
    QTest::addColumn<double>("width");
    const std::optional<double> none;
    QTest::newRow("1000: default raised to 430") << 1000.0 << none << 528.0 << 430.0 << 430.0;
    QTest::newRow("2000") << 2000.0 << none << 1278.0 << 766.8 << 766.8;
    QTest::newRow("saved too wide shows at maximum")
        << 2000.0 << std::optional(2000.0) << 1278.0 << 766.8 << 1278.0;
    QTest::newRow("saved too narrow shows at 430")
        << 2000.0 << std::optional(100.0) << 1278.0 << 766.8 << 430.0;
    QTest::newRow("saved within range")
        << 2000.0 << std::optional(900.0) << 1278.0 << 766.8 << 900.0;
    QTest::newRow("narrower than the reserve") << 200.0 << none << 430.0 << 430.0 << 430.0;
}

void TestShellRules::panelWidth()
{
    QFETCH(double, window);
    QFETCH(std::optional<double>, saved);
    QFETCH(double, maximum);
    QFETCH(double, defaultWidth);
    QFETCH(double, width);
    const auto rules = ArtifactPanelWidth::forWindow(window, saved);
    QCOMPARE(rules.maximum, maximum);
    QCOMPARE(rules.defaultWidth, defaultWidth);
    QCOMPARE(rules.width, width);
}

void TestShellRules::dragWidensLeftward()
{
    const auto rules = ArtifactPanelWidth::forWindow(2000, 800.0);
    QCOMPARE(rules.dragged(-50), 850.0);
    QCOMPARE(rules.dragged(30), 770.0);
    QCOMPARE(rules.dragged(-5000), 1278.0);
    QCOMPARE(rules.dragged(5000), 430.0);
}

void TestShellRules::composerPolicy_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("policy");
    const QString always = QStringLiteral("always");
    const QString never = QStringLiteral("never");
    QTest::newRow("root") << "/" << always;
    QTest::newRow("empty") << "" << always;
    QTest::newRow("dashboard") << "/dashboard" << always;
    QTest::newRow("dashboard below") << "/dashboard/config" << always;
    QTest::newRow("dashboardx") << "/dashboardx" << never;
    QTest::newRow("new conversation") << "/conversation/new" << always;
    QTest::newRow("messaging thread") << "/messaging/threads/t-42" << always;
    QTest::newRow("settings") << "/settings" << never;
    QTest::newRow("settings below") << "/settings/privacy" << never;
    QTest::newRow("profile inherits: never") << "/profile" << never;
    QTest::newRow("profile below inherits: never") << "/profile/competitors" << never;
    QTest::newRow("playbooks") << "/profile/playbooks" << always;
    QTest::newRow("playbooks below") << "/profile/playbooks/p-7" << always;
    QTest::newRow("playbook library") << "/profile/playbooks/library" << never;
    QTest::newRow("playbook library: longest wins") << "/profile/playbooks/library/x" << never;
    QTest::newRow("playbook library longer word") << "/profile/playbooks/libraryx" << always;
    QTest::newRow("compact") << "/compact" << never;
    QTest::newRow("compact-assistant: no row") << "/compact-assistant" << never;
    QTest::newRow("sign-in") << "/login" << never;
    QTest::newRow("no row") << "/contacts" << never;
}

void TestShellRules::composerPolicy()
{
    QFETCH(QString, path);
    QFETCH(QString, policy);
    // Only always and never ever come back; inheritFromArea reads as never.
    const auto nameOf = [](FloatingComposerPolicy value) {
        switch (value) {
        case FloatingComposerPolicy::always:
            return QStringLiteral("always");
        case FloatingComposerPolicy::never:
            return QStringLiteral("never");
        case FloatingComposerPolicy::inheritFromArea:
            return QStringLiteral("inheritFromArea");
        }
        return QString();
    };
    QCOMPARE(nameOf(policyForRoute(path)), policy);
}

KELD_TEST(TestShellRules);
#include "tst_shell_rules.moc"
