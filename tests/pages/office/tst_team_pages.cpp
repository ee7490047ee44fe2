#include "support/await_task.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"
#include "support/wheel_pull.h"

#include "services/tst_dio_client_support.h"

#include "pages/office/team_member_detail_page.h"
#include "pages/office/team_member_edit_page.h"
#include "pages/office/team_page.h"
#include "services/rest/office/team_service.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/page_states.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"
#include "widgets/office/team_widgets.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QScrollBar>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using TeamPagesJson = nlohmann::ordered_json;

FakeService::Reply teamPagesMembers(int page, int count, bool hasNext)
{
    TeamPagesJson items = TeamPagesJson::array();
    for (int i = 0; i < count; ++i) {
        const std::string id = "p" + std::to_string(page) + "m" + std::to_string(i);
        items.push_back({{"userId", id},
                         {"name", "Member " + id},
                         {"email", id + "@example.com"},
                         {"role", i % 3 == 0 ? "ADMIN" : "MEMBER"}});
    }
    return FakeService::Reply::json(
        {{"status", "success"},
         {"data", {{"items", items}, {"pagination", {{"page", page}, {"hasNext", hasNext}}}}}});
}

std::unique_ptr<TeamPage> teamPagesList(int width, QStringList* opened = nullptr)
{
    TeamPage::Environment environment;
    environment.controller = std::make_unique<TeamListController>(TeamListController::Inputs{
        .fetchPage = [](PaginationParams page) { return TeamService::readTeamMembers(page); }});
    environment.windowWidth = [width](const QWidget*) { return width; };
    environment.openMember = [opened](const QString& id) {
        if (opened) {
            opened->append(id);
        }
    };
    return std::make_unique<TeamPage>(std::move(environment));
}

QStringList teamPagesTexts(const QWidget* root)
{
    QStringList texts;
    for (const StyledTextLabel* label : root->findChildren<StyledTextLabel*>()) {
        if (!label->isHidden()) {
            texts.append(label->text());
        }
    }
    return texts;
}

const TeamMemberAccess kTeamPagesOwner{
    .teamMember = false, .mayManageTeam = false, .selfUserId = u"me"_s};

struct TeamPagesEditor {
    QList<TeamMemberEditPage::ConfirmText> asked;
    bool answer = false;
    int closed = 0;

    std::unique_ptr<TeamMemberEditPage> make(const QString& userId,
                                             TeamMemberAccess access = kTeamPagesOwner)
    {
        TeamMemberEditController::Inputs inputs;
        inputs.userId = userId;
        inputs.fetchDetails = [](QString id) { return TeamService::getTeamMemberDetails(id); };
        inputs.updatePermissions = [](QString id, TeamPermissionCatalogue::Flags flags) {
            return TeamService::updateMemberPermissions(id, flags);
        };
        inputs.updateProfile = [](QString id, std::optional<QString> introduction,
                                  std::optional<QString> role) {
            return TeamService::updateMemberProfile(id, introduction, role);
        };
        inputs.remove = [](QString id) { return TeamService::removeTeamMember(id); };
        inputs.access = std::move(access);
        TeamMemberEditPage::Environment environment;
        environment.controller = std::make_unique<TeamMemberEditController>(std::move(inputs));
        environment.confirm = [this](QWidget*,
                                     TeamMemberEditPage::ConfirmText text) -> QCoro::Task<bool> {
            asked.append(text);
            co_return answer;
        };
        environment.close = [this](QWidget*) { ++closed; };
        environment.goToTeam = [] {};
        environment.windowWidth = [](const QWidget*) { return 1200; };
        return std::make_unique<TeamMemberEditPage>(std::move(environment));
    }
};

} // namespace

