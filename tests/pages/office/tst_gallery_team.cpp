#include "support/gallery_support.h"
#include "support/test_registry.h"

#include "pages/office/team_member_detail_page.h"
#include "pages/office/team_member_edit_page.h"
#include "pages/office/team_page.h"
#include "theme/ui/page_states.h"

#include <QTest>

#include <qcorosignal.h>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

using GalleryTeamJson = nlohmann::ordered_json;

QList<TeamMember> galleryTeamMembers()
{
    const GalleryTeamJson data = GalleryTeamJson::array({
        {{"userId", "u1"},
         {"name", "Ann Kerr"},
         {"email", "ann@example.com"},
         {"role", "ADMIN"},
         {"isPrimary", true}},
        {{"userId", "u2"},
         {"name", "Ravi Shah"},
         {"email", "ravi@example.com"},
         {"role", "MEMBER"}},
        {{"userId", "u3"},
         {"name", "Dana Lee"},
         {"email", "dana@example.com"},
         {"role", "VIEWER"},
         {"status", "INVITED"}},
        {{"userId", "u4"}, {"name", ""}, {"email", "nameless@example.com"}, {"role", "admin"}},
        {{"userId", "u5"},
         {"name", "Meera Pillai"},
         {"email", "meera@example.com"},
         {"role", "MEMBER"}},
    });
    QList<TeamMember> members;
    for (const GalleryTeamJson& entry : data) {
        members.append(TeamMember::fromJson(entry));
    }
    return members;
}

JsonObject galleryTeamDetails()
{
    return JsonObject(GalleryTeamJson{
        {"name", "Ravi Shah"},
        {"email", "ravi@example.com"},
        {"phone", "+91 98400 12345"},
        {"role", "MEMBER"},
        {"status", "ACTIVE"},
        {"joinedAt", "2024-03-05T10:00:00Z"},
        {"introduction", "Runs the field team and the doorstep rota."},
        {"permissions",
         {{"task_view", true},
          {"task_management", true},
          {"team_view", true},
          {"team_management", false},
          {"calendar_view", true},
          {"content_management", false},
          {"ads_view", true},
          {"ai_chat", true}}},
        {"tasksByStatus", {{"total", 12}, {"pending", 4}, {"inProgress", 5}, {"completed", 3}}}});
}

std::unique_ptr<TeamPage> galleryTeamList(int width, bool failing)
{
    TeamPage::Environment environment;
    environment.controller = std::make_unique<TeamListController>(TeamListController::Inputs{
        .fetchPage = [failing](PaginationParams) -> QCoro::Task<PaginatedResponse<TeamMember>> {
            if (failing) {
                throw std::runtime_error("offline");
            }
            co_return PaginatedResponse<TeamMember>(
                galleryTeamMembers(), PaginationMeta({.page = 1, .limit = 20, .total = 5}));
        }});
    environment.windowWidth = [width](const QWidget*) { return width; };
    return std::make_unique<TeamPage>(std::move(environment));
}

FetchMemberDetails galleryTeamFetch()
{
    return
        [](QString) -> QCoro::Task<std::optional<JsonObject>> { co_return galleryTeamDetails(); };
}

} // namespace

class TestGalleryTeam final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void screens_data() { Gallery::addLookRows(); }
    void screens()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        const QString tag = Gallery::tag(dark, zoom);
        struct ListShot {
            QString name;
            QSize size;
            bool failing;
            PageStates::Phase phase;
        };
        for (const ListShot& shot :
             {ListShot{u"team_list_grid"_s, QSize(1100, 800), false, PageStates::Phase::content},
              ListShot{u"team_list_column"_s, QSize(700, 900), false, PageStates::Phase::content},
              ListShot{u"team_list_error"_s, QSize(900, 600), true, PageStates::Phase::error}}) {
            auto page = galleryTeamList(shot.size.width(), shot.failing);
            Gallery::applyLook(page.get(), dark, zoom);
            QTRY_COMPARE(page->states()->phase(), shot.phase);
            QVERIFY(!Gallery::save(page.get(), shot.name + u'_' + tag, shot.size).isEmpty());
        }

        TeamMemberDetailPage::Environment detail;
        detail.controller =
            std::make_unique<TeamMemberDetailController>(TeamMemberDetailController::Inputs{
                .userId = u"u2"_s, .fetchDetails = galleryTeamFetch(), .access = {}});
        detail.windowWidth = [](const QWidget*) { return 1100; };
        TeamMemberDetailPage detailPage(std::move(detail));
        Gallery::applyLook(&detailPage, dark, zoom);
        QTRY_COMPARE(detailPage.states()->phase(), PageStates::Phase::content);
        QVERIFY(!Gallery::save(&detailPage, u"team_member_detail_"_s + tag, QSize(1100, 1000))
                     .isEmpty());

        // Before the reply (which never comes): the skeleton in the shapes of the header,
        // permissions and stats.
        QObject never;
        TeamMemberDetailPage::Environment loading;
        loading.controller =
            std::make_unique<TeamMemberDetailController>(TeamMemberDetailController::Inputs{
                .userId = u"u2"_s,
                .fetchDetails = [&never](QString) -> QCoro::Task<std::optional<JsonObject>> {
                    co_await qCoro(&never, &QObject::objectNameChanged);
                    co_return std::nullopt;
                },
                .access = {}});
        TeamMemberDetailPage loadingPage(std::move(loading));
        Gallery::applyLook(&loadingPage, dark, zoom);
        QCOMPARE(loadingPage.states()->phase(), PageStates::Phase::loading);
        QVERIFY(
            !Gallery::save(&loadingPage, u"team_member_detail_loading_"_s + tag, QSize(1100, 700))
                 .isEmpty());

        for (const int width : {1200, 700}) {
            TeamMemberEditController::Inputs inputs;
            inputs.userId = u"u2"_s;
            inputs.fetchDetails = galleryTeamFetch();
            TeamMemberEditPage::Environment edit;
            edit.controller = std::make_unique<TeamMemberEditController>(std::move(inputs));
            edit.windowWidth = [width](const QWidget*) { return width; };
            TeamMemberEditPage editPage(std::move(edit));
            Gallery::applyLook(&editPage, dark, zoom);
            QTRY_COMPARE(editPage.states()->phase(), PageStates::Phase::content);
            QVERIFY(!Gallery::save(&editPage,
                                   u"team_member_edit_"_s + QString::number(width) + u'_' + tag,
                                   QSize(width, 1900))
                         .isEmpty());
        }
    }
};

KELD_TEST(TestGalleryTeam);
#include "tst_gallery_team.moc"
