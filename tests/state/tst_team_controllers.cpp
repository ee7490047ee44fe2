#include "support/await_task.h"
#include "support/test_registry.h"

#include "controller_close_check.h"
#include "services/tst_dio_client_support.h"

#include "services/rest/office/team_service.h"
#include "state/office/team_list_controller.h"
#include "state/office/team_member_controllers.h"
#include "state/office/team_member_rules.h"
#include "state/office/team_permission_catalogue.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using TeamJson = nlohmann::ordered_json;
namespace Catalogue = TeamPermissionCatalogue;

FakeService::Reply teamPage(int page, int count, bool hasNext, const char* role = "MEMBER")
{
    TeamJson items = TeamJson::array();
    for (int i = 0; i < count; ++i) {
        const std::string id = "u" + std::to_string(page) + "-" + std::to_string(i);
        items.push_back({{"id", id}, {"userId", id}, {"name", id}, {"role", role}});
    }
    return FakeService::Reply::json(
        {{"status", "success"},
         {"data",
          {{"items", items},
           {"pagination", {{"page", page}, {"limit", 20}, {"total", 60}, {"hasNext", hasNext}}}}}});
}

FakeService::Reply memberReply(const TeamJson& data)
{
    return FakeService::Reply::json({{"status", "success"}, {"data", data}});
}

std::unique_ptr<TeamListController> makeList()
{
    return std::make_unique<TeamListController>(TeamListController::Inputs{
        .fetchPage = [](PaginationParams page) { return TeamService::readTeamMembers(page); }});
}

const TeamMemberAccess kOwner{.teamMember = false, .mayManageTeam = false, .selfUserId = u"me"_s};

std::unique_ptr<TeamMemberEditController> makeEditor(const QString& userId,
                                                     TeamMemberAccess access = kOwner)
{
    TeamMemberEditController::Inputs inputs;
    inputs.userId = userId;
    inputs.fetchDetails = [](QString id) { return TeamService::getTeamMemberDetails(id); };
    inputs.updatePermissions = [](QString id, Catalogue::Flags flags) {
        return TeamService::updateMemberPermissions(id, flags);
    };
    inputs.updateProfile = [](QString id, std::optional<QString> introduction,
                              std::optional<QString> role) {
        return TeamService::updateMemberProfile(id, introduction, role);
    };
    inputs.remove = [](QString id) { return TeamService::removeTeamMember(id); };
    inputs.access = std::move(access);
    return std::make_unique<TeamMemberEditController>(std::move(inputs));
}

} // namespace

