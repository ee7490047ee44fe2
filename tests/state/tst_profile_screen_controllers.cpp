#include "support/await_task.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "controller_close_check.h"
#include "services/net/dio_client.h"
#include "services/tst_dio_client_support.h"

#include "state/profile/brand_kit_list_controller.h"
#include "state/profile/operates_subjects_controller.h"
#include "state/profile/playbook_library_controller.h"
#include "state/profile/playbooks_controller.h"
#include "state/profile/post_insights_controller.h"
#include "state/profile/profile_controller.h"
#include "state/profile/tracked_page_posts_controller.h"
#include "state/scope_context_view_model.h"
#include "utils/async_errors.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

using nlohmann::ordered_json;

namespace {

FakeService::Reply playbookNotes(const QStringList& ids)
{
    ordered_json items = ordered_json::array();
    int day = 1;
    for (const QString& id : ids) {
        const std::string at = "2026-01-0" + std::to_string(day++) + "T10:00:00Z";
        items.push_back({{"id", id.toStdString()},
                         {"title", "Rule"},
                         {"content", "Text"},
                         {"tags", {"playbook:rule"}},
                         {"isPlaybook", true},
                         {"updatedAt", at},
                         {"createdAt", at}});
    }
    return FakeService::Reply::json(
        {{"status", "success"},
         {"data", {{"items", items}, {"pagination", {{"hasMore", false}}}}}});
}

QStringList playbookIds(const PlaybooksController& controller)
{
    QStringList ids;
    for (const PlaybookNoteEntry& entry : controller.buckets().value(QStringLiteral("all"))) {
        ids.append(entry.note().id());
    }
    return ids;
}

} // namespace
using PostsPhase = TrackedPagePostsController::Phase;
using InsightsPhase = PostInsightsController::Phase;

