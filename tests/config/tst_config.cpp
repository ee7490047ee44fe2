#include "support/test_registry.h"

#include "config/brand_config.h"
#include "config/env_config.h"

#include <QTest>

namespace {
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_lines.append(message);
    if (g_previous) {
        g_previous(type, context, message);
    }
}
} // namespace

class TestConfig final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        BrandConfig::resetForTesting();
        EnvConfig::setHostOverridesForTesting({});
    }

    void secondInitializeKeepsTheBrandAndSaysSo()
    {
        BrandConfig::resetForTesting();
        g_lines.clear();
        g_previous = qInstallMessageHandler(capture);
        BrandConfig::initialize();
        BrandConfig::initialize();
        qInstallMessageHandler(g_previous);
        QCOMPARE(BrandConfig::brand(), QStringLiteral("quobel"));
        QCOMPARE(
            g_lines,
            QStringList({QStringLiteral("[BrandConfig] Initialized with brand: quobel"),
                         QStringLiteral("[BrandConfig] Already initialized with brand: quobel")}));
    }

    void brandDerivedTexts()
    {
        QCOMPARE(BrandConfig::callbackUrlScheme(), QStringLiteral("quobel-auth"));
        QCOMPARE(BrandConfig::asset(QStringLiteral("logo.svg")),
                 QStringLiteral("assets/quobel/logo.svg"));
        QCOMPARE(BrandConfig::appName(), QStringLiteral("Quobel Keld"));
        QCOMPARE(BrandConfig::brandWord(), QStringLiteral("Quobel"));
    }

    void displayNameAndStoreLink_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<bool>("quobelStore");
        QTest::newRow("quobel") << "quobel"
                                << "Quobel Keld" << true;
        QTest::newRow("upper-case quobel") << "QUOBEL"
                                           << "Quobel Keld" << true;
        QTest::newRow("morvesta") << "morvesta"
                                  << "Morvesta" << false;
        QTest::newRow("mixed-case morvesta") << "MorVesta"
                                             << "Morvesta" << false;
        QTest::newRow("unknown shows quobel but links morvesta") << "unknown"
                                                                 << "Quobel Keld" << false;
    }

    void displayNameAndStoreLink()
    {
        QFETCH(QString, word);
        QFETCH(QString, displayName);
        QFETCH(bool, quobelStore);
        QCOMPARE(BrandConfig::displayNameFor(word), displayName);
        QCOMPARE(BrandConfig::storeLink(word),
                 quobelStore ? BrandConfig::storeLink(QStringLiteral("quobel"))
                             : BrandConfig::storeLink(QStringLiteral("morvesta")));
        QVERIFY(BrandConfig::storeLink(QStringLiteral("quobel")) !=
                BrandConfig::storeLink(QStringLiteral("morvesta")));
    }

    void hostResolution_data()
    {
        QTest::addColumn<int>("env");
        QTest::addColumn<QString>("expected");
        QTest::newRow("local uses the port") << int(Environment::local) << "http://localhost:9998";
        QTest::newRow("development uses the port")
            << int(Environment::development) << "http://localhost:9998";
        QTest::newRow("production ignores the port")
            << int(Environment::production) << "https://auth.example";
    }

    void hostResolution()
    {
        QFETCH(int, env);
        QFETCH(QString, expected);
        QCOMPARE(EnvConfig::resolveUrl(Environment(env), EnvConfig::kAuthPort,
                                       QStringLiteral("https://auth.example")),
                 expected);
    }

    void environmentNames()
    {
        const Environment original = EnvConfig::environment();
        EnvConfig::setEnvironmentForTesting(Environment::development);
        QCOMPARE(EnvConfig::environmentName(), QStringLiteral("DEV"));
        QCOMPARE(EnvConfig::aiBaseUrl(), QStringLiteral("http://localhost:9996"));
        EnvConfig::setEnvironmentForTesting(Environment::production);
        QCOMPARE(EnvConfig::environmentName(), QStringLiteral("PROD"));
        QVERIFY(EnvConfig::isProduction());
        QVERIFY(EnvConfig::apiBaseUrl().startsWith(QLatin1String("https://")));
        EnvConfig::setEnvironmentForTesting(original);
    }
};

KELD_TEST(TestConfig);
#include "tst_config.moc"
