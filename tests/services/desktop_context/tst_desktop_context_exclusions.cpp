#include "support/test_registry.h"

#include "services/engines/desktop_context_exclusions.h"
#include "services/engines/desktop_context_sensitivity.h"

#include <QTest>

namespace {

DesktopContextExclusion exclusionsApp(const QString& value, const QString& label)
{
    return DesktopContextExclusion(
        {.matchType = QStringLiteral("application"), .value = value, .label = label});
}

ExclusionMatcher exclusionsUserMatcher()
{
    return ExclusionMatcher(
        {exclusionsApp(QStringLiteral("slack.exe"), QStringLiteral("Slack")),
         exclusionsApp(QString(), QStringLiteral("  ")),
         exclusionsApp(QStringLiteral(" Zoom "), QString())},
        {QStringLiteral(" Example.com "), QStringLiteral("  ")},
        {exclusionsApp(QStringLiteral("code"), QStringLiteral("Visual Studio Code"))},
        {QStringLiteral("docs.example.org")});
}

} // namespace

class TestDesktopContextExclusions final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void classifies_data()
    {
        QTest::addColumn<QString>("windowTitle");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("tabTitle");
        QTest::addColumn<bool>("sensitive");
        QTest::newRow("nothing") << "" << QString() << QString() << false;
        QTest::newRow("blank") << "   " << QString() << QString() << false;
        QTest::newRow("Sign In") << "Sign In - Example" << QString() << QString() << true;
        QTest::newRow("sIGN iN") << "sIGN iN" << QString() << QString() << true;
        QTest::newRow("designing") << "designing the homepage" << QString() << QString() << false;
        QTest::newRow("login host") << "Example"
                                    << "login.example.com" << QString() << true;
        QTest::newRow("SSN alone") << "Enter SSN" << QString() << QString() << true;
        QTest::newRow("lessons") << "lessons learned" << QString() << QString() << false;
        QTest::newRow("keyword in the tab title") << "Firefox"
                                                  << "portal.example.com"
                                                  << "Your lab report" << true;
        QTest::newRow("keyword across title and domain") << "Please log"
                                                         << "in.example.com" << QString() << true;
        QTest::newRow("apostrophe keyword")
            << "Driver's License renewal" << QString() << QString() << true;
        QTest::newRow("bank account")
            << QStringLiteral("Bank Account") << QString() << QString() << true;
        QTest::newRow("kelvin sign is no k")
            << QStringLiteral("Bank Accoun") + QChar(0x212A) << QString() << QString() << false;
    }

    void classifies()
    {
        QFETCH(QString, windowTitle);
        QFETCH(QString, domain);
        QFETCH(QString, tabTitle);
        QFETCH(bool, sensitive);
        const auto optional = [](const QString& text) {
            return text.isNull() ? std::nullopt : std::optional<QString>(text);
        };
        QCOMPARE(DesktopContextRedaction::classify(optional(domain), optional(tabTitle),
                                                   windowTitle) == Sensitivity::sensitive,
                 sensitive);
    }

    void authWindowTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("auth");
        QTest::newRow("Sign in") << "Sign in to your account" << true;
        QTest::newRow("Sign-in") << "Sign-in" << true;
        QTest::newRow("signin") << "example signin page" << true;
        QTest::newRow("Log In") << "Log In" << true;
        QTest::newRow("login") << "  login  " << true;
        QTest::newRow("no-break space") << QStringLiteral("Log") + QChar(0xA0) + "in" << true;
        QTest::newRow("two spaces") << "Log  in" << false;
        QTest::newRow("logins") << "Saved logins" << false;
        QTest::newRow("designing") << "designing" << false;
        QTest::newRow("empty") << "   " << false;
    }

    void authWindowTitles()
    {
        QFETCH(QString, title);
        QFETCH(bool, auth);
        QCOMPARE(DesktopContextRedaction::isAuthWindowTitle(title), auth);
    }

    // Built-in identifiers match the identifier only; user entries match the identifier or the
    // name, by value or label; an empty entry matches nothing.
    void applications_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("excluded");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("built-in, mixed case and spaces") << " KeePassXC.exe "
                                                         << "" << true << false;
        QTest::newRow("keeper prefix") << "keeperpasswordmanager"
                                       << "" << true << false;
        QTest::newRow("dashlane bundle prefix") << "com.dashlane.Dashlane"
                                                << "" << true << false;
        QTest::newRow("linux password manager") << "1password"
                                                << "1Password" << true << false;
        QTest::newRow("manager's name alone") << ""
                                              << "KeePassXC" << false << false;
        QTest::newRow("user entry by value") << "SLACK.EXE"
                                             << "" << true << false;
        QTest::newRow("user entry by label") << ""
                                             << "slack" << true << false;
        QTest::newRow("user entry with a value only") << "zoom"
                                                      << "" << true << false;
        QTest::newRow("watched by label") << ""
                                          << "Visual Studio Code" << false << true;
        QTest::newRow("watched by value") << "code"
                                          << "Code - OSS" << false << true;
        QTest::newRow("nothing") << ""
                                 << "" << false << false;
        QTest::newRow("blank names") << "  "
                                     << " " << false << false;
        QTest::newRow("other") << "gedit"
                               << "Text Editor" << false << false;
    }

    void applications()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(bool, excluded);
        QFETCH(bool, allowed);
        const ExclusionMatcher matcher = exclusionsUserMatcher();
        QCOMPARE(matcher.isAppExcluded(id, name), excluded);
        QCOMPARE(matcher.isAppAllowed(id, name), allowed);
    }

    // The built-in lists also match the window class, where the identifier is a runtime's or a
    // sandbox's: the display name alone still matches only the user's entries.
    void builtInsByWindowClass_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("excluded");
        QTest::newRow("KeePass 2 under mono") << "mono-sgen"
                                              << "KeePass2"
                                              << "KeePass2" << true;
        QTest::newRow("sandboxed manager by its class") << "bwrap"
                                                        << "KeePassXC"
                                                        << " KeePassXC " << true;
        QTest::newRow("GNOME keyring manager") << "seahorse"
                                               << "Seahorse"
                                               << "Seahorse" << true;
        QTest::newRow("KDE wallet manager") << "kwalletmanager5"
                                            << "kwalletmanager5"
                                            << "kwalletmanager5" << true;
        QTest::newRow("another mono program") << "mono-sgen"
                                              << "Pinta"
                                              << "Pinta" << false;
        QTest::newRow("manager's name without a class") << ""
                                                        << "KeePassXC"
                                                        << "" << false;
    }

    void builtInsByWindowClass()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, windowClass);
        QFETCH(bool, excluded);
        QCOMPARE(exclusionsUserMatcher().isAppExcluded(id, name, windowClass), excluded);
    }

    void domains_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<bool>("excluded");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("user domain") << "example.com" << true << false;
        QTest::newRow("sub-domain") << "Mail.Example.com" << true << false;
        QTest::newRow("same letters without a dot") << "notexample.com" << false << false;
        QTest::newRow("built-in sign-in host") << "accounts.google.com" << true << false;
        QTest::newRow("sub-domain of a built-in") << "acme.okta.com" << true << false;
        QTest::newRow("watched sub-domain") << "a.docs.example.org" << false << true;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("blank") << "   " << false << false;
    }

    void domains()
    {
        QFETCH(QString, domain);
        QFETCH(bool, excluded);
        QFETCH(bool, allowed);
        const ExclusionMatcher matcher = exclusionsUserMatcher();
        QCOMPARE(matcher.isDomainExcluded(domain), excluded);
        QCOMPARE(matcher.isDomainAllowed(domain), allowed);
    }
};

KELD_TEST(TestDesktopContextExclusions);
#include "tst_desktop_context_exclusions.moc"
