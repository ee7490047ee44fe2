#include "support/await_task.h"
#include "support/test_registry.h"

#include "controller_close_check.h"
#include "services/tst_dio_client_support.h"

#include "services/rest/auth/auth_service.h"
#include "state/supporters/associates_controllers.h"
#include "state/supporters/edit_support_controller.h"
#include "state/supporters/keld_card_controller.h"
#include "state/supporters/my_leaders_controller.h"
#include "state/supporters/my_supporters_controller.h"
#include "state/supporters/support_entry_controller.h"
#include "state/supporters/support_join_controller.h"
#include "utils/async_errors.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace {

ordered_json success(ordered_json data)
{
    return {{"status", "success"}, {"data", std::move(data)}};
}

const QByteArray kPng = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");

ordered_json cardJson(const char* id, const char* link, bool withQr = true)
{
    return {{"id", id},
            {"cardId", std::string("KC-") + id},
            {"supportLink", link},
            {"qrCode", withQr ? kPng.toBase64().toStdString() : std::string()},
            {"qrCodeDataUrl", withQr ? nullptr : ordered_json("data:image/png;base64,AAAA")},
            {"leader", {{"name", "Dana Lee"}, {"introduction", "Councillor"}}}};
}

ordered_json supporterJson(const char* id, const char* name, const char* status = "CONFIRMED")
{
    return {{"id", id},
            {"supporterId", std::string("u-") + id},
            {"status", status},
            {"supportLevel", "REGULAR"},
            {"createdAt", "2025-01-01T10:00:00Z"},
            {"supporter", {{"name", name}, {"email", std::string(id) + "@x.org"}}},
            {"tags", ordered_json::array()}};
}

ordered_json supportersPage(std::initializer_list<ordered_json> items, bool hasNext,
                            ordered_json metadata = nullptr)
{
    ordered_json data = {{"items", ordered_json(items)},
                         {"pagination", {{"page", 1}, {"limit", 20}, {"hasNext", hasNext}}}};
    if (!metadata.is_null()) {
        data["metadata"] = std::move(metadata);
    }
    return success(std::move(data));
}

QString queryOf(const FakeService::RecordedRequest& request, const char* key)
{
    return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

} // namespace