class TestTeamControllers final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    // The presets and the catalogue agree with the editor's counts.
    void presetsCount_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("granted");
        QTest::newRow("admin grants all") << u"ADMIN"_s << 55;
        QTest::newRow("member") << u"MEMBER"_s << 32;
        QTest::newRow("viewer") << u"VIEWER"_s << 23;
    }
    void presetsCount()
    {
        QFETCH(QString, role);
        QFETCH(int, granted);
        QCOMPARE(Catalogue::editableKeys().size(), 55);
        int rows = 0;
        for (const Catalogue::Group& group : Catalogue::groups()) {
            rows += int(group.rows.size());
        }
        QCOMPARE(rows, 55);
        QCOMPARE(Catalogue::groups().size(), 9);
        const auto preset = Catalogue::preset(role);
        QVERIFY(preset);
        QCOMPARE(Catalogue::grantedCount(*preset), granted);
        QCOMPARE(Catalogue::grantedText(*preset), QString::number(granted) + u" of 55 granted"_s);
        QVERIFY(!Catalogue::preset(u"admin"_s));
    }

    // Granting a manage key grants its view; revoking it leaves the view; revoking the view
    // revokes its manager; keys of no pair touch nothing else.
    void implications_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("otherAfter");
        QTest::newRow("manage on turns its view on")
            << u"task_management"_s << true << u"task_view"_s << true;
        QTest::newRow("view off turns its manager off")
            << u"task_view"_s << false << u"task_management"_s << false;
        QTest::newRow("accounts management is no pair")
            << u"social_media_accounts_management"_s << true << u"social_media_view"_s << false;
        QTest::newRow("leader support pledge implies the view")
            << u"leader_support_manage"_s << true << u"leader_support_view"_s << true;
    }
    void implications()
    {
        QFETCH(QString, key);
        QFETCH(bool, on);
        QFETCH(QString, other);
        QFETCH(bool, otherAfter);
        Catalogue::Flags flags = Catalogue::fromRecord(nullptr);
        if (!on) {
            flags = Catalogue::toggled(flags, u"task_management"_s, true);
        }
        flags = Catalogue::toggled(flags, key, on);
        QCOMPARE(flags.value(key), on);
        QCOMPARE(flags.value(other), otherAfter);
        QCOMPARE(flags.size(), 55);

        Catalogue::Flags managed =
            Catalogue::toggled(Catalogue::fromRecord(nullptr), u"task_management"_s, true);
        QVERIFY(Catalogue::isImplied(managed, u"task_view"_s));
        managed = Catalogue::toggled(managed, u"task_management"_s, false);
        QVERIFY(managed.value(u"task_view"_s));
        QVERIFY(!Catalogue::isImplied(managed, u"task_view"_s));
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("two words") << u"ann kerr"_s << u"AK"_s;
        QTest::newRow("three words take two") << u"Ann  Marie Kerr"_s << u"AM"_s;
        QTest::newRow("one word") << u"ravi"_s << u"R"_s;
        QTest::newRow("only spaces") << u"   "_s << u"?"_s;
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(Catalogue::initialsFor(name), initials);
    }

    // The detail page's categories: exact booleans only, in the order met, "Other" for keys
    // outside the table; a permissions value of only nulls shows no section.
    void detailCategories()
    {
        const JsonObject details(TeamJson{{"permissions",
                                           {{"task_view", true},
                                            {"ads_view", false},
                                            {"team_view", "yes"},
                                            {"task_management", false},
                                            {"content_approval", true}}}});
        const auto categories = TeamMemberRules::detailCategories(details);
        QVERIFY(categories);
        QCOMPARE(categories->size(), 3);
        QCOMPARE(categories->at(0).name, u"Tasks"_s);
        QCOMPARE(categories->at(0).permissions.size(), 2);
        QCOMPARE(categories->at(1).name, u"Other"_s);
        QCOMPARE(categories->at(2).name, u"Content"_s);
        QVERIFY(!TeamMemberRules::detailCategories(
            JsonObject(TeamJson{{"permissions", {{"task_view", nullptr}}}})));
        QVERIFY(!TeamMemberRules::detailCategories(JsonObject(TeamJson{{"name", "x"}})));
        const TeamMemberRules::TaskSummary summary = TeamMemberRules::taskSummary(
            JsonObject(TeamJson{{"tasksByStatus", {{"total", 4}, {"pending", 1}}}}));
        QCOMPARE(summary.total, u"4"_s);
        QCOMPARE(summary.completed, u"0"_s);
        const JsonObject envelope = TeamMemberRules::serialize(
            u"u1"_s, JsonObject(TeamJson{{"role", "ADMIN"}, {"name", "Ann"}, {"email", nullptr}}));
        QCOMPARE(QString::fromStdString(envelope.json().dump()),
                 u"{\"id\":\"u1\",\"name\":\"Ann\",\"role\":\"ADMIN\"}"_s);
    }

    // Editing needs "team_management" in a team workspace and never applies to one's own
    // record; outside a team workspace the owner may change anyone else.
    void mayChange_data()
    {
        QTest::addColumn<bool>("teamMember");
        QTest::addColumn<bool>("manages");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("owner on another") << false << false << u"u1"_s << true;
        QTest::newRow("owner on own record") << false << false << u"me"_s << false;
        QTest::newRow("member without the permission") << true << false << u"u1"_s << false;
        QTest::newRow("member with the permission") << true << true << u"u1"_s << true;
        QTest::newRow("manager on own record") << true << true << u"me"_s << false;
    }
    void mayChange()
    {
        QFETCH(bool, teamMember);
        QFETCH(bool, manages);
        QFETCH(QString, userId);
        QFETCH(bool, allowed);
        const TeamMemberAccess access{teamMember, manages, u"me"_s};
        QCOMPARE(access.mayChange(userId), allowed);
        QCOMPARE(access.refusal(userId).isEmpty(), allowed);
        // A refused editor sends nothing.
        if (!allowed) {
            auto editor = makeEditor(userId, access);
            TestAwait::awaitTask(editor->load());
            QCOMPARE(editor->phase(), TeamMemberEditController::Phase::error);
            QCOMPARE(editor->errorText(), access.refusal(userId));
            QCOMPARE(m_fixture.fake().requests().size(), 0);
        }
    }

    // A failed first page is an error with retry, never an empty team.
    void listPhases_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("error");
        QTest::newRow("a page of members") << 200 << int(TeamListController::Phase::content) << "";
        QTest::newRow("a 500 is the error, not an empty team")
            << 500 << int(TeamListController::Phase::error) << "Failed to load team members";
        QTest::newRow("no success envelope is the error")
            << 299 << int(TeamListController::Phase::error) << "Failed to load team members";
        QTest::newRow("no members") << 0 << int(TeamListController::Phase::empty) << "";
    }
    void listPhases()
    {
        QFETCH(int, status);
        QFETCH(int, phase);
        QFETCH(QString, error);
        if (status == 200) {
            m_fixture.fake().on("GET", u"/teams/members"_s, teamPage(1, 3, false));
        } else if (status == 299) {
            m_fixture.fake().on("GET", u"/teams/members"_s,
                                FakeService::Reply::json({{"status", "error"}}));
        } else if (status == 0) {
            m_fixture.fake().on("GET", u"/teams/members"_s, teamPage(1, 0, false));
        } else {
            m_fixture.fake().on("GET", u"/teams/members"_s, FakeService::Reply::empty(status));
        }
        auto list = makeList();
        TestAwait::awaitTask(list->load());
        QCOMPARE(int(list->phase()), phase);
        QCOMPARE(list->errorText(), error);
        const auto sent = m_fixture.fake().requestsTo("GET", u"/teams/members"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query.queryItemValue(u"page"_s), u"1"_s);
        QCOMPARE(sent.first().query.queryItemValue(u"limit"_s), u"20"_s);
    }

    // Two quick asks for more send one request for page 2; a failed further page keeps the
    // page number so the next ask tries page 2 again; without a next page nothing is asked.
    void paging()
    {
        auto secondPages = std::make_shared<int>(0);
        m_fixture.fake().on("GET", u"/teams/members"_s,
                            [secondPages](const FakeService::RecordedRequest& r) {
                                const int page = r.query.queryItemValue(u"page"_s).toInt();
                                if (page == 2) {
                                    if (++*secondPages == 1) {
                                        return FakeService::Reply::empty(500);
                                    }
                                    return teamPage(2, 20, false, "VIEWER");
                                }
                                return teamPage(1, 20, true, "ADMIN");
                            });
        auto list = makeList();
        TestAwait::awaitTask(list->load());
        QCOMPARE(list->members().size(), 20);
        auto first = list->loadMore();
        auto second = list->loadMore();
        QVERIFY(list->isLoadingMore());
        TestAwait::awaitTask(std::move(first));
        TestAwait::awaitTask(std::move(second));
        QCOMPARE(m_fixture.fake().count("GET", u"/teams/members"_s), 2);
        QCOMPARE(list->page(), 1);
        QCOMPARE(list->members().size(), 20);
        QCOMPARE(list->phase(), TeamListController::Phase::content);

        TestAwait::awaitTask(list->loadMore());
        QCOMPARE(list->page(), 2);
        QCOMPARE(list->members().size(), 40);
        QVERIFY(!list->hasMore());
        const TeamListController::RoleCounts counts = list->roleCounts();
        QCOMPARE(counts.admins, 20);
        QCOMPARE(counts.viewers, 20);
        TestAwait::awaitTask(list->loadMore());
        QCOMPARE(m_fixture.fake().count("GET", u"/teams/members"_s), 3);
    }

    // Role values count only in their exact case.
    void roleCountsAreExact()
    {
        m_fixture.fake().on(
            "GET", u"/teams/members"_s,
            FakeService::Reply::json({{"status", "success"},
                                      {"data",
                                       {{"items",
                                         {{{"userId", "a"}, {"role", "admin"}},
                                          {{"userId", "b"}, {"role", "ADMIN"}},
                                          {{"userId", "c"}, {"role", "MEMBER"}}}},
                                        {"pagination", {{"page", 1}, {"hasNext", false}}}}}}));
        auto list = makeList();
        TestAwait::awaitTask(list->load());
        const TeamListController::RoleCounts counts = list->roleCounts();
        QCOMPARE(counts.total, 3);
        QCOMPARE(counts.admins, 1);
        QCOMPARE(counts.members, 1);
        QCOMPARE(counts.viewers, 0);
    }

    void listClosedMidRequest()
    {
        ControllerCloseCheck::closesMidRequest<TeamListController>(
            m_fixture.fake(), "GET", u"/teams/members"_s, makeList(),
            [](TeamListController& list) { list.start(); });
    }

    // The editor fills exactly the catalogue's keys from exact true values; a record without a
    // role opens as "MEMBER"; permissions of another type than an object fail the load.
    void editorLoad_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("granted");
        const int content = int(TeamMemberEditController::Phase::content);
        const int error = int(TeamMemberEditController::Phase::error);
        QTest::newRow("exact trues only")
            << u"{\"name\":\"Ann\",\"permissions\":{\"task_view\":true,\"team_view\":\"true\","
               "\"ads_view_x\":true}}"_s
            << content << "" << u"MEMBER"_s << 1;
        QTest::newRow("role kept")
            << u"{\"role\":\"VIEWER\"}"_s << content << "" << u"VIEWER"_s << 0;
        QTest::newRow("permissions a list")
            << u"{\"permissions\":[]}"_s << error << "Failed to load details" << u"MEMBER"_s << 0;
        QTest::newRow("no record") << u""_s << error << "Member not found" << u"MEMBER"_s << 0;
    }
    void editorLoad()
    {
        QFETCH(QString, record);
        QFETCH(int, phase);
        QFETCH(QString, error);
        QFETCH(QString, role);
        QFETCH(int, granted);
        m_fixture.fake().on("GET", u"/teams/members/u1"_s,
                            record.isEmpty() ? FakeService::Reply::empty(404)
                                             : memberReply(TeamJson::parse(record.toStdString())));
        auto editor = makeEditor(u"u1"_s);
        TestAwait::awaitTask(editor->load());
        QCOMPARE(int(editor->phase()), phase);
        QCOMPARE(editor->errorText(), error);
        QCOMPARE(editor->role(), role);
        QCOMPARE(Catalogue::grantedCount(editor->flags()), granted);
        if (phase == int(TeamMemberEditController::Phase::content)) {
            QCOMPARE(editor->flags().size(), 55);
        }
    }

    // "Keep current" changes only the role; "Apply defaults" replaces every flag; the save
    // sends all 55 flags and then the profile even when the flags failed, and an empty
    // introduction is left out.
    void editorSave_data()
    {
        QTest::addColumn<int>("permissionsStatus");
        QTest::addColumn<bool>("applyDefaults");
        QTest::addColumn<int>("kind");
        QTest::newRow("both taken, keep current")
            << 200 << false << int(TeamMemberEditController::SaveOutcome::Kind::saved);
        QTest::newRow("defaults applied")
            << 200 << true << int(TeamMemberEditController::SaveOutcome::Kind::saved);
        QTest::newRow("failed permissions still send the profile")
            << 500 << false << int(TeamMemberEditController::SaveOutcome::Kind::failed);
    }
    void editorSave()
    {
        QFETCH(int, permissionsStatus);
        QFETCH(bool, applyDefaults);
        QFETCH(int, kind);
        m_fixture.fake().on(
            "GET", u"/teams/members/u1"_s,
            memberReply({{"name", "Ann"},
                         {"role", "ADMIN"},
                         {"introduction", "Runs the field team"},
                         {"permissions", {{"task_management", true}, {"task_view", true}}}}));
        m_fixture.fake().on("PATCH", u"/teams/members/u1/permissions"_s,
                            permissionsStatus == 200
                                ? FakeService::Reply::json({{"status", "success"}})
                                : FakeService::Reply::empty(permissionsStatus));
        m_fixture.fake().on("PATCH", u"/teams/members/u1"_s,
                            FakeService::Reply::json({{"status", "success"}}));
        auto editor = makeEditor(u"u1"_s);
        TestAwait::awaitTask(editor->load());
        const Catalogue::Flags before = editor->flags();
        editor->chooseRole(u"VIEWER"_s, applyDefaults);
        QCOMPARE(editor->role(), u"VIEWER"_s);
        QCOMPARE(editor->flags() == before, !applyDefaults);
        if (applyDefaults) {
            QCOMPARE(Catalogue::grantedText(editor->flags()), u"23 of 55 granted"_s);
        }
        editor->setIntroduction(QString());

        auto saving = editor->save();
        QVERIFY(editor->isSaving());
        // Nothing changes while the save runs, and a second save sends nothing.
        editor->setPermission(u"ai_chat"_s, true);
        QVERIFY(!editor->flags().value(u"ai_chat"_s));
        const auto again = TestAwait::awaitTask(editor->save());
        QCOMPARE(again.kind, TeamMemberEditController::SaveOutcome::Kind::ignored);
        const auto outcome = TestAwait::awaitTask(std::move(saving));
        QCOMPARE(int(outcome.kind), kind);

        const auto flagsSent =
            m_fixture.fake().requestsTo("PATCH", u"/teams/members/u1/permissions"_s);
        QCOMPARE(flagsSent.size(), 1);
        const TeamJson sentFlags = flagsSent.first().json().at("permissions");
        QCOMPARE(int(sentFlags.size()), 55);
        QCOMPARE(sentFlags.at("task_management").get<bool>(), !applyDefaults);
        const auto profileSent = m_fixture.fake().requestsTo("PATCH", u"/teams/members/u1"_s);
        QCOMPARE(profileSent.size(), 1);
        QCOMPARE(QString::fromStdString(profileSent.first().json().dump()),
                 u"{\"role\":\"VIEWER\"}"_s);
    }

    void editorRemove()
    {
        m_fixture.fake().on("GET", u"/teams/members/u1"_s, memberReply({{"role", "MEMBER"}}));
        m_fixture.fake().on("DELETE", u"/teams/members/u1"_s,
                            QList<FakeService::Reply>{FakeService::Reply::empty(500),
                                                      FakeService::Reply::empty(204)});
        auto editor = makeEditor(u"u1"_s);
        TestAwait::awaitTask(editor->load());
        QCOMPARE(editor->nameForTexts(), u"this member"_s);
        QCOMPARE(TestAwait::awaitTask(editor->remove()), std::optional<bool>(false));
        QCOMPARE(TestAwait::awaitTask(editor->remove()), std::optional<bool>(true));
    }

    void editorClosedMidRequest()
    {
        ControllerCloseCheck::closesMidRequest<TeamMemberEditController>(
            m_fixture.fake(), "GET", u"/teams/members/u1"_s, makeEditor(u"u1"_s),
            [](TeamMemberEditController& editor) { editor.start(); });
    }

    // No record is "Member not found"; "Edit" only with details and the right to change.
    void detailLoad_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("manages");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("canEdit");
        QTest::newRow("loaded, manager") << 200 << true << "" << true;
        QTest::newRow("loaded, no permission") << 200 << false << "" << false;
        QTest::newRow("not found") << 404 << true << "Member not found" << false;
    }
    void detailLoad()
    {
        QFETCH(int, status);
        QFETCH(bool, manages);
        QFETCH(QString, error);
        QFETCH(bool, canEdit);
        m_fixture.fake().on("GET", u"/teams/members/u1"_s,
                            status == 200 ? memberReply({{"name", "Ann"}})
                                          : FakeService::Reply::empty(status));
        auto detail =
            std::make_unique<TeamMemberDetailController>(TeamMemberDetailController::Inputs{
                .userId = u"u1"_s,
                .fetchDetails = [](QString id) { return TeamService::getTeamMemberDetails(id); },
                .access = {.teamMember = true, .mayManageTeam = manages, .selfUserId = u"me"_s}});
        QVERIFY(!detail->canEdit());
        TestAwait::awaitTask(detail->load());
        QCOMPARE(detail->errorText(), error);
        QCOMPARE(detail->canEdit(), canEdit);
        QCOMPARE(detail->serialize().has_value(), status == 200);
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestTeamControllers);
#include "tst_team_controllers.moc"
