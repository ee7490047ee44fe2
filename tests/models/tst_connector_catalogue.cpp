#include "support/test_registry.h"

#include "data/connector_catalogue.h"

#include <QSet>
#include <QStringList>
#include <QTest>

namespace ConnectorCatalogueTest {

QStringList titlesOf(const QList<ConnectorEntry>& entries)
{
    QStringList titles;
    for (const ConnectorEntry& entry : entries) {
        titles.append(entry.title);
    }
    return titles;
}

int shownCount(const QString& key)
{
    int count = 0;
    const QMap<QString, QList<ConnectorEntry>> groups = ConnectorCatalogue::groupBy(key);
    for (const QList<ConnectorEntry>& entries : groups) {
        count += int(entries.size());
    }
    return count;
}

} // namespace ConnectorCatalogueTest

class TestConnectorCatalogue final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // 58 entries in 11 groups, 33 products and 25 connectors; the two hidden ones are in no
    // section of either view, so each view shows 56.
    void countsAndHiddenEntries()
    {
        using namespace ConnectorCatalogueTest;
        QCOMPARE(ConnectorCatalogue::groups().size(), qsizetype(11));
        QCOMPARE(ConnectorCatalogue::entries().size(), qsizetype(58));
        int products = 0;
        for (const ConnectorEntry& entry : ConnectorCatalogue::entries()) {
            products += entry.isProduct() ? 1 : 0;
            QVERIFY2(entry.isProduct() != entry.platform.has_value(), qPrintable(entry.title));
        }
        QCOMPARE(products, 33);
        QCOMPARE(shownCount(QStringLiteral("providerTag")), 56);
        QCOMPARE(shownCount(QStringLiteral("function")), 56);
        for (const QString& key : {QStringLiteral("providerTag"), QStringLiteral("function")}) {
            const QMap<QString, QList<ConnectorEntry>> groups = ConnectorCatalogue::groupBy(key);
            QVERIFY(!groups.contains(QStringLiteral("alohaa_stream")));
            QVERIFY(!groups.contains(QStringLiteral("gnani")));
            for (const QList<ConnectorEntry>& entries : groups) {
                QVERIFY(!titlesOf(entries).contains(QStringLiteral("Gnani")));
                QVERIFY(!titlesOf(entries).contains(QStringLiteral("Alohaa Live Calling")));
            }
        }
        QCOMPARE(ConnectorCatalogue::providerTagOrder().size(), qsizetype(33));
        QCOMPARE(ConnectorCatalogue::functionOrder().size(), qsizetype(22));
        QCOMPARE(ConnectorCatalogue::watchSettingsKeys().size(), qsizetype(30));
        QCOMPARE(ConnectorCatalogue::glyphIconKeys().size(), qsizetype(29));
        // Every section key of an entry has its place in the order lists.
        for (const ConnectorEntry& entry : ConnectorCatalogue::entries()) {
            QVERIFY2(ConnectorCatalogue::providerTagOrder().contains(entry.providerTag),
                     qPrintable(entry.providerTag));
            QVERIFY2(ConnectorCatalogue::functionOrder().contains(entry.function),
                     qPrintable(entry.function));
        }
    }

    void sectionsInCatalogueOrder_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("google by provider")
            << "providerTag"
            << "google"
            << QStringList{"YouTube",    "Google Calendar",         "Gmail",
                           "Google Ads", "Google Business Profile", "Google Play Console"};
        QTest::newRow("linkedin by provider")
            << "providerTag"
            << "linkedin" << QStringList{"LinkedIn", "LinkedIn Community"};
        QTest::newRow("telegram bot alone") << "providerTag"
                                            << "telegram" << QStringList{"Telegram Bot"};
        QTest::newRow("social by function")
            << "function"
            << "social" << QStringList{"YouTube",     "Facebook", "Instagram",
                                       "Twitter / X", "LinkedIn", "LinkedIn Community",
                                       "TikTok",      "Snapchat", "Reddit"};
        QTest::newRow("email by function")
            << "function"
            << "email"
            << QStringList{"Gmail", "Mailchimp", "Mailgun", "Outlook Mail", "Gmail (Workspace)"};
        QTest::newRow("voice without the hidden two") << "function"
                                                      << "voice" << QStringList{"Alohaa", "Bolna"};
    }

    void sectionsInCatalogueOrder()
    {
        QFETCH(QString, view);
        QFETCH(QString, section);
        QFETCH(QStringList, titles);
        QCOMPARE(ConnectorCatalogueTest::titlesOf(ConnectorCatalogue::groupBy(view).value(section)),
                 titles);
    }

    // Products first, then the provider tags of connector entries only.
    void lookupTriesProductsFirst_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::newRow("tag shared by two connectors gives the first") << "linkedin"
                                                                      << "LinkedIn";
        QTest::newRow("product key") << "meta_ads"
                                     << "Meta Ads";
        QTest::newRow("product before tag") << "google_business_profile"
                                            << "Google Business Profile";
        QTest::newRow("connector tag") << "razorpay"
                                       << "Razorpay";
        QTest::newRow("hidden entry is still found") << "gnani"
                                                     << "Gnani";
        QTest::newRow("tag of products only") << "zoho"
                                              << "";
        QTest::newRow("google is a product tag") << "google"
                                                 << "";
    }

    void lookupTriesProductsFirst()
    {
        QFETCH(QString, key);
        QFETCH(QString, title);
        QCOMPARE(ConnectorCatalogue::labelForKey(key).value_or(QString()), title);
    }

    void sectionLabels()
    {
        QCOMPARE(ConnectorCatalogue::functionLabel(QStringLiteral("ai")),
                 QStringLiteral("AI MODELS"));
        QCOMPARE(ConnectorCatalogue::providerTagLabel(QStringLiteral("telegram_user")),
                 QStringLiteral("TELEGRAM (MY ACCOUNT)"));
        QCOMPARE(ConnectorCatalogue::providerTagLabel(QStringLiteral("unknown_tag")),
                 QStringLiteral("UNKNOWN_TAG"));
        QCOMPARE(ConnectorCatalogue::iconForKey(QStringLiteral("twitter")),
                 std::optional(QStringLiteral("x")));
    }
};

KELD_TEST(TestConnectorCatalogue);
#include "tst_connector_catalogue.moc"
