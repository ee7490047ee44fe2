#include "support/test_clock.h"
#include "support/test_registry.h"

#include "services/domain_service_support.h"

#include "services/rest/knowledge/content_service.h"
#include "services/stores/preferences_store.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace DomainServiceTest;

namespace {

QString contentServicePlatforms(const std::optional<QList<SocialUpdate>>& updates)
{
    if (!updates) {
        return QStringLiteral("none");
    }
    QStringList platforms;
    for (const SocialUpdate& update : *updates) {
        platforms.append(update.platform());
    }
    return platforms.join(QLatin1Char(','));
}

} // namespace

// The content feed: paths, cache keys, the platform rule and the page flag.
class TestDomainContentService final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pagesAndKeys_data()
    {
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("key");
        QTest::newRow("types") << "news" << 1 << QStringList{"video", "  ", "article"} << ""
                               << "/content/all"
                               << "page=1&limit=30&types=article,video"
                               << "content_article+video_1_30";
        QTest::newRow("a day") << "news" << 2 << QStringList() << "2025-01-31"
                               << "/content/news"
                               << "page=2&limit=30&date=2025-01-31"
                               << "content_news_2_30_2025-01-31";
    }

    void pagesAndKeys()
    {
        QFETCH(QString, contentType);
        QFETCH(int, page);
        QFETCH(QStringList, types);
        QFETCH(QString, day);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, key);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", path, Reply::json({{"items", Json::array()}}));
        const auto got = TestAwait::awaitTask(ContentService::fetchContent(
            contentType, page, types, day.isEmpty() ? std::nullopt : std::optional<QString>(day)));
        QVERIFY(got);
        const auto requests = fixture.host.fake.requestsTo("GET", path);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().query.toString(QUrl::FullyDecoded), query);
        QVERIFY(PreferencesStore::instance().getString(key + QStringLiteral("_data")).has_value());
    }

    void platformsAndPageFlag_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("platforms");
        QTest::addColumn<int>("hasNext");
        const Json items = Json::array({{{"contentType", "Tweet"}},
                                        {{"platform", "linkedin"}, {"contentType", "tweet"}},
                                        {{"platform", ""}},
                                        Json::object()});
        QTest::newRow("items, flag inside data")
            << bodyOf({{"data", {{"hasNextPage", false}}}, {"items", items}}) << "4" << 0;
        QTest::newRow("bare list") << bodyOf(items) << "4" << -1;
        QTest::newRow("content field, top flag")
            << bodyOf({{"hasNextPage", true}, {"content", Json::array({Json::object()})}}) << "1"
            << 1;
        QTest::newRow("an item that is no object")
            << bodyOf({{"items", Json::array({1})}}) << "none" << -1;
    }

    void platformsAndPageFlag()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, platforms);
        QFETCH(int, hasNext);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/content/articles"),
                             Reply::bytes(reply, 200, "application/json"));
        const auto got =
            TestAwait::awaitTask(ContentService::fetchContent(QStringLiteral("articles"), 1));
        QCOMPARE(got ? QString::number(got->size()) : QStringLiteral("none"), platforms);
        const auto flag = ContentService::lastHasNextPage();
        QCOMPARE(flag ? int(*flag) : -1, hasNext);
    }

    void platformRule_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("platform");
        QTest::newRow("tweet in any case") << QByteArray(R"({"contentType":"Tweet"})") << "articles"
                                           << "twitter";
        QTest::newRow("own platform kept")
            << QByteArray(R"({"platform":"linkedin","contentType":"tweet"})") << "news"
            << "linkedin";
        QTest::newRow("empty platform") << QByteArray(R"({"platform":""})") << "post"
                                        << "facebook";
        QTest::newRow("requested type") << QByteArray("{}") << "News"
                                        << "newspaper";
        QTest::newRow("neither") << QByteArray("{}") << "articles"
                                 << "updates";
    }

    void platformRule()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, contentType);
        QFETCH(QString, platform);
        QCOMPARE(ContentService::platformOf(Json::parse(item.toStdString()), contentType),
                 platform);
    }

    void cachedPageAnswersAtOnce()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        TestClock clock;
        fixture.host.fake.on("GET", QStringLiteral("/content/news"),
                             Reply::json({{"items", Json::array({Json::object()})}}));
        QCOMPARE(contentServicePlatforms(
                     TestAwait::awaitTask(ContentService::fetchContent(QStringLiteral("news"), 1))),
                 QStringLiteral("newspaper"));
        fixture.host.fake.on("GET", QStringLiteral("/content/news"), Reply::hanging());
        clock.advance(std::chrono::seconds(100));
        QCOMPARE(
            contentServicePlatforms(TestAwait::awaitTask(
                ContentService::fetchContent(QStringLiteral("news"), 1), std::chrono::seconds(5))),
            QStringLiteral("newspaper"));
    }
};

KELD_TEST(TestDomainContentService);
#include "tst_domain_content_service.moc"
