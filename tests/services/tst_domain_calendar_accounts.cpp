#include "support/test_registry.h"

#include "services/domain_service_support.h"

#include "models/calendar_utils.h"
#include "services/app_wide/service_locator.h"
#include "services/rest/auth/auth_service.h"
#include "services/rest/connections/calendar_selection_service.h"
#include "services/rest/messaging/sm_account_service.h"
#include "services/stores/secure_store.h"
#include "services/stores/session_keys.h"
#include "state/domain_services/event_service.h"

#include <QTest>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

using namespace DomainServiceTest;

namespace {

Json calendarAccountsEvent(const char* id, const char* type)
{
    return {{"id", id},
            {"userId", "u1"},
            {"title", "T"},
            {"date", "2024-08-15T10:00:00.000Z"},
            {"type", type},
            {"createdAt", "2024-01-01T00:00:00.000Z"},
            {"updatedAt", "2024-01-01T00:00:00.000Z"}};
}

QString calendarAccountsSummary(const QList<SelectableCalendar>& calendars)
{
    QStringList parts;
    for (const SelectableCalendar& calendar : calendars) {
        parts.append(calendar.vendorCalendarId + u':' + calendar.displayName + u':' +
                     QString::number(calendar.isPrimary) + QString::number(calendar.canEdit) +
                     QString::number(calendar.selected) + QString::number(calendar.isHealthy()));
    }
    return parts.join(u',');
}

// Every query item as name=value, decoded, in order (an empty value included).
QString calendarAccountsItems(const QUrlQuery& query)
{
    QStringList items;
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        items.append(name + u'=' + value);
    }
    return items.join(u'&');
}

// Signs a session in whose context carries userId, for the requests that carry the acting user.
bool calendarAccountsSignIn(FakeService& fake, const char* userId)
{
    fake.on("GET", QStringLiteral("/auth/me"),
            Reply::json({{"status", "success"}, {"data", {{"userId", userId}}}}));
    auto& auth = ServiceLocator::instance().authService();
    TestAwait::awaitTask(SecureStore::instance().write(SessionKeys::accessToken, "token"));
    const bool fetched = TestAwait::awaitTask(auth.fetchSessionContext()).has_value();
    TestAwait::awaitTask(SecureStore::instance().remove(SessionKeys::accessToken));
    return fetched;
}

} // namespace

