#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "services/tst_dio_client_support.h"

#include "pages/landing/leader/decision_preview.h"
#include "pages/landing/leader/leader_profile_page.h"
#include "services/rest/knowledge/competitor_service.h"
#include "services/rest/knowledge/leader_profile_data.h"
#include "services/stores/data_cache.h"
#include "services/stores/preferences_store.h"
#include "state/navigation_sink.h"
#include "state/profile/competitors_section_controller.h"
#include "state/team_context_view_model.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using LeaderLanding::ProfilePage;
using nlohmann::ordered_json;

namespace {

ordered_json rule(const char* id, const char* status, const char* priority)
{
    return {{"id", id},
            {"description", std::string("Rule ") + id},
            {"condition", "When a reporter asks about the new plant"},
            {"action", "Draft a short statement for my approval"},
            {"status", status},
            {"priority", priority}};
}

FakeService::Reply rules(ordered_json items)
{
    return FakeService::Reply::json(
        {{"status", "success"},
         {"data", {{"items", std::move(items)}, {"pagination", {{"page", 1}, {"limit", 3}}}}}});
}

QStringList texts(const QWidget* root)
{
    QStringList all;
    for (const auto* label : root->findChildren<StyledTextLabel*>()) {
        all.append(label->text());
    }
    return all;
}

ProfilePage::Environment ownerEnvironment()
{
    ProfilePage::Environment env;
    env.loadSession = []() -> QCoro::Task<std::optional<SessionContext>> {
        co_return SessionContext(
            SessionContext::Fields{.userId = QStringLiteral("u-1"), .hasOwnWorkspace = true});
    };
    env.userId = [] { return QStringLiteral("u-1"); };
    env.competitors = [] {
        return std::make_unique<CompetitorsSectionController>(
            CompetitorService(DioClient::instance()));
    };
    return env;
}

} // namespace