// The controllers of the profile area's reading screens: the phases a read goes through, the
// text a failed one shows, and what closing their screen mid-request leaves behind.
class TestProfileScreenControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    // A tracked page's posts: read by handle, a refused read (its text, no posts), a record
    // without the field its platform needs (no request), a platform without posts.
    void trackedPosts_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("posts");
        QTest::addColumn<int>("requests");
        const auto posts = FakeService::Reply::json({{"data", {{{"id", "p1"}}, {{"id", "p2"}}}}});
        QTest::newRow("instagram by handle")
            << QStringLiteral("instagram") << QByteArray("{\"handle\":\"rua\"}") << posts
            << int(PostsPhase::loaded) << 2 << 1;
        QTest::newRow("refused") << QStringLiteral("instagram")
                                 << QByteArray("{\"username\":\"rua\"}")
                                 << FakeService::Reply::json({}, 500) << int(PostsPhase::failed)
                                 << 0 << 1;
        QTest::newRow("facebook without an address")
            << QStringLiteral("facebook") << QByteArray("{\"name\":\"Rua\"}") << posts
            << int(PostsPhase::failed) << 0 << 0;
        QTest::newRow("no posts for the platform")
            << QStringLiteral("news") << QByteArray("{\"url\":\"https://rua.example\"}") << posts
            << int(PostsPhase::loaded) << 0 << 0;
    }
    void trackedPosts()
    {
        QFETCH(QString, platform);
        QFETCH(QByteArray, record);
        QFETCH(FakeService::Reply, reply);
        QFETCH(int, phase);
        QFETCH(int, posts);
        QFETCH(int, requests);
        m_fixture.fake().on("POST", QStringLiteral("/instagram/public-posts"), reply);
        m_fixture.fake().on("GET", QStringLiteral("/facebook/get-user-posts"), reply);
        TrackedPagePostsController controller(
            platform, JsonObject(ordered_json::parse(record.toStdString())));
        QCOMPARE(controller.phase(), PostsPhase::loading);
        TestAwait::awaitTask(controller.load());
        QCOMPARE(int(controller.phase()), phase);
        QCOMPARE(controller.posts().size(), qsizetype(posts));
        QCOMPARE(controller.error(),
                 phase == int(PostsPhase::failed)
                     ? std::optional<QString>(QStringLiteral("Could not load posts"))
                     : std::nullopt);
        QCOMPARE(m_fixture.fake().requests().size(), qsizetype(requests));
    }

    // A post's metrics: those that came with it (no request), none for another party's post or a
    // platform without insights, read for a connected account, and a refused read with its text.
    void postInsights_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("account");
        QTest::addColumn<bool>("local");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("reach");
        QTest::addColumn<int>("requests");
        QTest::newRow("came with the post")
            << QStringLiteral("INSTAGRAM") << true << true << int(InsightsPhase::loaded) << 3 << 0;
        QTest::newRow("another party's post") << QStringLiteral("INSTAGRAM") << false << false
                                              << int(InsightsPhase::loaded) << -1 << 0;
        QTest::newRow("no insights for the platform")
            << QStringLiteral("twitter") << true << false << int(InsightsPhase::loaded) << -1 << 0;
        QTest::newRow("read") << QStringLiteral("instagram") << true << false
                              << int(InsightsPhase::loaded) << 90 << 1;
        QTest::newRow("refused") << QStringLiteral("FACEBOOK") << true << false
                                 << int(InsightsPhase::failed) << -1 << 1;
    }
    void postInsights()
    {
        QFETCH(QString, platform);
        QFETCH(bool, account);
        QFETCH(bool, local);
        QFETCH(int, phase);
        QFETCH(int, reach);
        QFETCH(int, requests);
        m_fixture.fake().on("POST", QStringLiteral("/instagram/get-post-insights"),
                            FakeService::Reply::json({{"data", {{"insights", {{"reach", 90}}}}}}));
        m_fixture.fake().on("GET", QStringLiteral("/facebook/get-post-insights"),
                            FakeService::Reply::json({}, 500));
        PostInsightsController::Post post;
        post.platform = platform;
        if (account) {
            post.accountId = QStringLiteral("ig1");
        }
        post.postId = QStringLiteral("m1");
        if (local) {
            post.localMetrics = JsonObject(ordered_json{{"insights", {{"reach", 3}}}});
        }
        PostInsightsController controller(std::move(post));
        TestAwait::awaitTask(controller.load());
        QCOMPARE(int(controller.phase()), phase);
        const ordered_json& insights = controller.insights().json();
        QCOMPARE(insights.contains("insights") ? insights["insights"].value("reach", -1) : -1,
                 reach);
        QCOMPARE(controller.error(),
                 phase == int(InsightsPhase::failed)
                     ? std::optional<QString>(QStringLiteral("Could not load insights"))
                     : std::nullopt);
        QCOMPARE(m_fixture.fake().requests().size(), qsizetype(requests));
    }

    // "What you run" is loading until its first read ends, refused or not, and asks for no
    // second read meanwhile; a reload after it reads again.
    void operatesSubjectsPhases_data()
    {
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::addColumn<int>("subjects");
        QTest::newRow("read") << FakeService::Reply::json({{"data",
                                                            {{{"id", "s1"}, {"name", "Shop"}},
                                                             {{"id", "s2"}, {"name", "Farm"}}}}})
                              << 2;
        QTest::newRow("refused") << FakeService::Reply::json({}, 500) << 0;
    }
    void operatesSubjectsPhases()
    {
        QFETCH(FakeService::Reply, reply);
        QFETCH(int, subjects);
        const QString path = QStringLiteral("/user/operates-subjects");
        m_fixture.fake().on("GET", path, reply.withDelay(std::chrono::milliseconds(50)));
        ScopeContextViewModel scope;
        OperatesSubjectsController controller(scope);
        QSignalSpy changed(&controller, &OperatesSubjectsController::changed);
        auto starting = controller.start();
        QVERIFY(controller.isLoading());
        TestAwait::awaitTask(controller.reload());
        TestAwait::awaitTask(std::move(starting));
        QCOMPARE(controller.phase(), OperatesSubjectsController::Phase::ready);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(scope.availableSubjects().size(), qsizetype(subjects));
        QCOMPARE(m_fixture.fake().count("GET", path), 1);
        TestAwait::awaitTask(controller.reload());
        QCOMPARE(m_fixture.fake().count("GET", path), 2);
    }

    // The subjects belong to the app-wide holder: closing "What you run" mid-read leaves the read
    // running for the holder, and the closed screen hears nothing of it.
    void closingWhatYouRunLeavesTheHoldersRead()
    {
        const QString path = QStringLiteral("/user/operates-subjects");
        m_fixture.fake().on("GET", path,
                            FakeService::Reply::json({{"data", {{{"id", "s1"}, {"name", "Shop"}}}}})
                                .withDelay(std::chrono::milliseconds(50)));
        ScopeContextViewModel scope;
        auto controller = std::make_unique<OperatesSubjectsController>(scope);
        QSignalSpy changed(controller.get(), &OperatesSubjectsController::changed);
        AsyncErrors::detach(controller->start());
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.fake().count("GET", path), 1, 3000);
        controller.reset();
        QTRY_COMPARE_WITH_TIMEOUT(scope.availableSubjects().size(), qsizetype(1), 3000);
        QCOMPARE(changed.count(), 0);
    }

    // "Personalize": the profile, prompts and decisions read; a profile that cannot be read, or is
    // no object, fails without asking for decisions; failed decisions leave the list empty.
    void profileRead_data()
    {
        QTest::addColumn<FakeService::Reply>("profile");
        QTest::addColumn<FakeService::Reply>("decisions");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("decisionReads");
        const auto ana = FakeService::Reply::json({{"name", "Ana Lima"}});
        ordered_json items = ordered_json::array();
        for (int i = 1; i <= 6; ++i) {
            items.push_back({{"id", "d" + std::to_string(i)}, {"description", "Rule"}});
        }
        const auto six = FakeService::Reply::json(
            {{"status", "success"},
             {"data", {{"items", items}, {"pagination", {{"page", 1}, {"limit", 5}}}}}});
        QTest::newRow("read, at most five decisions")
            << ana << six << int(ProfileController::Phase::loaded) << 5 << 1;
        QTest::newRow("refused decisions") << ana << FakeService::Reply::json({}, 500)
                                           << int(ProfileController::Phase::loaded) << 0 << 1;
        QTest::newRow("refused profile") << FakeService::Reply::json({}, 500) << six
                                         << int(ProfileController::Phase::failed) << 0 << 0;
        QTest::newRow("profile not an object")
            << FakeService::Reply::json(ordered_json::array()) << six
            << int(ProfileController::Phase::failed) << 0 << 0;
    }
    void profileRead()
    {
        QFETCH(FakeService::Reply, profile);
        QFETCH(FakeService::Reply, decisions);
        QFETCH(int, phase);
        QFETCH(int, shown);
        QFETCH(int, decisionReads);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/user/profile"), profile);
        fake.on("GET", QStringLiteral("/user/prompts"),
                FakeService::Reply::json({{"relevancePrompt", "Local food news"}}));
        fake.on("GET", QStringLiteral("/decisions"), decisions);
        ProfileController controller;
        QCOMPARE(controller.phase(), ProfileController::Phase::loading);
        TestAwait::awaitTask(controller.load());
        QCOMPARE(int(controller.phase()), phase);
        QCOMPARE(controller.decisions().size(), qsizetype(shown));
        QCOMPARE(fake.count("GET", QStringLiteral("/decisions")), decisionReads);
        QCOMPARE(controller.profile().has_value(), phase == int(ProfileController::Phase::loaded));
    }

    // A prompt edit shows at once; a refused save puts the text before back and says so.
    void refusedPromptSaveGoesBack()
    {
        m_fixture.fake().on("PUT", QStringLiteral("/user/prompts"),
                            FakeService::Reply::json({}, 500));
        ProfileController controller;
        QSignalSpy failed(&controller, &ProfileController::saveFailed);
        const QString key = QStringLiteral("relevancePrompt");
        auto saving = controller.savePrompt(key, QStringLiteral("Only bakeries"));
        QCOMPARE(controller.prompts().value(key), QStringLiteral("Only bakeries"));
        TestAwait::awaitTask(std::move(saving));
        QCOMPARE(controller.prompts().value(key), QString());
        QCOMPARE(failed.count(), 1);
    }

    // "Brand Kit": the kits sorted (the default first, then the newest), a refused load with its
    // text, and a silent reload that keeps the kits until its reply replaces them.
    void brandKitLoads()
    {
        const QString path = QStringLiteral("/brand-kits");
        m_fixture.fake().on(
            "GET", path,
            FakeService::Reply::json(
                {{"success", true},
                 {"data",
                  {{{"id", "k1"}, {"name", "Old"}, {"updatedAt", "2024-01-01T00:00:00Z"}},
                   {{"id", "k2"}, {"name", "New"}, {"updatedAt", "2024-03-01T00:00:00Z"}},
                   {{"id", "k3"},
                    {"name", "Main"},
                    {"isDefault", true},
                    {"updatedAt", "2023-01-01T00:00:00Z"}}}}}));
        BrandKitListController controller{BrandKitRepository(DioClient::instance())};
        QCOMPARE(controller.phase(), BrandKitListController::Phase::loading);
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.phase(), BrandKitListController::Phase::ready);
        QStringList ids;
        for (const BrandKit& kit : controller.kits()) {
            ids.append(kit.id());
        }
        QCOMPARE(ids, (QStringList{"k3", "k2", "k1"}));

        m_fixture.fake().on(
            "GET", path,
            FakeService::Reply::json({}, 500).withDelay(std::chrono::milliseconds(50)));
        auto reloading = controller.load(true);
        QCOMPARE(controller.phase(), BrandKitListController::Phase::ready);
        QCOMPARE(controller.kits().size(), qsizetype(3));
        TestAwait::awaitTask(std::move(reloading));
        QCOMPARE(controller.phase(), BrandKitListController::Phase::failed);
        QCOMPARE(controller.error(),
                 std::optional<QString>(
                     QStringLiteral("Could not load your brand kits. Pull down to try again.")));
        QCOMPARE(controller.kits().size(), qsizetype(3));
    }

    // The playbook library: a refused load with its text, then a read that replaces it; an import
    // of an entry not listed sends nothing.
    void playbookLibraryLoads()
    {
        const QString path = QStringLiteral("/notes/library");
        m_fixture.fake().on(
            "GET", path,
            QList<FakeService::Reply>{
                FakeService::Reply::json({{"message", "boom"}}, 500),
                FakeService::Reply::json(
                    {{"status", "success"},
                     {"data", {{"items", {{{"tag", "growth-basics"}, {"title", "Growth"}}}}}}})});
        PlaybookLibraryController controller;
        QCOMPARE(controller.phase(), PlaybookLibraryController::Phase::loading);
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.phase(), PlaybookLibraryController::Phase::failed);
        QCOMPARE(controller.error(), std::optional<QString>(QStringLiteral(
                                         "Could not load the playbook library. Tap to retry.")));
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.phase(), PlaybookLibraryController::Phase::ready);
        QCOMPARE(controller.error(), std::optional<QString>());
        QCOMPARE(controller.entries().size(), qsizetype(1));
        QCOMPARE(TestAwait::awaitTask(controller.import(QStringLiteral("unknown"))),
                 std::optional<bool>());
        QCOMPARE(m_fixture.fake().requests().size(), qsizetype(2));
    }

    // A reader without a tag fails without a request.
    void playbookReaderWithoutATag()
    {
        PlaybookReaderController controller{QString()};
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.phase(), PlaybookReaderController::Phase::failed);
        QCOMPARE(controller.error(),
                 std::optional<QString>(QStringLiteral("Couldn't load this playbook. Try again.")));
        QCOMPARE(TestAwait::awaitTask(controller.import()), std::optional<bool>());
        QVERIFY(m_fixture.fake().requests().isEmpty());
    }

    // "What I know about you": of two overlapping loads only the newer applies, newest playbook
    // first; a refused load then says so and keeps them.
    void playbooksNewestLoadWins()
    {
        m_fixture.fake().on(
            "GET", QStringLiteral("/notes"),
            QList<FakeService::Reply>{
                playbookNotes({QStringLiteral("old")}).withDelay(std::chrono::milliseconds(100)),
                playbookNotes({QStringLiteral("b"), QStringLiteral("c")}),
                FakeService::Reply::json({}, 500)});
        PlaybooksController controller(
            [](const PlaybookNoteEntry&) { return QStringLiteral("all"); });
        auto older = controller.load();
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.fake().count("GET", QStringLiteral("/notes")), 1, 3000);
        TestAwait::awaitTask(controller.load(true));
        TestAwait::awaitTask(std::move(older));
        QCOMPARE(controller.phase(), PlaybooksController::Phase::ready);
        QCOMPARE(playbookIds(controller), (QStringList{"c", "b"}));
        TestAwait::awaitTask(controller.load(true));
        QCOMPARE(controller.phase(), PlaybooksController::Phase::failed);
        QCOMPARE(controller.error(),
                 std::optional<QString>(QStringLiteral("Failed to load. Pull to retry.")));
        QCOMPARE(playbookIds(controller), (QStringList{"c", "b"}));
    }

    // Each screen closed while its controller's read is held open: the read is aborted, nothing
    // more is sent and nothing is announced.
    void closingMidRequestAbortsIt_data()
    {
        QTest::addColumn<int>("screen");
        QTest::newRow("tracked page posts") << 0;
        QTest::newRow("post insights") << 1;
        QTest::newRow("personalize") << 2;
        QTest::newRow("brand kits") << 3;
        QTest::newRow("playbook library") << 4;
        QTest::newRow("playbook reader") << 5;
        QTest::newRow("playbook import") << 6;
        QTest::newRow("playbooks") << 7;
    }
    void closingMidRequestAbortsIt()
    {
        QFETCH(int, screen);
        FakeService& fake = m_fixture.fake();
        switch (screen) {
        case 0:
            ControllerCloseCheck::closesMidRequest<TrackedPagePostsController>(
                fake, "POST", QStringLiteral("/instagram/public-posts"),
                std::make_unique<TrackedPagePostsController>(
                    QStringLiteral("instagram"), JsonObject(ordered_json{{"handle", "rua"}})),
                [](TrackedPagePostsController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 2:
            ControllerCloseCheck::closesMidRequest<ProfileController>(
                fake, "GET", QStringLiteral("/user/profile"), std::make_unique<ProfileController>(),
                [](ProfileController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 3:
            ControllerCloseCheck::closesMidRequest<BrandKitListController>(
                fake, "GET", QStringLiteral("/brand-kits"),
                std::make_unique<BrandKitListController>(BrandKitRepository(DioClient::instance())),
                [](BrandKitListController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 4:
            ControllerCloseCheck::closesMidRequest<PlaybookLibraryController>(
                fake, "GET", QStringLiteral("/notes/library"),
                std::make_unique<PlaybookLibraryController>(),
                [](PlaybookLibraryController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 5:
            ControllerCloseCheck::closesMidRequest<PlaybookReaderController>(
                fake, "GET", QStringLiteral("/notes/library/growth-basics"),
                std::make_unique<PlaybookReaderController>(QStringLiteral("growth-basics")),
                [](PlaybookReaderController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 6:
            ControllerCloseCheck::closesMidRequest<PlaybookReaderController>(
                fake, "POST", QStringLiteral("/notes/library/growth-basics/import"),
                std::make_unique<PlaybookReaderController>(QStringLiteral("growth-basics")),
                [](PlaybookReaderController& c) {
                    AsyncErrors::detach([](PlaybookReaderController& reader) -> QCoro::Task<void> {
                        (void)co_await reader.import();
                    }(c));
                });
            break;
        case 7:
            ControllerCloseCheck::closesMidRequest<PlaybooksController>(
                fake, "GET", QStringLiteral("/notes"),
                std::make_unique<PlaybooksController>(
                    [](const PlaybookNoteEntry&) { return QStringLiteral("all"); }),
                [](PlaybooksController& c) { AsyncErrors::detach(c.load()); });
            break;
        default:
            ControllerCloseCheck::closesMidRequest<PostInsightsController>(
                fake, "POST", QStringLiteral("/instagram/get-post-insights"),
                std::make_unique<PostInsightsController>(
                    PostInsightsController::Post{QStringLiteral("INSTAGRAM"), QStringLiteral("ig1"),
                                                 QStringLiteral("m1"), std::nullopt, std::nullopt}),
                [](PostInsightsController& c) { AsyncErrors::detach(c.load()); });
            break;
        }
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestProfileScreenControllers);
#include "tst_profile_screen_controllers.moc"
