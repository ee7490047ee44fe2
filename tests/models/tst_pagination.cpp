#include "support/fixtures.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "models/paginated_response.h"
#include "models/pagination_meta.h"
#include "models/pagination_params.h"
#include "support/json_test_support.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

using JsonTest::parsed;

QString idOf(const Json& element)
{
    return JsonRead::requiredText(element, "id");
}

using Page = PaginatedResponse<QString>;

QString metaOf(const Page& page)
{
    return QString::fromStdString(page.pagination().toJson().dump());
}

QString metadataOf(const Page& page)
{
    return page.metadata() ? QString::fromStdString(page.metadata()->json().dump())
                           : QStringLiteral("absent");
}

} // namespace

class TestPagination final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void params()
    {
        const PaginationParams request;
        QCOMPARE(request.toQueryParams().toString(), QStringLiteral("page=1&limit=20"));
        QCOMPARE(request.debugText(), QStringLiteral("PaginationParams(page: 1, limit: 20)"));
        const PaginationParams second{.page = 2, .limit = 20};
        QVERIFY(request != second);
        QVERIFY(second == (PaginationParams{.page = 2}));
        QCOMPARE(qHash(second), qHash(PaginationParams{.page = 2}));
    }

    void readsMeta_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        QTest::newRow("limit as decimal text")
            << R"({"limit":"25"})"
            << R"({"page":1,"limit":25,"total":0,"totalPages":0,"hasNext":false,)"
               R"("hasPrevious":false})";
        QTest::newRow("fractional limit reads 0")
            << R"({"limit":25.0})"
            << R"({"page":1,"limit":0,"total":0,"totalPages":0,"hasNext":false,)"
               R"("hasPrevious":false})";
        QTest::newRow("limit text that is no integer reads 0")
            << R"({"limit":"2x"})"
            << R"({"page":1,"limit":0,"total":0,"totalPages":0,"hasNext":false,)"
               R"("hasPrevious":false})";
        QTest::newRow("later page has a previous one")
            << R"({"page":3})"
            << R"({"page":3,"limit":0,"total":0,"totalPages":0,"hasNext":false,)"
               R"("hasPrevious":true})";
        QTest::newRow("given previous flag wins")
            << R"({"page":3,"hasPrevious":false})"
            << R"({"page":3,"limit":0,"total":0,"totalPages":0,"hasNext":false,)"
               R"("hasPrevious":false})";
        QTest::newRow("hasMore wins over hasNext")
            << R"({"hasMore":false,"hasNext":true})"
            << R"({"page":1,"limit":0,"total":0,"totalPages":0,"hasNext":false,)"
               R"("hasPrevious":false})";
        QTest::newRow("hasNext without hasMore")
            << R"({"hasNext":true,"total":9,"totalPages":3,"limit":3})"
            << R"({"page":1,"limit":3,"total":9,"totalPages":3,"hasNext":true,)"
               R"("hasPrevious":false})";
    }

    void readsMeta()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        const auto meta = PaginationMeta::fromJson(parsed(input));
        QCOMPARE(QString::fromStdString(meta.toJson().dump()), written);
        QCOMPARE(PaginationMeta::fromJson(meta.toJson()), meta);
        QCOMPARE(qHash(PaginationMeta::fromJson(meta.toJson())), qHash(meta));
    }

    void metaReadingFails_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("key");
        QTest::newRow("page as text") << R"({"page":"2"})"
                                      << "page";
        QTest::newRow("total as fraction") << R"({"total":2.5})"
                                           << "total";
        QTest::newRow("pages as text") << R"({"totalPages":"1"})"
                                       << "totalPages";
        QTest::newRow("hasMore as text") << R"({"hasMore":"yes"})"
                                         << "hasMore";
        QTest::newRow("hasNext as number") << R"({"hasNext":1})"
                                           << "hasNext";
        QTest::newRow("hasPrevious as number") << R"({"hasPrevious":0})"
                                               << "hasPrevious";
    }

    void metaReadingFails()
    {
        QFETCH(QString, input);
        QFETCH(QString, key);
        try {
            (void)PaginationMeta::fromJson(parsed(input));
            QFAIL("read without error");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.kind(), JsonReadError::Kind::Type);
            QCOMPARE(e.key(), key);
        }
    }

    void metaTexts()
    {
        const auto meta = PaginationMeta({.page = 2,
                                          .limit = 3,
                                          .total = 10,
                                          .totalPages = 4,
                                          .hasNext = true,
                                          .hasPrevious = true});
        QCOMPARE(meta.debugText(),
                 QStringLiteral("PaginationMeta(page: 2/4, items: 10, hasNext: true)"));
        const Page page({QStringLiteral("a")}, meta);
        QCOMPARE(page.debugText(QStringLiteral("Goal")),
                 QStringLiteral("PaginatedResponse<Goal>(items: 1, pagination: "
                                "PaginationMeta(page: 2/4, items: 10, hasNext: true))"));
        QCOMPARE(enumText(PaginationState::Loading), QStringLiteral("PaginationState.loading"));
    }

    // Every reply shape goes through extractData, then fromJson.
    void extractsPage_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("meta");
        QTest::addColumn<QString>("metadata");
        const auto fixture = [](const char* name) {
            return Fixtures::bytes(QStringLiteral("models/pagination/") + QLatin1String(name));
        };
        const QString emptyMeta = QStringLiteral(
            R"({"page":1,"limit":0,"total":0,"totalPages":0,"hasNext":false,"hasPrevious":false})");

        QTest::newRow("older envelope computes the pages")
            << fixture("older_envelope.json") << QStringList{"g1", "g2", "g3"}
            << R"({"page":2,"limit":3,"total":10,"totalPages":4,"hasNext":true,)"
               R"("hasPrevious":true})"
            << "absent";
        QTest::newRow("older envelope with pagination passes through")
            << fixture("older_envelope_with_pagination.json") << QStringList{"n1"}
            << R"({"page":3,"limit":1,"total":3,"totalPages":3,"hasNext":false,)"
               R"("hasPrevious":true})"
            << R"({"unread":2})";
        QTest::newRow("cursor page keeps its cursor")
            << fixture("cursor_page.json") << QStringList{"r1", "r2"}
            << R"({"page":1,"limit":20,"total":120,"totalPages":6,"hasNext":true,)"
               R"("hasPrevious":false})"
            << R"({"nextCursor":"eyJvZmZzZXQiOjJ9"})";
        QTest::newRow("cursor page without a next cursor is the last")
            << fixture("cursor_last_page.json") << QStringList{"r3"}
            << R"({"page":1,"limit":20,"total":3,"totalPages":1,"hasNext":false,)"
               R"("hasPrevious":false})"
            << "absent";
        QTest::newRow("empty cursor text is no cursor")
            << QByteArray(R"({"items":[{"id":"r1"}],"nextCursor":"","totalApprox":90})")
            << QStringList{"r1"}
            << R"({"page":1,"limit":20,"total":90,"totalPages":5,"hasNext":false,)"
               R"("hasPrevious":false})"
            << "absent";
        QTest::newRow("bare list is the whole result")
            << fixture("bare_list.json") << QStringList{"t1", "t2", "t3", "t4"}
            << R"({"page":1,"limit":20,"total":4,"totalPages":1,"hasNext":false,)"
               R"("hasPrevious":false})"
            << "absent";
        QTest::newRow("bare list under data is the whole result")
            << QByteArray(R"({"status":"success","data":[{"id":"t1"}]})") << QStringList{"t1"}
            << R"({"page":1,"limit":20,"total":1,"totalPages":1,"hasNext":false,)"
               R"("hasPrevious":false})"
            << "absent";
        QTest::newRow("direct items alone make one page")
            << QByteArray(R"({"items":[{"id":"1"},{"id":"2"},{"id":"3"},{"id":"4"},{"id":"5"}]})")
            << QStringList{"1", "2", "3", "4", "5"}
            << R"({"page":1,"limit":20,"total":5,"totalPages":1,"hasNext":false,)"
               R"("hasPrevious":false})"
            << "absent";
        QTest::newRow("zero limit gives no pages")
            << QByteArray(R"({"items":[],"limit":0})") << QStringList{}
            << R"({"page":1,"limit":0,"total":0,"totalPages":0,"hasNext":false,)"
               R"("hasPrevious":false})"
            << "absent";
        QTest::newRow("given pages and flags are kept")
            << QByteArray(R"({"items":[],"page":2,"totalPages":7,"hasNext":true,"total":0})")
            << QStringList{}
            << R"({"page":2,"limit":20,"total":0,"totalPages":7,"hasNext":true,)"
               R"("hasPrevious":true})"
            << "absent";
        QTest::newRow("huge limit and page do not overflow")
            << QByteArray(R"({"items":[],"limit":9223372036854775807,"page":4,"total":1})")
            << QStringList{}
            << R"({"page":4,"limit":9223372036854775807,"total":1,"totalPages":1,)"
               R"("hasNext":false,"hasPrevious":true})"
            << "absent";
        QTest::newRow("page object without items reads the default page")
            << QByteArray(R"({"status":"success","data":{"results":[]}})") << QStringList{}
            << R"({"page":1,"limit":20,"total":0,"totalPages":1,"hasNext":false,)"
               R"("hasPrevious":false})"
            << "absent";
        QTest::newRow("failed reply is the empty page")
            << QByteArray(R"({"status":"error","data":{"items":[{"id":"x"}]}})") << QStringList{}
            << emptyMeta << "absent";
        QTest::newRow("text body is the empty page")
            << QByteArray(R"("oops")") << QStringList{} << emptyMeta << "absent";
        QTest::newRow("number body is the empty page")
            << QByteArray("42") << QStringList{} << emptyMeta << "absent";
        QTest::newRow("null body is the empty page")
            << QByteArray("null") << QStringList{} << emptyMeta << "absent";
    }

    void extractsPage()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, ids);
        QFETCH(QString, meta);
        QFETCH(QString, metadata);
        const auto json = JsonRead::parse(body);
        QVERIFY(json);
        const Page page = Page::fromJson(Page::extractData(*json), &idOf);
        QCOMPARE(QStringList(page.items()), ids);
        QCOMPARE(metaOf(page), meta);
        QCOMPARE(metadataOf(page), metadata);
        QCOMPARE(page.isEmpty(), ids.isEmpty());
        QCOMPARE(page.isNotEmpty(), !ids.isEmpty());
    }

    void bareListTakesTheRequest()
    {
        const auto body = parsed(QStringLiteral(R"([{"id":"a"},{"id":"b"}])"));
        const Page page = Page::fromJson(Page::extractData(body, {.page = 3, .limit = 50}), &idOf);
        QCOMPARE(metaOf(page),
                 QStringLiteral(R"({"page":3,"limit":50,"total":2,"totalPages":1,"hasNext":false,)"
                                R"("hasPrevious":false})"));
    }

    void pageWithPaginationPassesThroughUnchanged()
    {
        const auto body =
            parsed(QStringLiteral(R"({"items":[1],"pagination":{"page":"x"},"extra":true})"));
        QCOMPARE(Page::extractData(body).dump(), body.dump());
    }

    void pageWithoutPaginationCountsItsItems()
    {
        Json body = Json::object();
        body["items"] = Json::array();
        for (int i = 0; i < 7; ++i) {
            body["items"].push_back(Json{{"id", std::to_string(i)}});
        }
        const Page page = Page::fromJson(body, &idOf);
        QCOMPARE(page.pagination().total(), qint64(7));
        QCOMPARE(page.pagination().totalPages(), qint64(1));
        QCOMPARE(page.pagination().limit(), qint64(20));
    }

    void readingFails_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("key");
        QTest::newRow("items as object") << R"({"items":{}})"
                                         << "items";
        QTest::newRow("item reader failure names the element")
            << R"({"items":[{"id":"a"},{"id":2}]})"
            << "items[1].id";
        QTest::newRow("pagination as list") << R"({"items":[],"pagination":[]})"
                                            << "pagination";
        QTest::newRow("pagination page as text") << R"({"items":[],"pagination":{"page":"2"}})"
                                                 << "pagination.page";
        QTest::newRow("metadata as text") << R"({"metadata":"x"})"
                                          << "metadata";
        QTest::newRow("not an object") << "[]"
                                       << "";
    }

    void readingFails()
    {
        QFETCH(QString, input);
        QFETCH(QString, key);
        try {
            (void)Page::fromJson(parsed(input), &idOf);
            QFAIL("read without error");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.key(), key);
        }
    }

    void extractFails_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("key");
        QTest::newRow("limit beside items as text") << R"({"items":[],"limit":"20"})"
                                                    << "limit";
        QTest::newRow("total beside items as fraction")
            << R"({"status":"success","data":{"items":[],"total":1.5}})"
            << "total";
        QTest::newRow("body nested too deeply to copy")
            << QStringLiteral("{\"items\":%1%2}").arg(QString(300, u'['), QString(300, u']')) << "";
    }

    void extractFails()
    {
        QFETCH(QString, input);
        QFETCH(QString, key);
        try {
            (void)Page::extractData(parsed(input));
            QFAIL("extracted without error");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.key(), key);
        }
    }
};

KELD_TEST(TestPagination);
#include "tst_pagination.moc"