class TestTeamPages final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
    }
    void cleanup() { m_fixture.tearDown(); }

    // Two columns from 840 px of window width, one below; "admin" in another case counts in no
    // tile.
    void gridFromExpandedWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("grid");
        QTest::newRow("840 is the grid") << 840 << true;
        QTest::newRow("839 is the column") << 839 << false;
    }
    void gridFromExpandedWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, grid);
        m_fixture.fake().on(
            "GET", u"/teams/members"_s,
            FakeService::Reply::json({{"status", "success"},
                                      {"data",
                                       {{"items",
                                         {{{"userId", "a"}, {"name", "Ann"}, {"role", "admin"}},
                                          {{"userId", "b"}, {"name", "Ben"}, {"role", "MEMBER"}}}},
                                        {"pagination", {{"page", 1}, {"hasNext", false}}}}}}));
        QStringList opened;
        auto page = teamPagesList(width, &opened);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QCOMPARE(page->isGrid(), grid);
        const QStringList texts = teamPagesTexts(page.get());
        QVERIFY(texts.contains(u"Admins"_s));
        QVERIFY(!texts.contains(u"Viewers"_s));
        QCOMPARE(page->controller()->roleCounts().admins, 0);
        const QList<QWidget*> cards = page->memberCards();
        QCOMPARE(cards.size(), 2);
        QTest::keyClick(cards.first(), Qt::Key_Return);
        QTRY_COMPARE(opened, QStringList{u"a"_s});
    }

    // An avatar picture that loads replaces the initial; one that fails keeps it.
    void avatarPictures()
    {
        m_fixture.fake().on(
            "GET", u"/teams/members"_s,
            FakeService::Reply::json(
                {{"status", "success"},
                 {"data",
                  {{"items",
                    {{{"userId", "a"}, {"name", "Ann"}, {"avatar", "https://pictures.example/a"}},
                     {{"userId", "b"}, {"name", "Ben"}, {"avatar", "https://pictures.example/b"}},
                     {{"userId", "c"}, {"name", ""}}}},
                   {"pagination", {{"page", 1}, {"hasNext", false}}}}}}));
        TeamPage::Environment environment;
        environment.controller = std::make_unique<TeamListController>(TeamListController::Inputs{
            .fetchPage = [](PaginationParams page) { return TeamService::readTeamMembers(page); }});
        environment.loadAvatar = [](QString address) -> QCoro::Task<QImage> {
            if (address.endsWith(u"/b"_s)) {
                throw std::runtime_error("not a picture");
            }
            QImage picture(8, 8, QImage::Format_ARGB32);
            picture.fill(Qt::transparent);
            co_return picture;
        };
        TeamPage page(std::move(environment));
        QTRY_COMPARE(page.states()->phase(), PageStates::Phase::content);
        QHash<QString, TeamAvatar*> byLetter;
        for (TeamAvatar* avatar : page.states()->findChildren<TeamAvatar*>()) {
            byLetter.insert(avatar->letter(), avatar);
        }
        QCOMPARE(byLetter.keys().size(), 3);
        QTRY_VERIFY(byLetter.value(u"A"_s)->showsPicture());
        QVERIFY(!byLetter.value(u"B"_s)->showsPicture());
        QVERIFY(!byLetter.value(u"?"_s)->showsPicture());
    }

    // Two quick scrolls to the end ask for page 2 once; its members join the cards shown, which
    // stay as they were, and the counts take them in.
    void scrollingAsksForTheNextPageOnce()
    {
        m_fixture.fake().on("GET", u"/teams/members"_s, [](const FakeService::RecordedRequest& r) {
            if (r.query.queryItemValue(u"page"_s) == u"2"_s) {
                return teamPagesMembers(2, 5, false).withDelay(std::chrono::milliseconds(200));
            }
            return teamPagesMembers(1, 20, true);
        });
        auto page = teamPagesList(700);
        page->resize(700, 500);
        page->show();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QScrollBar* bar = page->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 400);
        const QList<QWidget*> firstCards = page->memberCards();
        QCOMPARE(firstCards.size(), 20);
        bar->setValue(bar->maximum());
        bar->setValue(bar->maximum() - 10);
        QTRY_COMPARE(page->controller()->members().size(), 25);
        const auto sent = m_fixture.fake().requestsTo("GET", u"/teams/members"_s);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().query.toString(), u"page=2&limit=20"_s);
        QTRY_COMPARE(page->memberCards().size(), 25);
        for (QWidget* card : firstCards) {
            QVERIFY(page->memberCards().contains(card));
        }
        const QStringList texts = teamPagesTexts(page.get());
        QVERIFY(texts.contains(u"Member p2m4"_s));
        QVERIFY(texts.contains(u"25"_s));
        QVERIFY(!texts.contains(u"20"_s));
    }

    // A failed read is the error with "Try Again", not the empty team; "Try Again" reads again.
    void failedReadIsNoEmptyTeam()
    {
        m_fixture.fake().on("GET", u"/teams/members"_s,
                            QList<FakeService::Reply>{FakeService::Reply::empty(500),
                                                      teamPagesMembers(1, 0, false)});
        auto page = teamPagesList(900);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::error);
        QStringList texts = teamPagesTexts(page->states());
        QVERIFY(texts.contains(u"Failed to load team members"_s));
        QVERIFY(!texts.contains(u"No team members"_s));
        auto* retry = page->states()->findChild<QAbstractButton*>();
        QVERIFY(retry);
        QCOMPARE(retry->accessibleName(), u"Try Again"_s);
        retry->click();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::empty);
        QVERIFY(teamPagesTexts(page->states()).contains(u"No team members"_s));
    }

    // "Edit" only with the member shown and the right to change them; never on one's own record.
    void editOffered_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<bool>("manages");
        QTest::addColumn<bool>("offered");
        QTest::newRow("manager on another") << u"u1"_s << true << true;
        QTest::newRow("member without team_management") << u"u1"_s << false << false;
        QTest::newRow("own record") << u"me"_s << true << false;
    }
    void editOffered()
    {
        QFETCH(QString, userId);
        QFETCH(bool, manages);
        QFETCH(bool, offered);
        m_fixture.fake().on("GET", u"/teams/members/*"_s,
                            FakeService::Reply::json({{"status", "success"},
                                                      {"data",
                                                       {{"name", "Ann Kerr"},
                                                        {"role", "ADMIN"},
                                                        {"permissions", {{"ads_view", true}}}}}}));
        TeamMemberDetailPage::Environment environment;
        environment.controller =
            std::make_unique<TeamMemberDetailController>(TeamMemberDetailController::Inputs{
                .userId = userId,
                .fetchDetails = [](QString id) { return TeamService::getTeamMemberDetails(id); },
                .access = {.teamMember = true, .mayManageTeam = manages, .selfUserId = u"me"_s}});
        auto page = std::make_unique<TeamMemberDetailPage>(std::move(environment));
        QCOMPARE(page->title(), u"Member Details"_s);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QCOMPARE(page->title(), u"Ann Kerr"_s);
        QCOMPARE(page->controller()->canEdit(), offered);
        const QStringList texts = teamPagesTexts(page->states());
        QVERIFY(texts.contains(u"Other"_s));
        QVERIFY(texts.contains(u"Task Summary"_s));
    }

    // The member's header as the design gives it: the avatar filled from the role colour at
    // 20 % in the top left to 8 % in the bottom right and ringed at 30 %; "Edit" with its icon;
    // the permission cards in 3 columns in the expanded layout and 2 below it, placed again
    // when the window crosses 840 pixels.
    void memberHeaderAndPermissionColumns()
    {
        m_fixture.fake().on("GET", u"/teams/members/*"_s,
                            FakeService::Reply::json({{"status", "success"},
                                                      {"data",
                                                       {{"name", "Ann Kerr"},
                                                        {"role", "ADMIN"},
                                                        {"permissions",
                                                         {{"notes_management", true},
                                                          {"notes_view", true},
                                                          {"files_management", false},
                                                          {"files_view", true}}}}}}));
        int width = 1200;
        TeamMemberDetailPage::Environment environment;
        environment.controller =
            std::make_unique<TeamMemberDetailController>(TeamMemberDetailController::Inputs{
                .userId = u"u1"_s,
                .fetchDetails = [](QString id) { return TeamService::getTeamMemberDetails(id); },
                .access = {.teamMember = true, .mayManageTeam = true, .selfUserId = u"me"_s}});
        environment.windowWidth = [&width](const QWidget*) { return width; };
        auto page = std::make_unique<TeamMemberDetailPage>(std::move(environment));
        page->resize(1200, 900);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);

        auto* avatar = page->states()->findChild<TeamAvatar*>();
        QVERIFY(avatar);
        QImage drawn(avatar->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        avatar->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        const auto alphaAt = [&drawn](double x, double y) {
            return qAlpha(drawn.pixel(int(x * drawn.width()), int(y * drawn.height()))) / 255.0;
        };
        QVERIFY2(std::abs(alphaAt(0.25, 0.25) - 0.17) < 0.04,
                 qPrintable(QString::number(alphaAt(0.25, 0.25))));
        QVERIFY2(std::abs(alphaAt(0.75, 0.75) - 0.11) < 0.04,
                 qPrintable(QString::number(alphaAt(0.75, 0.75))));
        QVERIFY(alphaAt(0.25, 0.25) > alphaAt(0.75, 0.75) + 0.03);
        QVERIFY2(std::abs(alphaAt(0.5, 1.5 / 64) - 0.30) < 0.06,
                 qPrintable(QString::number(alphaAt(0.5, 1.5 / 64))));

        const auto columns = [&page] {
            auto* grid = page->states()->findChild<QWidget*>(u"teamMemberPermissionGrid"_s);
            if (!grid) {
                return 0;
            }
            QSet<int> lefts;
            for (auto* card : grid->findChildren<ElegantCard*>(Qt::FindDirectChildrenOnly)) {
                lefts.insert(card->geometry().left());
            }
            return int(lefts.size());
        };
        QTRY_COMPARE(columns(), 3);
        width = 700;
        page->resize(700, 900);
        QTRY_COMPARE(columns(), 2);
        // The narrow window's own bar holds the action (the wide one hands it to the shell).
        QTRY_VERIFY(page->editAction());
        QWidget* edit = page->editAction();
        QVERIFY(edit);
        QVERIFY(!edit->findChildren<LineIconView*>().isEmpty());

        width = 1000;
        page->resize(1000, 900);
        QTRY_COMPARE(columns(), 3);
    }

    // The editor's save shows on the member page by a pull (closing the editor reloads
    // nothing): the wheel past the top, over the content or over the error panel, asks the
    // service again and shows what it gives now.
    void pullReloadsTheMember_data()
    {
        QTest::addColumn<bool>("firstFails");
        QTest::newRow("over the content") << false;
        QTest::newRow("over the error panel") << true;
    }
    void pullReloadsTheMember()
    {
        QFETCH(bool, firstFails);
        const auto member = [](const char* role) {
            return FakeService::Reply::json(
                {{"status", "success"}, {"data", {{"name", "Ann Kerr"}, {"role", role}}}});
        };
        m_fixture.fake().on(
            "GET", u"/teams/members/*"_s,
            QList<FakeService::Reply>{firstFails ? FakeService::Reply::json({{"status", "error"}})
                                                 : member("ADMIN"),
                                      member("VIEWER")});
        TeamMemberDetailPage::Environment environment;
        environment.controller =
            std::make_unique<TeamMemberDetailController>(TeamMemberDetailController::Inputs{
                .userId = u"u1"_s,
                .fetchDetails = [](QString id) { return TeamService::getTeamMemberDetails(id); },
                .access = kTeamPagesOwner});
        auto page = std::make_unique<TeamMemberDetailPage>(std::move(environment));
        page->resize(1000, 800);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        const PageStates::Phase first =
            firstFails ? PageStates::Phase::error : PageStates::Phase::content;
        QTRY_COMPARE(page->states()->phase(), first);
        const auto tags = [&page] {
            QStringList shown;
            for (const TeamTag* tag : page->states()->findChildren<TeamTag*>()) {
                shown.append(tag->text());
            }
            return shown;
        };
        QCOMPARE(tags().contains(u"Administrator"_s), !firstFails);
        WheelPull::pullDown(page->states());
        QTRY_COMPARE(m_fixture.fake().count("GET", u"/teams/members/u1"_s), 2);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QVERIFY2(tags().contains(u"Viewer"_s), qPrintable(tags().join(u" | "_s)));
        QVERIFY(!tags().contains(u"Administrator"_s));
    }

    // VIEWER defaults read "23 of 55 granted"; "Keep current" changes only the role.
    void roleChoice_data()
    {
        QTest::addColumn<bool>("apply");
        QTest::addColumn<QString>("granted");
        QTest::newRow("apply defaults") << true << u"23 of 55 granted"_s;
        QTest::newRow("keep current") << false << u"2 of 55 granted"_s;
    }
    void roleChoice()
    {
        QFETCH(bool, apply);
        QFETCH(QString, granted);
        m_fixture.fake().on(
            "GET", u"/teams/members/u1"_s,
            FakeService::Reply::json(
                {{"status", "success"},
                 {"data",
                  {{"name", "Ann Kerr"},
                   {"role", "ADMIN"},
                   {"permissions", {{"task_management", true}, {"task_view", true}}}}}}));
        TeamPagesEditor rig;
        rig.answer = apply;
        auto page = rig.make(u"u1"_s);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QCOMPARE(page->grantedText(), u"2 of 55 granted"_s);
        TestAwait::awaitTask(page->chooseRole(u"ADMIN"_s));
        QCOMPARE(rig.asked.size(), 0);
        TestAwait::awaitTask(page->chooseRole(u"VIEWER"_s));
        QCOMPARE(rig.asked.size(), 1);
        QCOMPARE(rig.asked.first().title, u"Apply role defaults?"_s);
        QCOMPARE(rig.asked.first().body,
                 u"Reset all permissions to match the Viewer defaults? Your existing tweaks for "
                 "this member will be replaced."_s);
        QCOMPARE(page->roleChipText(), u"VIEWER"_s);
        QCOMPARE(page->grantedText(), granted);
    }

    // "task_management" on turns "View tasks" on and disabled; off leaves it on and enabled.
    void impliedViewRow()
    {
        m_fixture.fake().on(
            "GET", u"/teams/members/u1"_s,
            FakeService::Reply::json({{"status", "success"}, {"data", TeamPagesJson::object()}}));
        TeamPagesEditor rig;
        auto page = rig.make(u"u1"_s);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        TeamPermissionRow* manage = page->row(u"task_management"_s);
        TeamPermissionRow* view = page->row(u"task_view"_s);
        QVERIFY(manage && view);
        QVERIFY(view->toggle()->isEnabled());
        Q_EMIT manage->toggle()->toggled(true);
        QVERIFY(page->row(u"task_view"_s)->value());
        QVERIFY(!page->row(u"task_view"_s)->toggle()->isEnabled());
        QCOMPARE(page->grantedText(), u"2 of 55 granted"_s);
        Q_EMIT page->row(u"task_management"_s)->toggle()->toggled(false);
        QVERIFY(page->row(u"task_view"_s)->value());
        QVERIFY(page->row(u"task_view"_s)->toggle()->isEnabled());
    }

    // A failed permissions PATCH still sends the profile PATCH, then "Failed to save changes";
    // both taken is "Member updated" and the page closes.
    void saveOutcome_data()
    {
        QTest::addColumn<int>("permissionsStatus");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("closed");
        QTest::newRow("saved") << 200 << u"Member updated"_s << 1;
        QTest::newRow("permissions failed") << 500 << u"Failed to save changes"_s << 0;
    }
    void saveOutcome()
    {
        QFETCH(int, permissionsStatus);
        QFETCH(QString, toast);
        QFETCH(int, closed);
        m_fixture.fake().on(
            "GET", u"/teams/members/u1"_s,
            FakeService::Reply::json({{"status", "success"}, {"data", {{"name", "Ann Kerr"}}}}));
        m_fixture.fake().on("PATCH", u"/teams/members/u1/permissions"_s,
                            permissionsStatus == 200
                                ? FakeService::Reply::json({{"status", "success"}})
                                : FakeService::Reply::empty(permissionsStatus));
        m_fixture.fake().on("PATCH", u"/teams/members/u1"_s,
                            FakeService::Reply::json({{"status", "success"}}));
        TeamPagesEditor rig;
        auto page = rig.make(u"u1"_s);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page.release(), QSize(1200, 900)));
        auto* editor = host->findChild<TeamMemberEditPage*>();
        QTRY_COMPARE(editor->states()->phase(), PageStates::Phase::content);
        editor->saveButton()->click();
        QTRY_COMPARE(shownToastTitles(), QStringList{toast});
        QCOMPARE(m_fixture.fake().count("PATCH", u"/teams/members/u1"_s), 1);
        QCOMPARE(rig.closed, closed);
        QVERIFY(editor->saveButton()->isEnabled());
    }

    // Without "team_management" in a team workspace, or on one's own record, the editor shows
    // why and sends nothing.
    void editorRefuses()
    {
        TeamPagesEditor rig;
        auto page =
            rig.make(u"u1"_s, {.teamMember = true, .mayManageTeam = false, .selfUserId = u"me"_s});
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::error);
        QVERIFY(!page->removeButton());
        QCOMPARE(m_fixture.fake().requests().size(), 0);
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestTeamPages);
#include "tst_team_pages.moc"
