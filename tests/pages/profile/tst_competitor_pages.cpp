#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "services/app_wide/ui_bridge.h"
#include "services/tst_dio_client_support.h"

#include "pages/profile/add_competitor_dialog.h"
#include "pages/profile/competitor_detail_page.h"
#include "pages/profile/competitors_page.h"
#include "pages/profile/what_i_make_page.h"
#include "state/active_screen_context.h"
#include "state/router_state.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_select.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"
#include "utils/competitor_text.h"
#include "utils/text_controller.h"

#include <QAbstractButton>
#include <QLineEdit>
#include "widgets/mixins/single_entity_screen_context.h"
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;

namespace {

const CompetitorText::PlatformSpec& rivalsSpec(const QString& platform)
{
    for (const CompetitorText::PlatformSpec& spec : CompetitorText::platformSpecs()) {
        if (spec.platform == platform) {
            return spec;
        }
    }
    return CompetitorText::platformSpecs().first();
}

ordered_json rivalsPerson(const char* id, const char* name, ordered_json accounts)
{
    return {{"competitorUserId", id}, {"name", name}, {"accounts", std::move(accounts)}};
}

FakeService::Reply rivalsList()
{
    return FakeService::Reply::json(
        {{"status", "success"},
         {"data",
          {{"items",
            {rivalsPerson(
                 "c1", "Rua Bakery",
                 {{{"id", "a1"},
                   {"platform", "INSTAGRAM"},
                   {"platformHandle", "ruabakery"},
                   {"label", "Main rival"}},
                  {{"id", "a2"}, {"platform", "TWITTER"}, {"platformHandle", "rua_bakes"}}}),
             rivalsPerson("c2", "Chain Foods",
                          {{{"id", "a3"},
                            {"platform", "LINKEDIN"},
                            {"platformHandle", "company/chainfoods"},
                            {"displayName", "Chain Foods SA"}}}),
             rivalsPerson("c3", "Ana Doce", ordered_json::array())}}}}});
}

ordered_json rivalsActivity(const char* platform, const char* title, const std::string& created,
                            const char* url = nullptr)
{
    ordered_json item{
        {"title", title}, {"source", "NEW_TWEET"}, {"platform", platform}, {"createdAt", created}};
    if (url) {
        item["sourceUrl"] = url;
    }
    return item;
}

QString rivalsIso(qint64 secondsAgo)
{
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - secondsAgo, Qt::UTC)
        .toString(Qt::ISODate);
}

RouterState rivalsState(const QString& id)
{
    RouterState state;
    state.location = QStringLiteral("/profile/competitors/") + id;
    state.path = state.location;
    state.pathParameters.insert(QStringLiteral("competitorUserId"), id);
    state.fullPattern = QStringLiteral("/profile/competitors/:competitorUserId");
    return state;
}

// What the route builder hands the detail page of competitor `id`.
CompetitorDetailPage::Environment rivalsEnvironment(const QString& id)
{
    CompetitorDetailPage::Environment environment;
    environment.controller =
        std::make_unique<CompetitorDetailController>(CompetitorService(DioClient::instance()), id);
    environment.openExternal = [](const QUrl& url) {
        return UiBridge::instance().openExternal(url);
    };
    return environment;
}

ElegantDialogSurface* rivalsDialog(OverlayHost* host)
{
    ElegantDialogSurface* dialog = nullptr;
    (void)QTest::qWaitFor([&] { return (dialog = host->findChild<ElegantDialogSurface*>()); },
                          2000);
    return dialog;
}

void rivalsType(ElegantTextField* field, const QString& text)
{
    auto* line = qobject_cast<QLineEdit*>(field->editor());
    QVERIFY(line);
    line->setFocus();
    QTest::keyClicks(line, text);
}

// A paste: the whole text arrives in one edit.
void rivalsPaste(ElegantTextField* field, const QString& text)
{
    auto* line = qobject_cast<QLineEdit*>(field->editor());
    QVERIFY(line);
    line->setFocus();
    line->insert(text);
}

} // namespace

class TestCompetitorPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
    }

    void cleanup() { m_fixture.tearDown(); }

    void normalizeHandle_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("handle");
        QTest::newRow("instagram address with www, slash and query")
            << "INSTAGRAM"
            << "https://www.instagram.com/name/?x=1"
            << "name";
        QTest::newRow("one @ goes") << "INSTAGRAM"
                                    << "@name"
                                    << "name";
        QTest::newRow("of two @ one stays") << "INSTAGRAM"
                                            << "@@name"
                                            << "@name";
        QTest::newRow("trailing space") << "TIKTOK"
                                        << "name "
                                        << "name";
        QTest::newRow("youtube channel id") << "YOUTUBE"
                                            << "https://youtube.com/channel/UC123"
                                            << "UC123";
        QTest::newRow("youtube @ name") << "YOUTUBE"
                                        << "https://www.youtube.com/@creator"
                                        << "creator";
        QTest::newRow("twitter post keeps its path") << "TWITTER"
                                                     << "https://twitter.com/acct/status/123?s=20"
                                                     << "acct/status/123";
        QTest::newRow("x domain") << "TWITTER"
                                  << "HTTPS://X.COM/acct"
                                  << "acct";
        QTest::newRow("linkedin without scheme") << "LINKEDIN"
                                                 << "www.linkedin.com/in/jane/"
                                                 << "in/jane";
        QTest::newRow("scheme-less elsewhere stays") << "INSTAGRAM"
                                                     << "instagram.com/name"
                                                     << "instagram.com/name";
        QTest::newRow("fragment") << "TIKTOK"
                                  << "https://tiktok.com/@dancer#top"
                                  << "dancer";
        QTest::newRow("trailing slashes") << "TIKTOK"
                                          << "dancer///"
                                          << "dancer";
    }

    void normalizeHandle()
    {
        QFETCH(QString, platform);
        QFETCH(QString, typed);
        QFETCH(QString, handle);
        QCOMPARE(CompetitorText::normalizeHandle(typed, rivalsSpec(platform)), handle);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        const Timestamp now = Timestamp::fromMicrosSinceEpoch(100LL * 86400 * 1000000, true);
        const auto ago = [&](qint64 seconds) {
            return CompetitorText::activityAge(
                Timestamp::fromMicrosSinceEpoch(now.toMicrosSinceEpoch() - seconds * 1000000, true),
                now);
        };
        QTest::newRow("59 s") << ago(59) << "just now";
        QTest::newRow("future") << ago(-600) << "just now";
        QTest::newRow("5 min") << ago(300) << "5m ago";
        QTest::newRow("3 h") << ago(3 * 3600 + 59) << "3h ago";
        QTest::newRow("2 d") << ago(2 * 86400) << "2d ago";
        QTest::newRow("34 d") << ago(34 * 86400) << "4w ago";
        QTest::newRow("35 d") << ago(35 * 86400) << "1mo ago";
        QTest::newRow("36 h window")
            << CompetitorText::counted(CompetitorText::windowDays(36), "day") << "2 days";
        QTest::newRow("12 h window")
            << CompetitorText::counted(CompetitorText::windowDays(12), "day") << "1 day";
        QTest::newRow("720 h window")
            << CompetitorText::counted(CompetitorText::windowDays(720), "day") << "30 days";
        QTest::newRow("initials") << CompetitorText::initials(" ana  de lima ") << "AL";
        QTest::newRow("one word") << CompetitorText::initials("cher") << "C";
        QTest::newRow("blank") << CompetitorText::initials("  ") << "?";
        QTest::newRow("company handle") << CompetitorText::displayHandle("company/acme") << "acme";
        QTest::newRow("linkedin link") << CompetitorText::externalUrl("linkedin", "company/acme")
                                       << "https://linkedin.com/company/acme";
        QTest::newRow("facebook has no link")
            << CompetitorText::externalUrl("FACEBOOK", "page") << "";
        QTest::newRow("summary all") << AddCompetitorDialog::summary(1, 1) << "Added 1 channel";
        QTest::newRow("summary some") << AddCompetitorDialog::summary(2, 3) << "Added 2, 1 failed";
    }

    void texts()
    {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    // Three channels filled, one refused: the dialog closes with true and one warning toast.
    void addOnThreeChannelsOneFailing()
    {
        m_fixture.fake().on(
            "POST", QStringLiteral("/competitors"),
            [](const FakeService::RecordedRequest& request) {
                const bool refuse = request.json().value("platform", "") == "YOUTUBE";
                return FakeService::Reply::json({{"status", refuse ? "error" : "success"}});
            });
        auto* page = new QWidget;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        auto shown = AddCompetitorDialog::show(page, CompetitorService(DioClient::instance()));
        ElegantDialogSurface* dialog = rivalsDialog(host.get());
        QVERIFY(dialog);
        auto* add = dialog->findChild<QAbstractButton*>(QStringLiteral("dialogAdd"));
        QVERIFY(add && !add->isEnabled());
        rivalsType(dialog->findChild<ElegantTextField*>(QStringLiteral("competitorLabel")),
                   QStringLiteral("Main rival"));
        QVERIFY(!add->isEnabled());
        rivalsPaste(dialog->findChild<ElegantTextField*>(QStringLiteral("channel_INSTAGRAM")),
                    QStringLiteral("https://www.instagram.com/name/?x=1"));
        QCOMPARE(dialog->findChild<ElegantTextField*>(QStringLiteral("channel_INSTAGRAM"))->text(),
                 QStringLiteral("name"));
        // Typed by hand, key by key: "in/" survives on its way to "in/jane".
        rivalsType(dialog->findChild<ElegantTextField*>(QStringLiteral("channel_LINKEDIN")),
                   QStringLiteral("in/jane "));
        QCOMPARE(dialog->findChild<ElegantTextField*>(QStringLiteral("channel_LINKEDIN"))->text(),
                 QStringLiteral("in/jane"));
        dialog->findChild<ElegantTextField*>(QStringLiteral("channel_LINKEDIN"))
            ->setText(QString());
        QCOMPARE(dialog->findChild<ElegantTextField*>(QStringLiteral("channel_INSTAGRAM"))->text(),
                 QStringLiteral("name"));
        rivalsType(dialog->findChild<ElegantTextField*>(QStringLiteral("channel_TWITTER")),
                   QStringLiteral("@rival"));
        rivalsType(dialog->findChild<ElegantTextField*>(QStringLiteral("channel_YOUTUBE")),
                   QStringLiteral("rivaltube"));
        QVERIFY(add->isEnabled());
        add->click();
        const std::optional<bool> result = TestAwait::awaitTask(std::move(shown));
        QCOMPARE(result, std::optional<bool>(true));
        const auto posts = m_fixture.fake().requestsTo("POST", QStringLiteral("/competitors"));
        QCOMPARE(posts.size(), qsizetype(3));
        QStringList bodies;
        for (const auto& post : posts) {
            bodies.append(QString::fromStdString(post.json().dump()));
        }
        bodies.sort();
        QCOMPARE(
            bodies,
            (QStringList{R"({"platform":"INSTAGRAM","handle":"name","label":"Main rival"})",
                         R"({"platform":"TWITTER","handle":"rival","label":"Main rival"})",
                         R"({"platform":"YOUTUBE","handle":"rivaltube","label":"Main rival"})"}));
        QTRY_COMPARE_WITH_TIMEOUT(shownToastTitles(),
                                  QStringList{QStringLiteral("Added 2, 1 failed")}, 2000);
    }

    // Every channel refused: the error toast, and the dialog stays with its text.
    void addAllFailingKeepsTheDialog()
    {
        m_fixture.fake().on("POST", QStringLiteral("/competitors"),
                            FakeService::Reply::json({}, 500));
        auto* page = new QWidget;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 900)));
        QVERIFY(host);
        auto shown = AddCompetitorDialog::show(page, CompetitorService(DioClient::instance()));
        ElegantDialogSurface* dialog = rivalsDialog(host.get());
        QVERIFY(dialog);
        rivalsType(dialog->findChild<ElegantTextField*>(QStringLiteral("channel_TIKTOK")),
                   QStringLiteral("dancer"));
        dialog->findChild<QAbstractButton*>(QStringLiteral("dialogAdd"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            shownToastTitles().contains(QStringLiteral("Failed to add competitor")), 5000);
        QVERIFY(host->findChild<ElegantDialogSurface*>());
        QCOMPARE(dialog->findChild<ElegantTextField*>(QStringLiteral("channel_TIKTOK"))->text(),
                 QStringLiteral("dancer"));
        QTRY_VERIFY(dialog->findChild<QAbstractButton*>(QStringLiteral("dialogAdd"))->isEnabled());
        dialog->findChild<QAbstractButton*>(QStringLiteral("dialogCancel"))->click();
        QCOMPARE(TestAwait::awaitTask(std::move(shown)), std::optional<bool>(false));
    }

    // A failed read is an error with Retry, never the empty state.
    void failedLoadShowsRetry()
    {
        m_fixture.fake().on(
            "GET", QStringLiteral("/competitors"),
            QList<FakeService::Reply>{FakeService::Reply::json({}, 500), rivalsList()});
        auto* page = new CompetitorsPage(CompetitorService(DioClient::instance()));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1200, 900)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->state(), CompetitorsPage::State::failed, 5000);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("competitorsError")));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("competitorsEmpty")));
        page->findChild<QAbstractButton*>(QStringLiteral("competitorsRetry"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(page->state(), CompetitorsPage::State::loaded, 5000);
        QCOMPARE(page->persons().size(), qsizetype(3));
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("blank shows all")
            << "   " << QStringList{"Rua Bakery", "Chain Foods", "Ana Doce"};
        QTest::newRow("name") << "ANA" << QStringList{"Ana Doce"};
        QTest::newRow("handle") << "rua_b" << QStringList{"Rua Bakery"};
        QTest::newRow("label only") << "main rival" << QStringList{"Rua Bakery"};
        QTest::newRow("display name only") << "foods sa" << QStringList{"Chain Foods"};
        QTest::newRow("nobody") << "zzz" << QStringList{};
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        m_fixture.fake().on("GET", QStringLiteral("/competitors"), rivalsList());
        auto* page = new CompetitorsPage(CompetitorService(DioClient::instance()));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1200, 900)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->state(), CompetitorsPage::State::loaded, 5000);
        page->searchController()->setText(query);
        QStringList shown;
        for (const CompetitorPerson& person : page->displayedPersons()) {
            shown.append(person.name);
        }
        QCOMPARE(shown, names);
        QCOMPARE(page->showsNoMatch(), names.isEmpty());
        QCOMPARE(page->shownCount(), int(names.size()));
        QTRY_COMPARE_WITH_TIMEOUT(
            int(page->findChildren<QWidget*>(QStringLiteral("competitorCard")).size()),
            int(names.size()), 2000);
    }

    void removePerson_data()
    {
        QTest::addColumn<int>("secondStatus");
        QTest::addColumn<QByteArray>("secondBody");
        QTest::addColumn<bool>("removed");
        QTest::newRow("both removed") << 200 << QByteArray(R"({"status":"success"})") << true;
        QTest::newRow("one refused") << 500 << QByteArray("{}") << false;
        QTest::newRow("error envelope is no success")
            << 200 << QByteArray(R"({"status":"error"})") << false;
    }

    // Every account's DELETE is sent; any failure puts the whole card back.
    void removePerson()
    {
        QFETCH(int, secondStatus);
        QFETCH(QByteArray, secondBody);
        QFETCH(bool, removed);
        m_fixture.fake().on("GET", QStringLiteral("/competitors"), rivalsList());
        m_fixture.fake().on("DELETE", QStringLiteral("/competitors/a1"),
                            FakeService::Reply::json({{"status", "success"}}));
        m_fixture.fake().on(
            "DELETE", QStringLiteral("/competitors/a2"),
            FakeService::Reply::json(ordered_json::parse(secondBody.toStdString()), secondStatus));
        auto* page = new CompetitorsPage(CompetitorService(DioClient::instance()));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1200, 900)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->state(), CompetitorsPage::State::loaded, 5000);
        const CompetitorPerson person = page->persons().first();
        QCOMPARE(CompetitorsPage::removeQuestion(person),
                 QStringLiteral("Stop tracking Rua Bakery across all 2 channels?"));
        auto removal = page->remove(person);
        ElegantDialogSurface* dialog = rivalsDialog(host.get());
        QVERIFY(dialog);
        dialog->findChild<QAbstractButton*>(QStringLiteral("dialogConfirm"))->click();
        TestAwait::awaitTask(std::move(removal));
        QCOMPARE(m_fixture.fake().requestsTo("DELETE", QStringLiteral("/competitors/a1")).size(),
                 qsizetype(1));
        QCOMPARE(m_fixture.fake().requestsTo("DELETE", QStringLiteral("/competitors/a2")).size(),
                 qsizetype(1));
        QCOMPARE(page->persons().size(), qsizetype(removed ? 2 : 3));
        QCOMPARE(shownToastTitles().contains(QStringLiteral("Failed to remove competitor")),
                 !removed);
        QCOMPARE(shownToastTitles().contains(QStringLiteral("Removed Rua Bakery")), removed);
    }

    void filterControl_data()
    {
        QTest::addColumn<QStringList>("platforms");
        QTest::addColumn<QString>("control");
        QTest::newRow("none: no filter") << QStringList{} << "";
        QTest::newRow("one: segmented") << QStringList{"TWITTER"} << "ElegantSegmentedControl";
        QTest::newRow("three: segmented")
            << QStringList{"TWITTER", "news", "YOUTUBE"} << "ElegantSegmentedControl";
        QTest::newRow("four: select")
            << QStringList{"TWITTER", "NEWS", "YOUTUBE", "LINKEDIN"} << "ElegantSelect";
    }

    // Up to four options (All and three platforms) a segmented control; five or more a select.
    void filterControl()
    {
        QFETCH(QStringList, platforms);
        QFETCH(QString, control);
        ordered_json activity = ordered_json::array();
        for (const QString& platform : platforms) {
            activity.push_back(rivalsActivity(platform.toStdString().c_str(), "A post",
                                              rivalsIso(120).toStdString()));
        }
        m_fixture.fake().on("GET", QStringLiteral("/competitors/person/c1"),
                            FakeService::Reply::json({{"status", "success"},
                                                      {"data",
                                                       {{"competitorUserId", "c1"},
                                                        {"name", "Rua Bakery"},
                                                        {"accounts", ordered_json::array()},
                                                        {"activity", activity},
                                                        {"activityWindowHours", 36}}}}));
        auto* page = new CompetitorDetailPage(rivalsState(QStringLiteral("c1")),
                                              rivalsEnvironment(QStringLiteral("c1")),
                                              [this] { return &m_screen; });
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1200, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(page->detail().has_value() && !page->isLoading(), 5000);
        QWidget* filter = page->findChild<QWidget*>(QStringLiteral("activityFilter"));
        QCOMPARE(filter ? QString::fromLatin1(filter->metaObject()->className()) : QString(),
                 control);
        QCOMPARE(page->findChild<StyledTextLabel*>(QStringLiteral("activityWindow"))->text(),
                 QStringLiteral("\u00B7 last 2 days"));
    }

    // The chosen platform survives a reload; an activity list it hides says so.
    void filterKeptOnReload()
    {
        const auto detail = [](ordered_json activity) {
            return FakeService::Reply::json(
                {{"status", "success"},
                 {"data",
                  {{"competitorUserId", "c/1"},
                   {"name", "Rua Bakery"},
                   {"accounts",
                    {{{"id", "a1"}, {"platform", "FACEBOOK"}, {"platformHandle", "rua"}}}},
                   {"activity", activity}}}});
        };
        m_fixture.fake().on(
            "GET", QStringLiteral("/competitors/person/c%2F1"),
            QList<FakeService::Reply>{
                detail({rivalsActivity("TWITTER", "Tweet one", rivalsIso(60).toStdString(),
                                       "file:///etc/passwd"),
                        rivalsActivity("YOUTUBE", "Video", rivalsIso(7200).toStdString(),
                                       "https://youtube.com/watch?v=1")}),
                detail(ordered_json::array(
                    {rivalsActivity("YOUTUBE", "Video", rivalsIso(7200).toStdString())}))});
        auto* page = new CompetitorDetailPage(rivalsState(QStringLiteral("c/1")),
                                              rivalsEnvironment(QStringLiteral("c/1")),
                                              [this] { return &m_screen; });
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1200, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(page->detail().has_value() && !page->isLoading(), 5000);
        // A "file:" link is refused; an https one is handed over.
        const QList<QWidget*> rows = page->findChildren<QWidget*>(QStringLiteral("activityRow"));
        QCOMPARE(rows.size(), qsizetype(2));
        QTest::mouseClick(rows.at(0), Qt::LeftButton);
        QVERIFY(m_fixture.m_opened.isEmpty());
        QTest::mouseClick(rows.at(1), Qt::LeftButton);
        QCOMPARE(m_fixture.m_opened.size(), qsizetype(1));
        QCOMPARE(m_fixture.m_opened.first().scheme(), QStringLiteral("https"));
        // No link on a Facebook account.
        QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("accountRow")), Qt::LeftButton);
        QCOMPARE(m_fixture.m_opened.size(), qsizetype(1));

        page->setFilter(QStringLiteral("TWITTER"));
        TestAwait::awaitTask(page->load());
        QCOMPARE(page->filter(), QStringLiteral("TWITTER"));
        QCOMPARE(page->findChild<StyledTextLabel*>(QStringLiteral("emptyActivityText"))->text(),
                 QStringLiteral("No activity matches the current filter."));
        QTRY_COMPARE_WITH_TIMEOUT(m_screen.route().value_or(QString()),
                                  QStringLiteral("/profile/competitors/c/1"), 2000);
        const std::optional<ScreenSnapshot> snapshot =
            m_screen.snapshotForRoute(QStringLiteral("/profile/competitors/c/1"));
        QVERIFY(snapshot);
        QCOMPARE(page->screenContext().contextTitle(), QStringLiteral("This competitor"));
        QCOMPARE(CompetitorDetailPage::serialize(*page->detail()).json().dump(),
                 ordered_json({{"id", "c/1"},
                               {"name", "Rua Bakery"},
                               {"platforms", {"FACEBOOK"}},
                               {"trackedAccountCount", 1},
                               {"recentActivityCount", 1},
                               {"activityWindowHours", 720}})
                     .dump());
    }

    // An empty id sends nothing and shows the error.
    void emptyIdSendsNothing()
    {
        auto* page = new CompetitorDetailPage(rivalsState(QString()), rivalsEnvironment(QString()),
                                              [this] { return &m_screen; });
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 700)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        QCOMPARE(page->error(),
                 std::optional<QString>(QStringLiteral("Could not load competitor")));
        QVERIFY(
            m_fixture.fake().requests().isEmpty() ||
            m_fixture.fake().requestsTo("GET", QStringLiteral("/competitors/person/")).isEmpty());
    }

    // A failed switch change goes back with one toast; the switch is locked while it runs.
    void failedToggleReverts()
    {
        m_fixture.fake().on("GET", QStringLiteral("/skills"),
                            FakeService::Reply::json({{"status", "success"},
                                                      {"data",
                                                       {{{"key", "docs"},
                                                         {"label", "Documents"},
                                                         {"description", "Proposals and reports."},
                                                         {"category", "writing"},
                                                         {"isEnabled", false}},
                                                        {{"key", "poster"},
                                                         {"label", "Posters"},
                                                         {"category", "design"},
                                                         {"isEnabled", true}},
                                                        {{"key", "memo"},
                                                         {"label", "Memos"},
                                                         {"category", "writing"},
                                                         {"isEnabled", true}}}}}));
        m_fixture.fake().on(
            "PATCH", QStringLiteral("/skills/docs"),
            FakeService::Reply::json({}, 500).withDelay(std::chrono::milliseconds(150)));
        auto* page =
            new WhatIMakePage(std::make_unique<WhatIMakeController>(DioClient::instance()));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        const auto groups = WhatIMakePage::groupByCategory(page->skills());
        QCOMPARE(groups.size(), qsizetype(2));
        QCOMPARE(WhatIMakePage::categoryLabel(groups.first().first), QStringLiteral("Writing"));
        QCOMPARE(groups.first().second, (QList<int>{0, 2}));
        QTRY_VERIFY_WITH_TIMEOUT(page->switchFor(QStringLiteral("docs")), 2000);
        auto toggling = page->toggle(QStringLiteral("docs"));
        QVERIFY(page->skills().first().isEnabled());
        QVERIFY(page->pendingKeys().contains(QStringLiteral("docs")));
        QVERIFY(!page->switchFor(QStringLiteral("docs"))->isEnabled());
        TestAwait::awaitTask(page->toggle(QStringLiteral("docs")));
        TestAwait::awaitTask(std::move(toggling));
        QVERIFY(!page->skills().first().isEnabled());
        QVERIFY(!page->switchFor(QStringLiteral("docs"))->value());
        QCOMPARE(m_fixture.fake().requestsTo("PATCH", QStringLiteral("/skills/docs")).size(),
                 qsizetype(1));
        QCOMPARE(shownToastTitles(),
                 QStringList{QStringLiteral("Could not save. Please try again.")});
    }

    void gallery_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void gallery()
    {
        QFETCH(bool, dark);
        m_fixture.clock().setSeconds(QDateTime::currentSecsSinceEpoch());
        m_fixture.fake().on("GET", QStringLiteral("/competitors"), rivalsList());
        m_fixture.fake().on(
            "GET", QStringLiteral("/competitors/person/c1"),
            FakeService::Reply::json(
                {{"status", "success"},
                 {"data",
                  {{"competitorUserId", "c1"},
                   {"name", "Rua Bakery"},
                   {"accounts",
                    {{{"id", "a1"},
                      {"platform", "INSTAGRAM"},
                      {"platformHandle", "ruabakery"},
                      {"displayName", "Rua Bakery Porto"},
                      {"label", "Main rival"}},
                     {{"id", "a2"}, {"platform", "TWITTER"}, {"platformHandle", "rua_bakes"}},
                     {{"id", "a3"}, {"platform", "FACEBOOK"}, {"platformHandle", "ruabakery"}}}},
                   {"activity",
                    {rivalsActivity("TWITTER", "New sourdough line launches Saturday",
                                    rivalsIso(3 * 3600).toStdString(),
                                    "https://x.com/rua_bakes/status/1"),
                     rivalsActivity("INSTAGRAM", "Behind the scenes at the Boavista shop",
                                    rivalsIso(2 * 86400).toStdString(),
                                    "https://instagram.com/p/1"),
                     rivalsActivity("NEWS", "Local bakery chain expands to Matosinhos",
                                    rivalsIso(9 * 86400).toStdString())}},
                   {"activityWindowHours", 720}}}}));
        m_fixture.fake().on(
            "GET", QStringLiteral("/skills"),
            FakeService::Reply::json(
                {{"status", "success"},
                 {"data",
                  {{{"key", "docs"},
                    {"label", "Documents"},
                    {"description", "Proposals, briefs and reports you can download."},
                    {"category", "writing"},
                    {"isEnabled", true}},
                   {{"key", "memo"},
                    {"label", "Memos"},
                    {"description", "One-page notes for your team."},
                    {"category", "writing"},
                    {"isEnabled", false}},
                   {{"key", "poster"},
                    {"label", "Posters"},
                    {"description", "Event and offer posters in your brand."},
                    {"category", "design"},
                    {"isEnabled", true}}}}}));
        const auto shoot = [&](QWidget* page, const QString& name, QSize size, auto ready) {
            std::unique_ptr<OverlayHost> host(openOverlayWindow(page, size));
            QVERIFY(host);
            Gallery::applyLook(host.get(), dark, 1.0);
            QTRY_VERIFY_WITH_TIMEOUT(ready(), 5000);
            finishAnimations(host.get());
            QVERIFY(!Gallery::save(host.get(), name + Gallery::tag(dark, 1.0), size).isEmpty());
        };
        auto* list = new CompetitorsPage(CompetitorService(DioClient::instance()));
        shoot(list, QStringLiteral("competitors_page_"), QSize(1200, 800),
              [list] { return list->state() == CompetitorsPage::State::loaded; });
        auto* detail = new CompetitorDetailPage(rivalsState(QStringLiteral("c1")),
                                                rivalsEnvironment(QStringLiteral("c1")),
                                                [this] { return &m_screen; });
        shoot(detail, QStringLiteral("competitor_detail_"), QSize(1100, 1000),
              [detail] { return detail->detail().has_value(); });
        auto* skills =
            new WhatIMakePage(std::make_unique<WhatIMakeController>(DioClient::instance()));
        shoot(skills, QStringLiteral("what_i_make_"), QSize(1100, 800),
              [skills] { return !skills->isLoading(); });
        {
            auto* holder = new QWidget;
            std::unique_ptr<OverlayHost> host(openOverlayWindow(holder, QSize(1000, 900)));
            QVERIFY(host);
            Gallery::applyLook(host.get(), dark, 1.0);
            auto shown =
                AddCompetitorDialog::show(holder, CompetitorService(DioClient::instance()));
            ElegantDialogSurface* dialog = rivalsDialog(host.get());
            QVERIFY(dialog);
            rivalsType(dialog->findChild<ElegantTextField*>(QStringLiteral("channel_INSTAGRAM")),
                       QStringLiteral("ruabakery"));
            finishAnimations(host.get());
            QVERIFY(
                !Gallery::save(host.get(),
                               QStringLiteral("add_competitor_dialog_") + Gallery::tag(dark, 1.0),
                               QSize(1000, 900))
                     .isEmpty());
            dialog->findChild<QAbstractButton*>(QStringLiteral("dialogCancel"))->click();
            (void)TestAwait::awaitTask(std::move(shown));
        }
    }

private:
    DioTestSupport::Fixture m_fixture;
    ActiveScreenContext m_screen;
};

KELD_TEST(TestCompetitorPages);
#include "tst_competitor_pages.moc"