// The controllers of the supporter screens against the fake service: what each sends, what it
// shows after each kind of reply, and what closing a screen mid-request leaves behind.
class TestSupporterControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    // The link entry: blank text sends nothing; each reply's text; a found card names its id.
    void entryLookup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("found");
        QTest::newRow("blank") << "  " << Reply::json({}) << 0
                               << "Please paste a support link or slug."
                               << "";
        QTest::newRow("404")
            << "https://x.org/support/abc" << Reply::json({{"message", "nf"}}, 404) << 1
            << "We couldn't find that support link. Make sure you copied it in full."
            << "";
        QTest::newRow("other failure")
            << "abc" << Reply::json({}, 500) << 1 << "Something went wrong. Please try again."
            << "";
        QTest::newRow("not a success")
            << "abc" << Reply::json({{"status", "error"}}) << 1
            << "That link doesn't look right. Double-check it and try again."
            << "";
        QTest::newRow("found") << "supporters/abc" << Reply::json(success(cardJson("card-7", "l")))
                               << 1 << ""
                               << "card-7";
    }
    void entryLookup()
    {
        QFETCH(QString, text);
        QFETCH(Reply, reply);
        QFETCH(int, sent);
        QFETCH(QString, error);
        QFETCH(QString, found);
        m_fixture.fake().on("GET", QStringLiteral("/supporters/by-slug/abc"), reply);
        SupportEntryController controller;
        QSignalSpy cards(&controller, &SupportEntryController::cardFound);
        TestAwait::awaitTask(controller.submit(text));
        QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/supporters/by-slug/abc")), sent);
        QCOMPARE(controller.error().value_or(QString()), error);
        QCOMPARE(cards.isEmpty() ? QString() : cards.first().first().toString(), found);
        QVERIFY(!controller.isBusy());
    }

    // One lookup at a time: a second submission while one runs sends nothing.
    void entryOneLookupAtATime()
    {
        m_fixture.fake().on(
            "GET", QStringLiteral("/supporters/by-slug/abc"),
            Reply::json(success(cardJson("c", "l"))).withDelay(std::chrono::milliseconds(150)));
        SupportEntryController controller;
        auto first = controller.submit(QStringLiteral("abc"));
        QVERIFY(controller.isBusy());
        TestAwait::awaitTask(controller.submit(QStringLiteral("abc")));
        TestAwait::awaitTask(std::move(first));
        QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/supporters/by-slug/abc")), 1);
    }

    // The pledge body; the failure texts of each kind of reply.
    void joinPledge_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("error");
        QTest::newRow("confirmed") << Reply::json(success({{"id", "r-1"}}))
                                   << int(SupportJoinController::Phase::confirmed) << "";
        QTest::newRow("already supporting")
            << Reply::json({{"message", "You are already supporting this leader"}}, 409)
            << int(SupportJoinController::Phase::error)
            << "You are already supporting this leader.";
        QTest::newRow("no success envelope")
            << Reply::json({{"status", "error"}}) << int(SupportJoinController::Phase::error)
            << "Failed to pledge support. Please try again.";
        QTest::newRow("server error")
            << Reply::json({}, 500) << int(SupportJoinController::Phase::error)
            << "Failed to pledge support. Please try again.";
    }
    void joinPledge()
    {
        QFETCH(Reply, reply);
        QFETCH(int, phase);
        QFETCH(QString, error);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters/card/card-7"),
                Reply::json(success(cardJson("card-7", "l"))));
        fake.on("POST", QStringLiteral("/supporters/confirm"), reply);
        AuthService auth;
        SupportJoinController controller(
            {.cardId = QStringLiteral("card-7"), .refreshSession = [&auth]() -> QCoro::Task<void> {
                 (void)co_await auth.fetchSessionContext();
             }});
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.phase(), SupportJoinController::Phase::initial);
        TestAwait::awaitTask(controller.pledge());
        QCOMPARE(int(controller.phase()), phase);
        QCOMPARE(controller.error().value_or(QString()), error);
        const auto sent = fake.requestsTo("POST", QStringLiteral("/supporters/confirm"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json().dump(),
                 std::string(R"({"cardId":"card-7","supportLevel":"REGULAR","subcategory":)"
                             R"("General Supporter","message":null,"skills":null,)"
                             R"("availability":null})"));
    }

    // A card the page cannot join reads as not found; a 404 too; other failures differ.
    void joinLoad_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("error");
        const QString notFound =
            QStringLiteral("Card not found. Please check the link and try again.");
        ordered_json leaderless = cardJson("card-7", "l");
        leaderless.erase("leader");
        QTest::newRow("404") << Reply::json({}, 404) << notFound;
        QTest::newRow("no card") << Reply::json({{"status", "error"}}) << notFound;
        QTest::newRow("no leader") << Reply::json(success(leaderless)) << notFound;
        QTest::newRow("server error")
            << Reply::json({}, 500) << "Failed to load card. Please try again.";
    }
    void joinLoad()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, error);
        m_fixture.fake().on("GET", QStringLiteral("/supporters/card/card-7"), reply);
        SupportJoinController controller(
            {.cardId = QStringLiteral("card-7"),
             .refreshSession = []() -> QCoro::Task<void> { co_return; }});
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.phase(), SupportJoinController::Phase::error);
        QCOMPARE(controller.error().value_or(QString()), error);
    }

    // The office bot: "SENSITIVE" and "Office", then the session, then upgraded(); a reply
    // without success is a failure and the confirmed state stays.
    void joinOfficeBot()
    {
        m_fixture.storeTokens(QStringLiteral("sup-access-7c1f9a"),
                              QStringLiteral("sup-refresh-7c1f9a"), 3'600'000);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters/card/card-7"),
                Reply::json(success(cardJson("card-7", "l"))));
        fake.on("POST", QStringLiteral("/supporters/confirm"),
                QList<Reply>{Reply::json(success({{"id", "r-1"}})),
                             Reply::json({{"status", "error"}}),
                             Reply::json(success({{"id", "r-1"}}))});
        AuthService auth;
        SupportJoinController controller(
            {.cardId = QStringLiteral("card-7"), .refreshSession = [&auth]() -> QCoro::Task<void> {
                 (void)co_await auth.fetchSessionContext();
             }});
        QSignalSpy upgraded(&controller, &SupportJoinController::upgraded);
        TestAwait::awaitTask(controller.load());
        TestAwait::awaitTask(controller.pledge());
        TestAwait::awaitTask(controller.registerOfficeBot());
        QCOMPARE(controller.error().value_or(QString()),
                 QStringLiteral("Failed to upgrade. Please try again."));
        QCOMPARE(upgraded.count(), 0);
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.phase(), SupportJoinController::Phase::confirmed);
        fake.clearRequests();
        TestAwait::awaitTask(controller.registerOfficeBot());
        QCOMPARE(upgraded.count(), 1);
        QVERIFY(controller.isBusy());
        const auto& requests = fake.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).path, QStringLiteral("/supporters/confirm"));
        QCOMPARE(requests.at(0).json().value("supportLevel", ""), "SENSITIVE");
        QCOMPARE(requests.at(0).json().value("subcategory", ""), "Office");
        QCOMPARE(requests.at(1).path, QStringLiteral("/auth/me"));
    }

    // Edit support: the level of the category is sent; a reply without success is a failure.
    void editSupportSave_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("failed");
        QTest::newRow("i is full")
            << "i" << Reply::json(success({{"id", "r"}})) << R"({"supportLevel":"FULL"})"
            << "Support level updated to Full (Office)"
            << "";
        QTest::newRow("regular") << "II" << Reply::json(success({{"id", "r"}}))
                                 << R"({"supportLevel":"REGULAR"})"
                                 << "Support level updated to Regular"
                                 << "";
        QTest::newRow("no success")
            << "FULL" << Reply::json({{"status", "error"}}) << R"({"supportLevel":"FULL"})"
            << ""
            << "Failed to update";
        QTest::newRow("server error")
            << "FULL" << Reply::json({}, 500) << R"({"supportLevel":"FULL"})"
            << ""
            << "Failed to update";
    }
    void editSupportSave()
    {
        QFETCH(QString, category);
        QFETCH(Reply, reply);
        QFETCH(QString, body);
        QFETCH(QString, saved);
        QFETCH(QString, failed);
        m_fixture.fake().on("PUT", QStringLiteral("/supporters/l-1/relationship"), reply);
        EditSupportController controller({.leaderId = QStringLiteral("l-1"),
                                          .leaderName = QStringLiteral("Dana"),
                                          .category = category});
        QSignalSpy savedSpy(&controller, &EditSupportController::saved);
        QSignalSpy failedSpy(&controller, &EditSupportController::failed);
        TestAwait::awaitTask(controller.save());
        const auto sent =
            m_fixture.fake().requestsTo("PUT", QStringLiteral("/supporters/l-1/relationship"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(QString::fromStdString(sent.first().json().dump()), body);
        QCOMPARE(savedSpy.isEmpty() ? QString() : savedSpy.first().first().toString(), saved);
        QCOMPARE(failedSpy.isEmpty() ? QString() : failedSpy.first().first().toString(), failed);
        QVERIFY(!controller.isSaving());
    }

    void editSupportWithdraw()
    {
        m_fixture.fake().on(
            "DELETE", QStringLiteral("/supporters/l-1/relationship"),
            QList<Reply>{Reply::json({{"status", "error"}}), Reply::json(success({{"id", "r"}}))});
        EditSupportController controller({.leaderId = QStringLiteral("l-1")});
        QSignalSpy withdrawn(&controller, &EditSupportController::withdrawn);
        QSignalSpy failed(&controller, &EditSupportController::failed);
        TestAwait::awaitTask(controller.withdraw());
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), QStringLiteral("Failed to withdraw"));
        TestAwait::awaitTask(controller.withdraw());
        QCOMPARE(withdrawn.count(), 1);
    }

    // Both reply shapes of the leaders list; a failure keeps the entries read before.
    void leaders()
    {
        const ordered_json entry = {{"leader", {{"id", "l-1"}, {"name", "Dana"}}},
                                    {"category", "I"}};
        m_fixture.fake().on("GET", QStringLiteral("/supporters/my-leaders"),
                            QList<Reply>{Reply::json(success({{"leaders", {entry}}})),
                                         Reply::json(success(ordered_json::array({entry, entry}))),
                                         Reply::json({}, 500)});
        MyLeadersController controller;
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.entries().size(), 1);
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.entries().size(), 2);
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.phase(), MyLeadersController::Phase::error);
        QCOMPARE(controller.error().value_or(QString()), QStringLiteral("Failed to load leaders"));
        QCOMPARE(controller.entries().size(), 2);
        const auto target = MyLeadersController::editTargetOf(controller.entries().first());
        QVERIFY(target);
        QCOMPARE(target->category, QStringLiteral("I"));
        QVERIFY(!MyLeadersController::editTargetOf(JsonObject(ordered_json{{"category", "I"}})));
    }

    // The support card: a generation without a card keeps the shown one.
    void cardGeneration()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters/card"), Reply::json({{"status", "error"}}));
        fake.on("POST", QStringLiteral("/supporters/generate-card"),
                QList<Reply>{Reply::json(success(cardJson("c-1", "https://x.org/support/one"))),
                             Reply::json({{"status", "error"}}), Reply::json({}, 500)});
        KeldCardController controller({});
        QSignalSpy toasts(&controller, &KeldCardController::toast);
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.phase(), KeldCardController::Phase::noCard);
        TestAwait::awaitTask(controller.generate());
        QCOMPARE(controller.phase(), KeldCardController::Phase::card);
        QCOMPARE(toasts.takeFirst().at(1).toString(), QStringLiteral("Keld Card generated"));
        for (int i = 0; i < 2; ++i) {
            TestAwait::awaitTask(controller.generate());
            QCOMPARE(controller.card()->supportLink(), QStringLiteral("https://x.org/support/one"));
            QCOMPARE(toasts.takeFirst().at(1).toString(),
                     QStringLiteral("Failed to generate card"));
        }
        controller.copyLink();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://x.org/support/one"));
        QCOMPARE(toasts.takeFirst().at(1).toString(), QStringLiteral("Support link copied"));
    }

    // The QR file: exactly the decoded bytes, owner-only, removed after a share or a dismissal,
    // kept and named when no share was possible; a card with only the data URL has nothing to
    // download.
    void cardDownload_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("toast");
        QTest::newRow("shared") << int(QrShareResult::success) << false << "QR code shared";
        QTest::newRow("dismissed") << int(QrShareResult::dismissed) << false << "";
        QTest::newRow("unavailable") << int(QrShareResult::unavailable) << true << "Saved to ";
    }
    void cardDownload()
    {
        QFETCH(int, result);
        QFETCH(bool, kept);
        QFETCH(QString, toast);
        m_fixture.fake().on("GET", QStringLiteral("/supporters/card"),
                            Reply::json(success(cardJson("c-1", "l"))));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("my-keld-card-1234.png"));
        QByteArray seen;
        QFile::Permissions permissions;
        KeldCardController controller({.share = [&](QString file) -> QCoro::Task<QrShareResult> {
                                           QFile read(file);
                                           if (read.open(QIODevice::ReadOnly)) {
                                               seen = read.readAll();
                                           }
                                           permissions = read.permissions();
                                           co_return QrShareResult(result);
                                       },
                                       .temporaryFolder = folder.path(),
                                       .nowMillis = [] { return qint64(1234); }});
        QSignalSpy toasts(&controller, &KeldCardController::toast);
        TestAwait::awaitTask(controller.load());
        TestAwait::awaitTask(controller.downloadQr());
        QCOMPARE(seen, kPng);
        QVERIFY(!(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
        QCOMPARE(QFile::exists(path), kept);
        QCOMPARE(toasts.isEmpty() ? QString() : toasts.first().at(1).toString().left(toast.size()),
                 toast);
    }

    void cardDownloadWithoutBase64()
    {
        m_fixture.fake().on("GET", QStringLiteral("/supporters/card"),
                            Reply::json(success(cardJson("c-1", "l", false))));
        bool shared = false;
        KeldCardController controller({.share = [&](QString) -> QCoro::Task<QrShareResult> {
            shared = true;
            co_return QrShareResult::success;
        }});
        QSignalSpy toasts(&controller, &KeldCardController::toast);
        TestAwait::awaitTask(controller.load());
        TestAwait::awaitTask(controller.downloadQr());
        QVERIFY(!shared);
        QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("No QR code to download"));
    }

    // My supporters: what the first page asks for with each filter, and what asks nothing.
    void supportersFilters()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters"),
                Reply::json(supportersPage({supporterJson("s1", "Ann")}, false)));
        fake.on("GET", QStringLiteral("/supporters/tags"),
                Reply::json(success({{"tags", {"a", "b"}}})));
        MySupportersController controller({});
        TestAwait::awaitTask(controller.load());
        auto last = [&] { return fake.requestsTo("GET", QStringLiteral("/supporters")).last(); };
        QVERIFY(!last().query.hasQueryItem(QStringLiteral("tags")));
        QVERIFY(!last().query.hasQueryItem(QStringLiteral("supportLevel")));
        controller.toggleTag(QStringLiteral("b"));
        controller.toggleTag(QStringLiteral("a"));
        QTRY_COMPARE(controller.phase(), MySupportersController::Phase::content);
        QCOMPARE(queryOf(last(), "tags"), QStringLiteral("b,a"));
        controller.setLevel(SupportLevel::full);
        QTRY_COMPARE(controller.phase(), MySupportersController::Phase::content);
        QCOMPARE(queryOf(last(), "supportLevel"), QStringLiteral("FULL"));
        const int asked = fake.count("GET", QStringLiteral("/supporters"));
        controller.setLevel(SupportLevel::full);
        QCOMPARE(controller.phase(), MySupportersController::Phase::content);
        controller.setLevel(std::nullopt);
        QTRY_COMPARE(controller.phase(), MySupportersController::Phase::content);
        QCOMPARE(fake.count("GET", QStringLiteral("/supporters")), asked + 1);
        QVERIFY(!last().query.hasQueryItem(QStringLiteral("supportLevel")));
        QCOMPARE(controller.allTags(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    // Two quick scrolls to the end ask for page 2 once; a failed page keeps the number.
    void supportersPaging()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters/tags"), Reply::json(success({{"tags", {}}})));
        fake.onWhen(
            "GET", QStringLiteral("/supporters"),
            [](const FakeService::RecordedRequest& r) {
                return queryOf(r, "page") == QStringLiteral("1");
            },
            [](const FakeService::RecordedRequest&) {
                return Reply::json(supportersPage({supporterJson("s1", "Ann")}, true));
            });
        fake.on("GET", QStringLiteral("/supporters"),
                QList<Reply>{Reply::json({}, 500).withDelay(std::chrono::milliseconds(100)),
                             Reply::json(supportersPage({supporterJson("s2", "Bo")}, false))});
        MySupportersController controller({});
        TestAwait::awaitTask(controller.load());
        auto first = controller.loadMore();
        TestAwait::awaitTask(controller.loadMore());
        TestAwait::awaitTask(std::move(first));
        auto pageTwo = [&] {
            int n = 0;
            for (const auto& r : fake.requestsTo("GET", QStringLiteral("/supporters"))) {
                n += queryOf(r, "page") == QStringLiteral("2") ? 1 : 0;
            }
            return n;
        };
        QCOMPARE(pageTwo(), 1);
        QCOMPARE(controller.currentPage(), qint64(1));
        TestAwait::awaitTask(controller.loadMore());
        QCOMPARE(pageTwo(), 2);
        QCOMPARE(controller.supporters().size(), 2);
        QVERIFY(!controller.hasMore());
        QCOMPARE(controller.counts().total, qint64(2));
    }

    // A reply overtaken by a newer request is not shown.
    void supportersSupersededReply()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters/tags"), Reply::json(success({{"tags", {"a"}}})));
        fake.onWhen(
            "GET", QStringLiteral("/supporters"),
            [](const FakeService::RecordedRequest& r) {
                return !r.query.hasQueryItem(QStringLiteral("tags"));
            },
            [](const FakeService::RecordedRequest&) {
                return Reply::json(supportersPage({supporterJson("old", "Old")}, false))
                    .withDelay(std::chrono::milliseconds(300));
            });
        fake.on("GET", QStringLiteral("/supporters"),
                Reply::json(supportersPage({supporterJson("new", "New")}, false)));
        MySupportersController controller({});
        auto stale = controller.load();
        controller.toggleTag(QStringLiteral("a"));
        TestAwait::awaitTask(std::move(stale));
        QTRY_COMPARE(controller.phase(), MySupportersController::Phase::content);
        QTest::qWait(400);
        QCOMPARE(controller.supporters().size(), 1);
        QCOMPARE(controller.supporters().first().supporter().name(), QStringLiteral("New"));
    }

    // Tag changes: the supporter id and tag sent; a completed change reloads; without the
    // right nothing is sent.
    void supportersTags()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters"),
                Reply::json(supportersPage({supporterJson("s1", "Ann")}, false)));
        fake.on("GET", QStringLiteral("/supporters/tags"), Reply::json(success({{"tags", {}}})));
        fake.on("POST", QStringLiteral("/supporters/tags/add"), Reply::json(success({})));
        MySupportersController controller({});
        QSignalSpy changedTags(&controller, &MySupportersController::tagsChanged);
        TestAwait::awaitTask(controller.load());
        TestAwait::awaitTask(controller.addTag(QStringLiteral("u-s1"), QStringLiteral("Press")));
        QCOMPARE(changedTags.count(), 1);
        QCOMPARE(
            QString::fromStdString(fake.requestsTo("POST", QStringLiteral("/supporters/tags/add"))
                                       .first()
                                       .json()
                                       .dump()),
            QStringLiteral(R"({"supporterIds":["u-s1"],"tags":["Press"]})"));
        QTRY_COMPARE(fake.count("GET", QStringLiteral("/supporters")), 2);
        MySupportersController viewer({.canManage = false});
        TestAwait::awaitTask(viewer.addTag(QStringLiteral("u-s1"), QStringLiteral("Press")));
        QCOMPARE(fake.count("POST", QStringLiteral("/supporters/tags/add")), 1);
    }

    // The Bot tab: a failed read is an error (never the offer to generate); a generation
    // without a card says so.
    void botTab()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/supporters/card"),
                QList<Reply>{Reply::json({}, 500), Reply::json({{"status", "error"}})});
        fake.on("POST", QStringLiteral("/supporters/generate-card"),
                Reply::json({{"status", "error"}}));
        BotTabController controller({});
        TestAwait::awaitTask(controller.checkExistingCard());
        QCOMPARE(controller.phase(), BotTabController::Phase::error);
        TestAwait::awaitTask(controller.checkExistingCard());
        QCOMPARE(controller.phase(), BotTabController::Phase::noCard);
        TestAwait::awaitTask(controller.generate());
        QCOMPARE(controller.phase(), BotTabController::Phase::error);
        QCOMPARE(controller.error().value_or(QString()), QStringLiteral("Failed to generate card"));
        BotTabController viewer({.canGenerate = false});
        TestAwait::awaitTask(viewer.generate());
        QCOMPARE(fake.count("POST", QStringLiteral("/supporters/generate-card")), 1);
    }

    // The Supporters tab: status filter and search together; removal sends "TERMINATED".
    void supportersTab()
    {
        FakeService& fake = m_fixture.fake();
        fake.on(
            "GET", QStringLiteral("/supporters"),
            Reply::json(supportersPage(
                {supporterJson("s1", "Ann Kerr"), supporterJson("s2", "Bo", "PENDING")}, false)));
        fake.on("PUT", QStringLiteral("/supporters/s1/status"),
                QList<Reply>{Reply::json(success({{"id", "s1"}})), Reply::json({}, 500)});
        SupportersTabController controller({});
        QSignalSpy toasts(&controller, &SupportersTabController::toast);
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.shown().size(), 2);
        controller.setFilterKey(QStringLiteral("pending"));
        controller.setSearch(QStringLiteral("ann"));
        QCOMPARE(controller.phase(), SupportersTabController::Phase::empty);
        QVERIFY(controller.isFiltered());
        controller.setFilterKey(QStringLiteral("all"));
        QCOMPARE(controller.shown().size(), 1);
        TestAwait::awaitTask(controller.remove(QStringLiteral("s1"), QStringLiteral("Ann Kerr")));
        QCOMPARE(
            QString::fromStdString(fake.requestsTo("PUT", QStringLiteral("/supporters/s1/status"))
                                       .first()
                                       .json()
                                       .dump()),
            QStringLiteral(R"({"status":"TERMINATED"})"));
        QCOMPARE(toasts.takeFirst().at(1).toString(), QStringLiteral("Ann Kerr removed"));
        QTRY_COMPARE(fake.count("GET", QStringLiteral("/supporters")), 2);
        TestAwait::awaitTask(controller.remove(QStringLiteral("s1"), QStringLiteral("Ann Kerr")));
        QCOMPARE(toasts.takeFirst().at(1).toString(), QStringLiteral("Failed to remove Ann Kerr"));
    }

    // Each screen closed while its controller's request is held open.
    void closingMidRequestAbortsIt_data()
    {
        QTest::addColumn<int>("screen");
        QTest::newRow("link entry") << 0;
        QTest::newRow("join") << 1;
        QTest::newRow("leaders") << 2;
        QTest::newRow("edit support") << 3;
        QTest::newRow("support card") << 4;
        QTest::newRow("my supporters") << 5;
        QTest::newRow("bot tab") << 6;
        QTest::newRow("supporters tab") << 7;
    }
    void closingMidRequestAbortsIt()
    {
        QFETCH(int, screen);
        FakeService& fake = m_fixture.fake();
        using namespace ControllerCloseCheck;
        switch (screen) {
        case 0:
            closesMidRequest<SupportEntryController>(
                fake, "GET", QStringLiteral("/supporters/by-slug/abc"),
                std::make_unique<SupportEntryController>(), [](SupportEntryController& c) {
                    AsyncErrors::detach(c.submit(QStringLiteral("abc")));
                });
            break;
        case 1:
            closesMidRequest<SupportJoinController>(
                fake, "GET", QStringLiteral("/supporters/card/c-1"),
                std::make_unique<SupportJoinController>(SupportJoinController::Inputs{
                    .cardId = QStringLiteral("c-1"),
                    .refreshSession = []() -> QCoro::Task<void> { co_return; }}),
                [](SupportJoinController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 2:
            closesMidRequest<MyLeadersController>(
                fake, "GET", QStringLiteral("/supporters/my-leaders"),
                std::make_unique<MyLeadersController>(),
                [](MyLeadersController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 3:
            closesMidRequest<EditSupportController>(
                fake, "PUT", QStringLiteral("/supporters/l-1/relationship"),
                std::make_unique<EditSupportController>(
                    EditSupportController::Inputs{.leaderId = QStringLiteral("l-1")}),
                [](EditSupportController& c) { AsyncErrors::detach(c.save()); });
            break;
        case 4:
            closesMidRequest<KeldCardController>(
                fake, "GET", QStringLiteral("/supporters/card"),
                std::make_unique<KeldCardController>(KeldCardController::Inputs{}),
                [](KeldCardController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 5:
            closesMidRequest<MySupportersController>(
                fake, "GET", QStringLiteral("/supporters"),
                std::make_unique<MySupportersController>(MySupportersController::Inputs{}),
                [](MySupportersController& c) { AsyncErrors::detach(c.load()); },
                {QStringLiteral("/supporters/tags")});
            break;
        case 6:
            closesMidRequest<BotTabController>(
                fake, "GET", QStringLiteral("/supporters/card"),
                std::make_unique<BotTabController>(BotTabController::Inputs{}),
                [](BotTabController& c) { AsyncErrors::detach(c.checkExistingCard()); });
            break;
        default:
            closesMidRequest<SupportersTabController>(
                fake, "GET", QStringLiteral("/supporters"),
                std::make_unique<SupportersTabController>(SupportersTabController::Inputs{}),
                [](SupportersTabController& c) { AsyncErrors::detach(c.load()); });
            break;
        }
    }

    // A share under way when the card page closes: its file goes.
    void closingMidShareRemovesTheFile()
    {
        m_fixture.fake().on("GET", QStringLiteral("/supporters/card"),
                            Reply::json(success(cardJson("c-1", "l"))));
        QTemporaryDir folder;
        auto forever = std::make_shared<QTimer>();
        auto controller = std::make_unique<KeldCardController>(
            KeldCardController::Inputs{.share = [forever](QString) -> QCoro::Task<QrShareResult> {
                                           forever->start(std::chrono::seconds(60));
                                           co_await qCoro(forever.get(), &QTimer::timeout);
                                           co_return QrShareResult::success;
                                       },
                                       .temporaryFolder = folder.path()});
        TestAwait::awaitTask(controller->load());
        AsyncErrors::detach(controller->downloadQr());
        QTRY_VERIFY(!controller->pendingFile().isEmpty());
        const QString path = controller->pendingFile();
        QVERIFY(QFile::exists(path));
        controller.reset();
        QVERIFY(!QFile::exists(path));
        forever->stop();
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestSupporterControllers);
#include "tst_supporter_controllers.moc"