class TestLeaderProfilePage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
        m_pushed.clear();
        NavigationSink::instance().setPushHandler(
            [this](const QString& location) { m_pushed.append(location); });
        auto& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/user/profile"),
                FakeService::Reply::json({{"name", "Ana Lima"},
                                          {"introduction", "Runs three bakeries in Porto."},
                                          {"researchContext", "Family business since 1990."}}));
        fake.on("GET", QStringLiteral("/user/prompts"),
                FakeService::Reply::json(
                    {{"relevancePrompt", "Local food news"}, {"tweetCreationPrompt", 42}}));
        fake.on("GET", QStringLiteral("/decisions"),
                rules({rule("d1", "ACTIVE", "CRITICAL"), rule("d2", "PAUSED", "LOW"),
                       rule("d3", "ACTIVE", "HIGH")}));
    }

    void cleanup()
    {
        NavigationSink::instance().setPushHandler({});
        TeamContextViewModel::setSessionSourceForTesting({});
        m_fixture.tearDown();
    }

    // The page asks for three rules and shows two, with the link to all of them.
    void showsTwoOfThreeRules()
    {
        ProfilePage page(NavigationContext{}, ownerEnvironment());
        QTRY_VERIFY_WITH_TIMEOUT(!page.isLoading() && !page.isLoadingDecisions(), 5000);
        QCOMPARE(m_fixture.fake()
                     .requestsTo("GET", QStringLiteral("/decisions"))
                     .first()
                     .query.toString(),
                 QStringLiteral("page=1&limit=3"));
        QCOMPARE(page.decisions().size(), 3);
        const auto previews = page.content()->findChildren<DecisionPreview*>();
        QCOMPARE(previews.size(), 2);
        QCOMPARE(previews.at(0)->statusText(), QStringLiteral("Active"));
        QCOMPARE(previews.at(0)->priorityText(), QStringLiteral("Urgent"));
        QCOMPARE(previews.at(1)->statusText(), QStringLiteral("Paused"));
        auto* link = page.content()->findChild<QWidget*>(QStringLiteral("decisionsLink"));
        QVERIFY(link);
        QCOMPARE(link->accessibleName(), QStringLiteral("View all decisions"));
        QTest::mouseClick(previews.at(1), Qt::LeftButton);
        QCOMPARE(m_pushed, QStringList{QStringLiteral("/decisions/d2")});
        const QStringList shown = texts(page.content());
        QVERIFY(shown.contains(QStringLiteral("Ana Lima")));
        QVERIFY(shown.contains(QStringLiteral("Runs three bakeries in Porto.")));
        QCOMPARE(page.prompts().value(QStringLiteral("tweetCreationPrompt")), QStringLiteral("42"));
    }

    void failuresLeaveTheBlocksEmpty_data()
    {
        QTest::addColumn<int>("decisionsStatus");
        QTest::addColumn<QString>("link");
        QTest::newRow("no rules") << 200 << QStringLiteral("Create a decision");
        QTest::newRow("rules unreadable") << 500 << QStringLiteral("Create a decision");
    }

    void failuresLeaveTheBlocksEmpty()
    {
        QFETCH(int, decisionsStatus);
        QFETCH(QString, link);
        auto& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/decisions"),
                decisionsStatus == 200 ? rules(ordered_json::array())
                                       : FakeService::Reply::json({}, decisionsStatus));
        fake.on("GET", QStringLiteral("/user/profile"), FakeService::Reply::json({}, 500));
        fake.on("GET", QStringLiteral("/user/prompts"), FakeService::Reply::json("not json", 200));
        ProfilePage page(NavigationContext{}, ownerEnvironment());
        QTRY_VERIFY_WITH_TIMEOUT(!page.isLoading() && !page.isLoadingDecisions(), 5000);
        const QStringList shown = texts(page.content());
        QVERIFY(shown.contains(QStringLiteral("Leader")));
        QVERIFY(shown.contains(QStringLiteral("No decisions yet")));
        QVERIFY(shown.contains(QStringLiteral("Tap to view and edit your research context...")));
        QVERIFY(
            shown.contains(QStringLiteral("Tap to define what makes content relevant for you...")));
        QCOMPARE(
            page.content()->findChild<QWidget*>(QStringLiteral("decisionsLink"))->accessibleName(),
            link);
    }

    // The edited text shows at once; a refused save puts the previous text back and says so.
    void savingAnInstruction_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("saved") << 200;
        QTest::newRow("refused") << 500;
        QTest::newRow("conflict") << 409;
    }

    void savingAnInstruction()
    {
        QFETCH(int, status);
        m_fixture.fake().on("PUT", QStringLiteral("/user/prompts"),
                            FakeService::Reply::json({{"ok", true}}, status)
                                .withDelay(std::chrono::milliseconds(100)));
        ProfilePage::Environment env = ownerEnvironment();
        QString seenTitle;
        QString seenText;
        env.openInstructions = [&](QWidget*, QString title,
                                   QString text) -> QCoro::Task<std::optional<QString>> {
            seenTitle = title;
            seenText = text;
            co_return QStringLiteral("Bakery openings only");
        };
        auto* page = new ProfilePage(NavigationContext{}, env);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(420, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        QVERIFY(PreferencesStore::instance().contains(QStringLiteral("user_prompts_data")));

        TestAwait::awaitTask(page->openInstructions(QStringLiteral("relevancePrompt"),
                                                    QStringLiteral("Relevance Prompt")));
        QCOMPARE(seenTitle, QStringLiteral("Relevance Prompt"));
        QCOMPARE(seenText, QStringLiteral("Local food news"));
        const auto sent = m_fixture.fake().requestsTo("PUT", QStringLiteral("/user/prompts"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json().dump(),
                 ordered_json({{"relevancePrompt", "Bakery openings only"}}).dump());
        const bool ok = status == 200;
        QCOMPARE(page->prompts().value(QStringLiteral("relevancePrompt")),
                 ok ? QStringLiteral("Bakery openings only") : QStringLiteral("Local food news"));
        QCOMPARE(PreferencesStore::instance().contains(QStringLiteral("user_prompts_data")), !ok);
        QCOMPARE(shownToastTitles().contains(QStringLiteral("Failed to update")), !ok);
    }

    void leavingWithoutSavingSendsNothing()
    {
        ProfilePage::Environment env = ownerEnvironment();
        env.openInstructions = [](QWidget*, QString,
                                  QString) -> QCoro::Task<std::optional<QString>> {
            co_return std::nullopt;
        };
        ProfilePage page(NavigationContext{}, env);
        QTRY_VERIFY_WITH_TIMEOUT(!page.isLoading(), 5000);
        TestAwait::awaitTask(page.openInstructions(QStringLiteral("memeCreationPrompt"),
                                                   QStringLiteral("Meme Creation")));
        QCOMPARE(m_fixture.fake().count("PUT", QStringLiteral("/user/prompts")), 0);
    }

    // Every entry lives 7,200 s; a member without an own workspace reads the first leader's
    // context when none is primary, merged over "user".
    void cachesUnderItsKeys_data()
    {
        QTest::addColumn<bool>("member");
        QTest::addColumn<QString>("profileKey");
        QTest::addColumn<QString>("name");
        QTest::newRow("owner") << false << QStringLiteral("profile") << QStringLiteral("Ana Lima");
        QTest::newRow("member") << true << QStringLiteral("leader_context_L-7")
                                << QStringLiteral("Rui Costa");
    }

    void cachesUnderItsKeys()
    {
        QFETCH(bool, member);
        QFETCH(QString, profileKey);
        QFETCH(QString, name);
        m_fixture.fake().on(
            "GET", QStringLiteral("/user/context-for-llm"),
            FakeService::Reply::json(
                {{"data",
                  {{"user", {{"name", "Rui Costa"}, {"avatar", nullptr}}},
                   {"profile",
                    {{"name", "Old"}, {"avatar", "a.png"}, {"researchContext", "R"}}}}}}));
        auto& prefs = PreferencesStore::instance();
        prefs.setString(QStringLiteral("leader_context_data"), QStringLiteral("{}"));
        ProfilePage::Environment env = ownerEnvironment();
        if (member) {
            env.loadSession = []() -> QCoro::Task<std::optional<SessionContext>> {
                SessionContext::Fields fields{.userId = QStringLiteral("u-1")};
                fields.teamMemberships =
                    std::make_shared<const SessionContext::Memberships>(SessionContext::Memberships{
                        SessionTeamMembership::fromJson(
                            {{"leaderId", "L-7"}, {"leaderName", "Rui"}, {"isPrimary", false}}),
                        SessionTeamMembership::fromJson(
                            {{"leaderId", "L-8"}, {"leaderName", "Eva"}, {"isPrimary", false}})});
                co_return SessionContext(std::move(fields));
            };
        }
        ProfilePage page(NavigationContext{}, env);
        QTRY_VERIFY_WITH_TIMEOUT(!page.isLoading(), 5000);
        QCOMPARE(page.displayName(), name);
        QVERIFY(prefs.contains(profileKey + QStringLiteral("_data")));
        QVERIFY(prefs.contains(QStringLiteral("user_prompts_data")));
        QCOMPARE(prefs.contains(QStringLiteral("leader_context_data")), !member);
        if (member) {
            QCOMPARE(page.profile().dump(), ordered_json({{"name", "Rui Costa"},
                                                          {"avatar", "a.png"},
                                                          {"researchContext", "R"},
                                                          {"email", nullptr}})
                                                .dump());
        }
        QCOMPARE(LeaderProfileData::kLifetimeSeconds, 7200);
        // Within the lifetime the next page answers from the cache before any new request.
        const int profileReads =
            m_fixture.fake().count("GET", QStringLiteral("/user/profile")) +
            m_fixture.fake().count("GET", QStringLiteral("/user/context-for-llm"));
        ProfilePage again(NavigationContext{}, env);
        QTRY_VERIFY_WITH_TIMEOUT(!again.isLoading(), 5000);
        QCOMPARE(again.displayName(), name);
        QVERIFY(m_fixture.fake().count("GET", QStringLiteral("/user/profile")) +
                    m_fixture.fake().count("GET", QStringLiteral("/user/context-for-llm")) <=
                profileReads + 1);
        LeaderProfileData::clearCachedEntries();
        QVERIFY(!prefs.contains(QStringLiteral("user_prompts_data")));
        QVERIFY(!prefs.contains(QStringLiteral("leader_context_L-7_data")));
    }

    void researchPreviewCutsAt200_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("shown");
        QTest::newRow("exactly 200 stays whole") << 200 << 200;
        QTest::newRow("201 is cut") << 201 << 203;
    }

    void researchPreviewCutsAt200()
    {
        QFETCH(int, length);
        QFETCH(int, shown);
        const QString preview = ProfilePage::researchPreview(QString(length, QLatin1Char('a')));
        QCOMPARE(preview.size(), shown);
        QCOMPARE(preview.endsWith(QStringLiteral("...")), length > 200);
    }

    void gallery_data() { Gallery::addLookRows(); }

    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        auto* page = new ProfilePage(NavigationContext{}, ownerEnvironment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(420, 900)));
        QVERIFY(host);
        Gallery::applyLook(host.get(), dark, zoom);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading() && !page->isLoadingDecisions(), 5000);
        QVERIFY(!Gallery::save(host.get(),
                               QStringLiteral("leader_profile_") + Gallery::tag(dark, zoom),
                               QSize(420, 1900))
                     .isEmpty());
    }

    // While the profile is on its way the column shows the loading placeholder: the identity
    // card and four groups of tiles, named for readers.
    void galleryLoading_data() { Gallery::addLookRows(); }

    void galleryLoading()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        m_fixture.fake().on("GET", QStringLiteral("/user/profile"),
                            FakeService::Reply::json({{"name", "Ana Lima"}})
                                .withDelay(std::chrono::milliseconds(2000)));
        auto* page = new ProfilePage(NavigationContext{}, ownerEnvironment());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(420, 900)));
        QVERIFY(host);
        Gallery::applyLook(host.get(), dark, zoom);
        QVERIFY(page->isLoading());
        auto* content = page->findChild<QWidget*>(QStringLiteral("profileContent"));
        QVERIFY(content);
        QCOMPARE(content->accessibleName(), QStringLiteral("Loading"));
        QVERIFY(!Gallery::save(host.get(),
                               QStringLiteral("leader_profile_loading_") + Gallery::tag(dark, zoom),
                               QSize(420, 900))
                     .isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
    }

private:
    DioTestSupport::Fixture m_fixture;
    QStringList m_pushed;
};

KELD_TEST(TestLeaderProfilePage);
#include "tst_leader_profile_page.moc"