// The calendar's selection of synced calendars, its active events and its day and colour rules;
// the connected social accounts and their content.
class TestDomainCalendarAccounts final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void calendarListReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("defaults and order")
            << bodyOf({{"calendars", Json::array({{{"vendorCalendarId", "a"}},
                                                  7,
                                                  {{"vendorCalendarId", "b"},
                                                   {"displayName", "Work"},
                                                   {"isPrimary", true},
                                                   {"canEdit", false},
                                                   {"selected", true},
                                                   {"streamStatus", "ACTIVE"}}})}})
            << "a::0101,b:Work:1011";
        QTest::newRow("stream status other than active is unhealthy")
            << bodyOf({{"calendars",
                        Json::array({{{"vendorCalendarId", "a"}, {"streamStatus", "EXPIRED"}}})}})
            << "a::0100";
        QTest::newRow("calendars an object") << bodyOf({{"calendars", {{"a", 1}}}}) << "";
        QTest::newRow("body a list") << QByteArray("[1]") << "";
        QTest::newRow("primary as text fails")
            << bodyOf({{"calendars", Json::array({{{"isPrimary", "true"}}})}}) << "raised: ";
        QTest::newRow("name as number fails")
            << bodyOf({{"calendars", Json::array({{{"displayName", 3}}})}}) << "raised: ";
    }

    void calendarListReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        const QString path = QStringLiteral("/calendar/connections/c%2F1%20x/calendars");
        fixture.host.fake.on("GET", path, Reply::bytes(reply, 200, "application/json"));
        const QString got = outcomeOf([]() -> QCoro::Task<QString> {
            const QList<SelectableCalendar> calendars =
                co_await CalendarSelectionService::list(QStringLiteral("c/1 x"));
            co_return calendarAccountsSummary(calendars);
        });
        QVERIFY2(outcome == QLatin1String("raised: ") ? got.startsWith(outcome) : got == outcome,
                 qPrintable(got));
        QCOMPARE(fixture.host.fake.count("GET", path), 1);
    }

    void calendarSelectionSendsTheList_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QStringList()
                               << QByteArray(R"({"selectedVendorCalendarIds":[]})");
        QTest::newRow("two") << QStringList{"a", "b"}
                             << QByteArray(R"({"selectedVendorCalendarIds":["a","b"]})");
    }

    void calendarSelectionSendsTheList()
    {
        QFETCH(QStringList, ids);
        QFETCH(QByteArray, body);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        const QString path = QStringLiteral("/calendar/connections/c1/calendars");
        fixture.host.fake.on(
            "PUT", path,
            Reply::json(
                {{"calendars", Json::array({{{"vendorCalendarId", "a"}, {"selected", true}}})}}));
        const QString got = outcomeOf([ids]() -> QCoro::Task<QString> {
            const QList<SelectableCalendar> calendars =
                co_await CalendarSelectionService::setSelection(QStringLiteral("c1"), ids);
            co_return calendarAccountsSummary(calendars);
        });
        QCOMPARE(got, QStringLiteral("a::0111"));
        QCOMPARE(onlyBody(fixture.host.fake, "PUT", path), body);
    }

    void activeEvents_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("line");
        QTest::newRow("events")
            << 200
            << bodyOf({{"status", "success"},
                       {"data",
                        {{"items", Json::array({calendarAccountsEvent("e1", "meeting"),
                                                calendarAccountsEvent("e2", "holiday")})}}}})
            << "e1,e2"
            << "\U0001F5D3\uFE0F [EventService] Repository returned 2 events";
        QTest::newRow("no success gives none found")
            << 200 << bodyOf({{"status", "error"}}) << ""
            << "\U0001F5D3\uFE0F [EventService] Repository returned 0 events";
        QTest::newRow("failure gives nothing")
            << 500 << bodyOf({{"status", "error"}}) << "nothing"
            << "\U0001F5D3\uFE0F [EventService] Failed to fetch active events: ";
    }

    void activeEvents()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        QFETCH(QString, line);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/events"),
                             Reply::bytes(reply, status, "application/json"));
        MessageCapture capture;
        const QString got = outcomeOf([]() -> QCoro::Task<QString> {
            const std::optional<QList<TrackedEvent>> events =
                co_await EventService::getActiveEvents();
            if (!events) {
                co_return QStringLiteral("nothing");
            }
            QStringList ids;
            for (const TrackedEvent& event : *events) {
                ids.append(event.id());
            }
            co_return ids.join(u',');
        });
        QCOMPARE(got, outcome);
        QVERIFY(logged(capture.lines, line));
        const auto requests = fixture.host.fake.requestsTo("GET", QStringLiteral("/events"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().query.toString(), QStringLiteral("limit=all&status=ACTIVE"));
    }

    void eventDays_data()
    {
        QTest::addColumn<QDate>("eventDay");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("falls");
        QTest::newRow("religious recurs")
            << QDate(2019, 8, 15) << QDate(2025, 8, 15) << "religious" << true;
        QTest::newRow("meeting keeps its year")
            << QDate(2019, 8, 15) << QDate(2025, 8, 15) << "meeting" << false;
        QTest::newRow("meeting on its day")
            << QDate(2019, 8, 15) << QDate(2019, 8, 15) << "meeting" << true;
        QTest::newRow("patriotic leap day in a leap year")
            << QDate(2020, 2, 29) << QDate(2024, 2, 29) << "patriotic" << true;
        QTest::newRow("patriotic leap day not on the 28th")
            << QDate(2020, 2, 29) << QDate(2023, 2, 28) << "patriotic" << false;
        QTest::newRow("unknown type is special, exact day")
            << QDate(2019, 8, 15) << QDate(2025, 8, 15) << "holiday" << false;
    }

    void eventDays()
    {
        QFETCH(QDate, eventDay);
        QFETCH(QDate, day);
        QFETCH(QString, type);
        QFETCH(bool, falls);
        const QDateTime eventTime(eventDay, QTime(23, 30), Qt::UTC);
        const QDateTime dayTime(day, QTime(1, 0), Qt::UTC);
        QCOMPARE(
            CalendarUtils::isSameDayForEventType(eventTime, dayTime, eventTypeFromString(type)),
            falls);
    }

    void socialAccountLists_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("accounts")
            << bodyOf({{"data",
                        {{"accounts", Json::array({{{"id", "a1"}, {"platform", "INSTAGRAM"}}})}}}})
            << "1";
        QTest::newRow("no data") << bodyOf(Json::object()) << "0";
        QTest::newRow("accounts not a list") << bodyOf({{"data", {{"accounts", "x"}}}}) << "0";
        QTest::newRow("data a text fails") << bodyOf({{"data", "x"}}) << "raised: ";
        QTest::newRow("body a list fails") << QByteArray("[]") << "raised: ";
    }

    void socialAccountLists()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        ServiceLocator::instance().authService().clearCachedSessionContext();
        // Signed out: the path ends at its slash.
        const QString path = QStringLiteral("/sm-accounts/");
        fixture.host.fake.on("GET", path, Reply::bytes(reply, 200, "application/json"));
        MessageCapture capture;
        const QString got = outcomeOf([]() -> QCoro::Task<QString> {
            const QList<SMAccount> accounts =
                co_await SMAccountService::getAccounts(QStringLiteral("WHATSAPP"));
            co_return QString::number(accounts.size());
        });
        QVERIFY2(outcome == QLatin1String("raised: ") ? got.startsWith(outcome) : got == outcome,
                 qPrintable(got));
        const auto requests = fixture.host.fake.requestsTo("GET", path);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().query.toString(), QStringLiteral("category=WHATSAPP"));
        QCOMPARE(logged(capture.lines, QStringLiteral("[SMAccountService] getAccounts error: ")),
                 outcome == QLatin1String("raised: "));
    }

    void actingUserInPathAndBody()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        QVERIFY(calendarAccountsSignIn(fixture.host.fake, "u/1"));
        fixture.host.fake.on("GET", QStringLiteral("/sm-accounts/u%2F1"),
                             Reply::json(Json::object()));
        fixture.host.fake.on("POST", QStringLiteral("/instagram/hide-comment"), Reply::empty(204));
        const QString got = outcomeOf([]() -> QCoro::Task<QString> {
            const QList<SMAccount> accounts =
                co_await SMAccountService::getAccounts(QStringLiteral("SOCIAL"));
            co_await SMAccountService::hideInstagramComment(QStringLiteral("ig1"),
                                                            QStringLiteral("c1"), false);
            co_return QString::number(accounts.size());
        });
        ServiceLocator::instance().authService().clearCachedSessionContext();
        QCOMPARE(got, QStringLiteral("0"));
        QCOMPARE(fixture.host.fake.count("GET", QStringLiteral("/sm-accounts/u%2F1")), 1);
        QCOMPARE(
            onlyBody(fixture.host.fake, "POST", QStringLiteral("/instagram/hide-comment")),
            QByteArray(R"({"userId":"u/1","igUserId":"ig1","commentId":"c1","hidden":false})"));
    }

    void nestedLists_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("data within data")
            << bodyOf({{"data", {{"data", Json::array({{{"id", "c1"}}})}}}}) << "1";
        QTest::newRow("data a list")
            << bodyOf({{"data", Json::array({{{"id", "c1"}}, {{"id", "c2"}}})}}) << "2";
        QTest::newRow("no data") << bodyOf(Json::object()) << "0";
        QTest::newRow("data a text") << bodyOf({{"data", "x"}}) << "0";
        QTest::newRow("empty body") << QByteArray() << "0";
        QTest::newRow("element not an object fails")
            << bodyOf({{"data", Json::array({1})}}) << "raised: ";
    }

    void nestedLists()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        const QString path = QStringLiteral("/facebook/get-comments");
        fixture.host.fake.on("GET", path,
                             reply.isEmpty() ? Reply::empty(200)
                                             : Reply::bytes(reply, 200, "application/json"));
        const QString got = outcomeOf([]() -> QCoro::Task<QString> {
            const QList<FacebookComment> comments = co_await SMAccountService::getFacebookComments(
                QStringLiteral("p 1"), QStringLiteral("a&b"));
            co_return QString::number(comments.size());
        });
        QVERIFY2(outcome == QLatin1String("raised: ") ? got.startsWith(outcome) : got == outcome,
                 qPrintable(got));
        const auto requests = fixture.host.fake.requestsTo("GET", path);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(
            requests.first().query.queryItemValue(QStringLiteral("postId"), QUrl::FullyDecoded),
            QStringLiteral("a&b"));
        QCOMPARE(
            requests.first().query.queryItemValue(QStringLiteral("pageId"), QUrl::FullyDecoded),
            QStringLiteral("p 1"));
    }

    void postsAndProfiles()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        ServiceLocator::instance().authService().clearCachedSessionContext();
        fixture.host.fake.on("GET", QStringLiteral("/facebook/get-user-posts"),
                             Reply::json({{"posts", Json::array({{{"id", "f1"}}})}}));
        fixture.host.fake.on("POST", QStringLiteral("/instagram/profiles"),
                             Reply::json({{"data", Json::array({{{"username", "first"}},
                                                                {{"username", "second"}}})}}));
        fixture.host.fake.on("GET", QStringLiteral("/facebook/get-user-profile"),
                             Reply::json({{"name", "Page"}}));
        const QString got = outcomeOf([]() -> QCoro::Task<QString> {
            const QList<FacebookPost> posts =
                co_await SMAccountService::getFacebookPosts(QStringLiteral("p1"));
            const InstagramProfile instagram =
                co_await SMAccountService::getInstagramProfile(QStringLiteral("ig1"));
            const FacebookProfile facebook =
                co_await SMAccountService::getFacebookProfile(QStringLiteral("p1"));
            co_return QString::number(posts.size()) + u',' +
                instagram.username.value_or(QString()) + u',' + facebook.name.value_or(QString());
        });
        QCOMPARE(got, QStringLiteral("1,first,Page"));
        QCOMPARE(calendarAccountsItems(
                     fixture.host.fake.requestsTo("GET", QStringLiteral("/facebook/get-user-posts"))
                         .first()
                         .query),
                 QStringLiteral("userId=&pageId=p1&limit=25"));
        QCOMPARE(onlyBody(fixture.host.fake, "POST", QStringLiteral("/instagram/profiles")),
                 QByteArray(R"({"handles":["ig1"],"userId":"","accountId":"ig1"})"));
    }

    void emptyInstagramProfile()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("POST", QStringLiteral("/instagram/profiles"),
                             Reply::json({{"data", Json::array()}}));
        const QString got = outcomeOf([]() -> QCoro::Task<QString> {
            const InstagramProfile profile =
                co_await SMAccountService::getInstagramProfile(QStringLiteral("ig1"));
            co_return profile.username.value_or(QStringLiteral("<none>"));
        });
        QCOMPARE(got, QStringLiteral("<none>"));
    }

    void publicPosts_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("envelope") << bodyOf(
                                         {{"data", {{"posts", Json::array({{{"id", "a"}}, 3})}}}})
                                  << "a";
        QTest::newRow("top-level posts")
            << bodyOf({{"posts", Json::array({{{"id", "b"}}})}}) << "b";
        QTest::newRow("data a list")
            << bodyOf({{"data", Json::array({"x", {{"id", "c"}}})}}) << "c";
        QTest::newRow("envelope without posts") << bodyOf({{"data", {{"items", Json::array()}}},
                                                           {"posts", Json::array({{{"id", "z"}}})}})
                                                << "";
        QTest::newRow("posts not a list") << bodyOf({{"posts", "x"}}) << "";
    }

    void publicPosts()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("POST", QStringLiteral("/instagram/public-posts"),
                             Reply::bytes(reply, 200, "application/json"));
        const QString got = outcomeOf([]() -> QCoro::Task<QString> {
            const QList<JsonObject> posts =
                co_await SMAccountService::getPublicInstagramPosts(QStringLiteral("h"));
            QStringList ids;
            for (const JsonObject& post : posts) {
                ids.append(QString::fromStdString(post.json().value("id", std::string())));
            }
            co_return ids.join(u',');
        });
        QCOMPARE(got, outcome);
        QCOMPARE(onlyBody(fixture.host.fake, "POST", QStringLiteral("/instagram/public-posts")),
                 QByteArray(R"({"handle":"h"})"));
    }

    void insights_data()
    {
        QTest::addColumn<bool>("withContentType");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("without content type, no data")
            << false << bodyOf({{"other", 1}}) << "userId=&pageId=p1&postId=x1"
            << "{}";
        QTest::newRow("with content type") << true << bodyOf({{"data", {{"reach", 4}}}})
                                           << "userId=&pageId=p1&postId=x1&contentType=video"
                                           << R"({"reach":4})";
        QTest::newRow("data a list")
            << false << bodyOf({{"data", Json::array({1})}}) << "userId=&pageId=p1&postId=x1"
            << "{}";
    }

    void insights()
    {
        QFETCH(bool, withContentType);
        QFETCH(QByteArray, reply);
        QFETCH(QString, query);
        QFETCH(QString, outcome);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        ServiceLocator::instance().authService().clearCachedSessionContext();
        const QString path = QStringLiteral("/facebook/get-post-insights");
        fixture.host.fake.on("GET", path, Reply::bytes(reply, 200, "application/json"));
        const std::optional<QString> contentType =
            withContentType ? std::optional<QString>(QStringLiteral("video")) : std::nullopt;
        const QString got = outcomeOf([contentType]() -> QCoro::Task<QString> {
            const JsonObject insights = co_await SMAccountService::getFacebookPostInsights(
                QStringLiteral("p1"), QStringLiteral("x1"), contentType);
            co_return QString::fromStdString(insights.json().dump());
        });
        QCOMPARE(got, outcome);
        QCOMPARE(calendarAccountsItems(fixture.host.fake.requestsTo("GET", path).first().query),
                 query);
    }

    void moderationFailureRaises()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("POST", QStringLiteral("/facebook/reply-to-comment"),
                             Reply::json({{"message", "no"}}, 500));
        MessageCapture capture;
        const QString got = outcomeOf([]() -> QCoro::Task<QString> {
            co_await SMAccountService::replyToFacebookComment(
                QStringLiteral("p1"), QStringLiteral("c1"), QStringLiteral("thanks"));
            co_return QStringLiteral("done");
        });
        QVERIFY2(got.startsWith(QLatin1String("raised: ")), qPrintable(got));
        QVERIFY(logged(capture.lines,
                       QStringLiteral("[SMAccountService] replyToFacebookComment error: ")));
    }
};

KELD_TEST(TestDomainCalendarAccounts);
#include "tst_domain_calendar_accounts.moc"
