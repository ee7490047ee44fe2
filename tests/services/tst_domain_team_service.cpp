#include "support/test_clock.h"
#include "support/test_registry.h"

#include "services/domain_service_support.h"

#include "services/rest/office/team_service.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace DomainServiceTest;

namespace {

QString teamServicePageText(const PaginatedResponse<TeamMember>& page)
{
    const PaginationMeta& meta = page.pagination();
    return QString::number(page.items().size()) + QLatin1Char(' ') + QString::number(meta.page()) +
           QLatin1Char('/') + QString::number(meta.limit()) + QLatin1Char(' ') +
           QString::number(meta.total()) + QLatin1Char(' ') + QString::number(meta.totalPages());
}

} // namespace

// The team client: member lists, the cached users, and the answers of the changes.
class TestDomainTeamService final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void memberPages_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        // Items, page/limit, total, total pages.
        QTest::addColumn<QString>("page");
        const Json member = {{"userId", "u1"}, {"name", "Lena"}};
        QTest::newRow("list of three")
            << 200
            << bodyOf({{"status", "success"}, {"data", Json::array({member, member, member})}})
            << "3 2/20 3 1";
        QTest::newRow("object without items")
            << 200 << bodyOf({{"status", "success"}, {"data", Json::object()}}) << "0 2/20 0 1";
        QTest::newRow("not a success")
            << 200 << bodyOf({{"status", "error"}, {"data", Json::array({member})}})
            << "0 2/20 0 0";
        QTest::newRow("entry not an object")
            << 200 << bodyOf({{"status", "success"}, {"data", Json::array({member, 4})}})
            << "0 2/20 0 0";
        QTest::newRow("500") << 500 << QByteArray("{}") << "0 2/20 0 0";
    }

    void memberPages()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, page);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/teams/members"),
                             Reply::bytes(reply, status, "application/json"));
        const PaginatedResponse<TeamMember> got =
            TestAwait::awaitTask(TeamService::getTeamMembers({2, 20}));
        QCOMPARE(teamServicePageText(got), page);
        const auto requests = fixture.host.fake.requestsTo("GET", QStringLiteral("/teams/members"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().query.toString(), QStringLiteral("page=2&limit=20"));
    }

    void membersAsUsers_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("users");
        QTest::newRow("list")
            << bodyOf({{"status", "success"},
                       {"data", Json::array({{{"userId", "u1"}, {"email", "a@b.c"}}, 3})}})
            << "u1:a@b.c";
        QTest::newRow("items") << bodyOf({{"status", "success"},
                                          {"data", {{"items", Json::array({{{"name", "N"}}})}}}})
                               << ":";
        QTest::newRow("not a success") << bodyOf({{"status", "fail"}}) << "";
        QTest::newRow("number id")
            << bodyOf({{"status", "success"}, {"data", Json::array({{{"userId", 5}}})}}) << "none";
    }

    void membersAsUsers()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, users);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/teams/members"),
                             Reply::bytes(reply, 200, "application/json"));
        const auto got = TestAwait::awaitTask(TeamService::getTeamMembersAsUsers());
        QStringList texts;
        if (got) {
            for (const User& user : *got) {
                texts.append(user.id() + QLatin1Char(':') + user.email());
            }
        }
        QCOMPARE(got ? texts.join(QLatin1Char(',')) : QStringLiteral("none"), users);
    }

    // A member list cached less than 300 s ago is returned without waiting for the service.
    void cachedUsersAnswerAtOnce()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        TestClock clock;
        fixture.host.fake.on(
            "GET", QStringLiteral("/teams/members"),
            Reply::json({{"status", "success"}, {"data", Json::array({{{"userId", "u1"}}})}}));
        QCOMPARE(TestAwait::awaitTask(TeamService::getTeamMembersAsUsers())->size(), 1);
        fixture.host.fake.on("GET", QStringLiteral("/teams/members"), Reply::hanging());
        clock.advance(std::chrono::seconds(200));
        const auto cached =
            TestAwait::awaitTask(TeamService::getTeamMembersAsUsers(), std::chrono::seconds(5));
        QVERIFY(cached);
        QCOMPARE(cached->first().id(), QStringLiteral("u1"));
    }

    void changes_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("body");
        const QByteArray success = bodyOf({{"status", "success"}});
        QTest::newRow("profile without introduction")
            << "profile" << QByteArray("PATCH") << "/teams/members/u%2F1" << 200 << success << true
            << QByteArray(R"({"role":null})");
        QTest::newRow("profile with introduction")
            << "profile intro" << QByteArray("PATCH") << "/teams/members/u%2F1" << 200 << success
            << true << QByteArray(R"({"role":"Editor","introduction":"Hi"})");
        QTest::newRow("profile not a success")
            << "profile" << QByteArray("PATCH") << "/teams/members/u%2F1" << 200
            << bodyOf({{"status", "ok"}}) << false << QByteArray(R"({"role":null})");
        QTest::newRow("permissions")
            << "permissions" << QByteArray("PATCH") << "/teams/members/u%2F1/permissions" << 200
            << success << true << QByteArray(R"({"permissions":{"a":true,"b":false}})");
        QTest::newRow("remove") << "remove" << QByteArray("DELETE") << "/teams/members/u%2F1" << 200
                                << success << true << QByteArray();
        QTest::newRow("remove 204") << "remove" << QByteArray("DELETE") << "/teams/members/u%2F1"
                                    << 204 << QByteArray() << true << QByteArray();
        QTest::newRow("remove 500") << "remove" << QByteArray("DELETE") << "/teams/members/u%2F1"
                                    << 500 << QByteArray("{}") << false << QByteArray();
    }

    void changes()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QFETCH(QByteArray, body);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on(method, path,
                             reply.isEmpty() ? Reply::empty(status)
                                             : Reply::bytes(reply, status, "application/json"));
        const QString id = QStringLiteral("u/1");
        bool got = false;
        if (operation == QLatin1String("profile")) {
            got = TestAwait::awaitTask(
                TeamService::updateMemberProfile(id, std::nullopt, std::nullopt));
        } else if (operation == QLatin1String("profile intro")) {
            got = TestAwait::awaitTask(TeamService::updateMemberProfile(id, QStringLiteral("Hi"),
                                                                        QStringLiteral("Editor")));
        } else if (operation == QLatin1String("permissions")) {
            QMap<QString, bool> flags;
            flags.insert(QStringLiteral("a"), true);
            flags.insert(QStringLiteral("b"), false);
            got = TestAwait::awaitTask(TeamService::updateMemberPermissions(id, flags));
        } else {
            got = TestAwait::awaitTask(TeamService::removeTeamMember(id));
        }
        QCOMPARE(got, ok);
        QCOMPARE(onlyBody(fixture.host.fake, method, path), body);
    }
};

KELD_TEST(TestDomainTeamService);
#include "tst_domain_team_service.moc"
