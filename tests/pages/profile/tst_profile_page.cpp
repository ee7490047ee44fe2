#include "support/gallery_support.h"
#include "support/replies_read.h"
#include "support/overlay_window.h"
#include "support/skeleton_reading.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "services/tst_dio_client_support.h"

#include "pages/landing/leader/decision_preview.h"
#include "pages/profile/profile_page.h"
#include "pages/profile/widgets/competitors_section.h"
#include "services/stores/preferences_store.h"
#include "state/navigation_sink.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"

#include <QAbstractButton>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;

namespace {

ordered_json profileRule(int n)
{
    const std::string id = "d" + std::to_string(n);
    return {{"id", id},
            {"description", "Rule " + id},
            {"condition", "When a reporter asks about the new plant"},
            {"action", "Draft a short statement for my approval"},
            {"status", n % 2 ? "ACTIVE" : "PAUSED"},
            {"priority", n == 1 ? "URGENT" : "MEDIUM"}};
}

FakeService::Reply profileRules(int count)
{
    ordered_json items = ordered_json::array();
    for (int i = 1; i <= count; ++i) {
        items.push_back(profileRule(i));
    }
    return FakeService::Reply::json(
        {{"status", "success"},
         {"data", {{"items", items}, {"pagination", {{"page", 1}, {"limit", 5}}}}}});
}

FakeService::Reply profileCompetitors()
{
    return FakeService::Reply::json(
        {{"status", "success"},
         {"data",
          {{"items",
            {{{"competitorUserId", "c1"},
              {"name", "Rival Bakery"},
              {"accounts",
               {{{"id", "a1"}, {"platform", "INSTAGRAM"}, {"platformHandle", "rivalbakery"}},
                {{"id", "a2"},
                 {"platform", "TWITTER"},
                 {"platformHandle", "Rival Bakery"}}}}}}}}}});
}

QString profileCardText(QWidget* root, const char* card)
{
    auto* box = root->findChild<QWidget*>(QString::fromLatin1(card));
    auto* label = box ? box->findChild<StyledTextLabel*>(QStringLiteral("cardText")) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

ProfilePage::Environment noEditors()
{
    ProfilePage::Environment env;
    env.openResearchContext = [](QWidget*, QString) -> QCoro::Task<void> { co_return; };
    env.competitors = [] {
        return std::make_unique<CompetitorsSectionController>(
            CompetitorService(DioClient::instance()));
    };
    return env;
}

} // namespace

class TestProfilePage final : public QObject {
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
                                          {"email", "ana@example.com"},
                                          {"introduction", "Runs three bakeries in Porto."},
                                          {"researchContext", "Family business since 1990."}}));
        fake.on("GET", QStringLiteral("/user/prompts"),
                FakeService::Reply::json(
                    {{"relevancePrompt", "Local food news"}, {"tweetCreationPrompt", 42}}));
        fake.on("GET", QStringLiteral("/decisions"), profileRules(3));
        fake.on("GET", QStringLiteral("/competitors"), profileCompetitors());
    }

    void cleanup()
    {
        NavigationSink::instance().setPushHandler({});
        m_fixture.tearDown();
    }

    // A warm cache shows the stored profile; its background refresh stores the new reply but
    // builds nothing.
    void warmCacheRendersWithoutRebuild()
    {
        {
            auto* first = new ProfilePage(noEditors());
            std::unique_ptr<OverlayHost> host(openOverlayWindow(first, QSize(1200, 900)));
            QVERIFY(host);
            QTRY_VERIFY_WITH_TIMEOUT(!first->isLoading(), 5000);
        }
        m_fixture.fake().on("GET", QStringLiteral("/user/profile"),
                            FakeService::Reply::json({{"name", "Bea Costa"}})
                                .withDelay(std::chrono::milliseconds(300)));
        auto* page = new ProfilePage(noEditors());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1200, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        const int builds = page->buildCount();
        QCOMPARE(
            page->content()->findChild<StyledTextLabel*>(QStringLiteral("profileName"))->text(),
            QStringLiteral("Ana Lima"));
        QTRY_VERIFY_WITH_TIMEOUT(PreferencesStore::instance()
                                     .getString(QStringLiteral("profile_data"))
                                     .value_or(QString())
                                     .contains(QStringLiteral("Bea Costa")),
                                 5000);
        // The refresh's answer, once the page has read it.
        QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
        QCOMPARE(page->buildCount(), builds);
        QCOMPARE(
            page->content()->findChild<StyledTextLabel*>(QStringLiteral("profileName"))->text(),
            QStringLiteral("Ana Lima"));
    }

    // "Refresh" drops both entries and reloads; the competitors section keeps its rows and never
    // shows its placeholder again.
    void refreshDropsBothEntries()
    {
        auto* page = new ProfilePage(noEditors());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1200, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading() && !page->competitorsSection()->isLoading(),
                                 5000);
        QVERIFY(PreferencesStore::instance().contains(QStringLiteral("profile_data")));
        QVERIFY(PreferencesStore::instance().contains(QStringLiteral("user_prompts_data")));
        QCOMPARE(page->competitorsSection()->rows().size(), 2);
        m_fixture.fake().on("GET", QStringLiteral("/competitors"),
                            profileCompetitors().withDelay(std::chrono::milliseconds(200)));
        auto refresh = page->refreshData();
        QVERIFY(page->isLoading());
        QVERIFY(!PreferencesStore::instance().contains(QStringLiteral("profile_data")));
        QVERIFY(!PreferencesStore::instance().contains(QStringLiteral("user_prompts_data")));
        QVERIFY(!page->competitorsSection()->findChild<QWidget*>(
            QStringLiteral("competitorsPlaceholder")));
        TestAwait::awaitTask(std::move(refresh));
        QVERIFY(!page->isLoading());
        QTRY_COMPARE_WITH_TIMEOUT(
            m_fixture.fake().requestsTo("GET", QStringLiteral("/competitors")).size(), qsizetype(2),
            5000);
        QCOMPARE(m_fixture.fake().requestsTo("GET", QStringLiteral("/user/profile")).size(),
                 qsizetype(2));
        QVERIFY(page->content()->isAncestorOf(page->competitorsSection()));
        QCOMPARE(page->competitorsSection()->rows().size(), 2);
    }

    void savingAPrompt_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("previous");
        QTest::newRow("saved") << 200 << QStringLiteral("Local food news");
        QTest::newRow("refused") << 500 << QStringLiteral("Local food news");
        QTest::newRow("refused, empty before") << 500 << QString();
    }

    // One PUT with one member; the cache entry goes only on success; a failure puts the earlier
    // text back and says "Failed to update".
    void savingAPrompt()
    {
        QFETCH(int, status);
        QFETCH(QString, previous);
        if (previous.isEmpty()) {
            m_fixture.fake().on("GET", QStringLiteral("/user/prompts"),
                                FakeService::Reply::json(ordered_json::array()));
        }
        m_fixture.fake().on("PUT", QStringLiteral("/user/prompts"),
                            FakeService::Reply::json({{"ok", true}}, status));
        ProfilePage::Environment env = noEditors();
        QString seenTitle;
        env.openInstructions = [&](QWidget*, QString title,
                                   QString) -> QCoro::Task<std::optional<QString>> {
            seenTitle = title;
            co_return QStringLiteral("Bakery openings only");
        };
        auto* page = new ProfilePage(env);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1200, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        TestAwait::awaitTask(page->openInstructions(QStringLiteral("relevancePrompt"),
                                                    QStringLiteral("Relevance Prompt")));
        QCOMPARE(seenTitle, QStringLiteral("Relevance Prompt"));
        const auto sent = m_fixture.fake().requestsTo("PUT", QStringLiteral("/user/prompts"));
        QCOMPARE(sent.size(), qsizetype(1));
        QCOMPARE(sent.first().json().dump(),
                 ordered_json({{"relevancePrompt", "Bakery openings only"}}).dump());
        const bool ok = status == 200;
        QCOMPARE(page->prompts().value(QStringLiteral("relevancePrompt")),
                 ok ? QStringLiteral("Bakery openings only") : previous);
        QCOMPARE(PreferencesStore::instance().contains(QStringLiteral("user_prompts_data")), !ok);
        QCOMPARE(shownToastTitles().contains(QStringLiteral("Failed to update")), !ok);
    }

    void cuts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("relevance");
        QTest::addColumn<int>("research");
        QTest::addColumn<int>("relevanceShown");
        QTest::addColumn<int>("researchShown");
        QTest::newRow("300 whole, wide 250 whole") << 1200 << 300 << 250 << 300 << 250;
        QTest::newRow("301 cut, narrow 250 cut") << 420 << 301 << 250 << 303 << 203;
        QTest::newRow("wide 801 cut") << 1200 << 10 << 801 << 10 << 803;
    }

    // Relevance cuts at 300 on every width; the research context at 800 wide, 200 narrow.
    void cuts()
    {
        QFETCH(int, width);
        QFETCH(int, relevance);
        QFETCH(int, research);
        QFETCH(int, relevanceShown);
        QFETCH(int, researchShown);
        m_fixture.fake().on(
            "GET", QStringLiteral("/user/profile"),
            FakeService::Reply::json(
                {{"name", "Ana"}, {"researchContext", std::string(research, 'r')}}));
        m_fixture.fake().on(
            "GET", QStringLiteral("/user/prompts"),
            FakeService::Reply::json({{"relevancePrompt", std::string(relevance, 'p')}}));
        auto* page = new ProfilePage(noEditors());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(width, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        const QString shownRelevance = profileCardText(page->content(), "relevanceCard");
        const QString shownResearch = profileCardText(page->content(), "researchCard");
        QCOMPARE(shownRelevance.size(), relevanceShown);
        QCOMPARE(shownRelevance.endsWith(QStringLiteral("...")), relevance > 300);
        QCOMPARE(shownResearch.size(), researchShown);
    }

    void decisionRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("link");
        QTest::newRow("narrow, five") << 420 << 5 << 2 << QStringLiteral("View all decisions");
        QTest::newRow("narrow, two") << 420 << 2 << 2 << QStringLiteral("Manage decisions");
        QTest::newRow("wide, three") << 1200 << 3 << 3 << QStringLiteral("Manage decisions");
        QTest::newRow("wide, five") << 1200 << 5 << 3 << QStringLiteral("View all decisions");
    }

    void decisionRows()
    {
        QFETCH(int, width);
        QFETCH(int, count);
        QFETCH(int, rows);
        QFETCH(QString, link);
        m_fixture.fake().on("GET", QStringLiteral("/decisions"), profileRules(count));
        auto* page = new ProfilePage(noEditors());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(width, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        QCOMPARE(m_fixture.fake()
                     .requestsTo("GET", QStringLiteral("/decisions"))
                     .first()
                     .query.toString(),
                 QStringLiteral("page=1&limit=5"));
        QCOMPARE(page->content()->findChildren<DecisionPreview*>().size(), rows);
        auto* decisionsLink = page->content()->findChild<QWidget*>(QStringLiteral("decisionsLink"));
        QVERIFY(decisionsLink);
        QCOMPARE(decisionsLink->accessibleName(), link);
        QTest::mouseClick(decisionsLink, Qt::LeftButton);
        QCOMPARE(m_pushed, QStringList{QStringLiteral("/decisions")});
    }

    // While the profile loads the page shows a card of the avatar's 64 disc beside bars of
    // 140 x 16 and 200 x 12, then three sections, each a 100 x 14 and a 180 x 10 bar over a card
    // of three rows (a 32 rounded square beside bars of 90 x 12 and 140 x 9): side by side 28
    // apart on a wide window, stacked 32 apart on a narrow one. Every shape is painted.
    void loadingShowsTheProfileAndSectionShapes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("wide") << 1200 << true;
        QTest::newRow("narrow") << 420 << false;
    }
    void loadingShowsTheProfileAndSectionShapes()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        m_fixture.fake().on(
            "GET", QStringLiteral("/user/profile"),
            FakeService::Reply::json({{"name", "Ana Lima"}}).withDelay(std::chrono::seconds(5)));
        auto* page = new ProfilePage(noEditors());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(width, 1400)));
        QVERIFY(host);
        QWidget* skeleton = nullptr;
        QTRY_VERIFY((skeleton = page->findChild<QWidget*>(QStringLiteral("profileSkeleton"))) &&
                    skeleton->isVisible());
        using Kind = SkeletonShape::Kind;
        struct Expected {
            Kind kind;
            QSize size;
        };
        const QList<Expected> header{
            {Kind::circle, {64, 64}}, {Kind::bar, {140, 16}}, {Kind::bar, {200, 12}}};
        QList<Expected> section{{Kind::bar, {100, 14}}, {Kind::bar, {180, 10}}};
        for (int r = 0; r < 3; ++r) {
            section << Expected{Kind::block, {32, 32}} << Expected{Kind::bar, {90, 12}}
                    << Expected{Kind::bar, {140, 9}};
        }
        const QList<SkeletonBlock*> blocks = SkeletonReading::blocks(skeleton);
        QCOMPARE(blocks.size(), 7); // the profile card, then a caption block and a card each
        const auto placedIn = [skeleton](SkeletonBlock* block) {
            QList<SkeletonReading::Placed> out;
            const QPointF origin = block->mapTo(skeleton, QPoint());
            for (const SkeletonShape& shape : block->shapes()) {
                out.append({shape.kind, shape.placed(block->width()).translated(origin), false});
            }
            return out;
        };
        const auto check = [](const QList<SkeletonReading::Placed>& got,
                              const QList<Expected>& want) {
            if (got.size() != want.size()) {
                return false;
            }
            for (int i = 0; i < got.size(); ++i) {
                if (got.at(i).kind != want.at(i).kind ||
                    got.at(i).rect.size().toSize() != want.at(i).size) {
                    return false;
                }
            }
            return true;
        };
        QVERIFY(check(placedIn(blocks.at(0)), header));
        QList<QPointF> sectionOrigins;
        for (int i = 0; i < 3; ++i) {
            QList<SkeletonReading::Placed> shapes = placedIn(blocks.at(1 + 2 * i));
            shapes += placedIn(blocks.at(2 + 2 * i));
            QVERIFY2(check(shapes, section), qPrintable(QString::number(i)));
            sectionOrigins.append(shapes.first().rect.topLeft());
        }
        for (int i = 1; i < 3; ++i) {
            if (sideBySide) {
                QCOMPARE(sectionOrigins.at(i).y(), sectionOrigins.at(0).y());
                QVERIFY(sectionOrigins.at(i).x() > sectionOrigins.at(i - 1).x() + 180);
            } else {
                QCOMPARE(sectionOrigins.at(i).x(), sectionOrigins.at(0).x());
                QVERIFY(sectionOrigins.at(i).y() > sectionOrigins.at(i - 1).y() + 150);
            }
        }
        QCOMPARE(SkeletonReading::firstUnpainted(skeleton->grab().toImage(),
                                                 SkeletonReading::shapes(skeleton)),
                 -1);
    }

    // A failed profile read is the failure view with "Retry", which reads again.
    void failedLoadOffersRetry()
    {
        m_fixture.fake().on("GET", QStringLiteral("/user/profile"),
                            QList<FakeService::Reply>{FakeService::Reply::json({}, 500),
                                                      FakeService::Reply::json({{"name", "Ana"}})});
        auto* page = new ProfilePage(noEditors());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1200, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        QCOMPARE(page->content()->objectName(), QStringLiteral("profileFailure"));
        auto* retry = page->content()->findChild<QAbstractButton*>(QStringLiteral("profileRetry"));
        QVERIFY(retry);
        retry->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading() && page->profile().has_value(), 5000);
        QCOMPARE(page->content()->objectName(), QStringLiteral("profileContent"));
    }

    void gallery_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("wide light") << false << 1200;
        QTest::newRow("wide dark") << true << 1200;
        QTest::newRow("narrow light") << false << 420;
        QTest::newRow("narrow dark") << true << 420;
    }

    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        auto* page = new ProfilePage(noEditors());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(width, 900)));
        QVERIFY(host);
        Gallery::applyLook(host.get(), dark, 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading() && !page->competitorsSection()->isLoading(),
                                 5000);
        QVERIFY(
            !Gallery::save(host.get(),
                           QStringLiteral("profile_page_") +
                               (width > 840 ? QStringLiteral("wide_") : QStringLiteral("narrow_")) +
                               Gallery::tag(dark, 1.0),
                           QSize(width, 2400))
                 .isEmpty());
    }

private:
    DioTestSupport::Fixture m_fixture;
    QStringList m_pushed;
};

KELD_TEST(TestProfilePage);
#include "tst_profile_page.moc"
