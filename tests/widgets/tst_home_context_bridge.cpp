#include "support/test_registry.h"

#include "widgets/home/home_context_bridge.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using Fields = HomeContextBridge::Fields;

std::shared_ptr<const TeamMemberPermissions> permissionsWith(bool taskView)
{
    TeamMemberPermissions::Flags flags{};
    flags.taskView = taskView;
    return std::make_shared<const TeamMemberPermissions>(flags);
}

SessionTeamMembership membership(const QString& leaderId, const QString& name)
{
    return SessionTeamMembership(SessionTeamMembership::Fields{
        .leaderId = leaderId, .leaderName = name, .permissions = permissionsWith(true)});
}

Subject subject(const QString& id, const QString& name)
{
    return Subject(Subject::Fields{.id = id, .name = name});
}

// What the rows of updateShouldNotify change in the previous fields.
enum class Change {
    nothing,
    ownWorkspace,
    teamMemberships,
    leaderId,
    leaderNameOnly,
    membershipGone,
    permissionsEqualButDistinct,
    permissionsGone,
    subjectId,
    subjectNameOnly,
    subjectGone,
    membershipListOnly,
};

const std::shared_ptr<const TeamMemberPermissions> kShared = permissionsWith(true);

Fields baseFields()
{
    return Fields{
        .hasOwnWorkspace = false,
        .hasTeamMemberships = true,
        .activeMembership = membership(QStringLiteral("L1"), QStringLiteral("Leader One")),
        .teamMemberships = std::make_shared<const SessionContext::Memberships>(
            SessionContext::Memberships{membership(QStringLiteral("L1"), QStringLiteral("One"))}),
        .permissions = kShared,
        .currentSubject = subject(QStringLiteral("s-1"), QStringLiteral("Acme")),
    };
}

Fields changed(Change change)
{
    Fields fields = baseFields();
    switch (change) {
    case Change::nothing:
        break;
    case Change::ownWorkspace:
        fields.hasOwnWorkspace = true;
        break;
    case Change::teamMemberships:
        fields.hasTeamMemberships = false;
        break;
    case Change::leaderId:
        fields.activeMembership = membership(QStringLiteral("L2"), QStringLiteral("Leader One"));
        break;
    case Change::leaderNameOnly:
        fields.activeMembership = membership(QStringLiteral("L1"), QStringLiteral("Renamed"));
        break;
    case Change::membershipGone:
        fields.activeMembership.reset();
        break;
    case Change::permissionsEqualButDistinct:
        fields.permissions = permissionsWith(true);
        break;
    case Change::permissionsGone:
        fields.permissions.reset();
        break;
    case Change::subjectId:
        fields.currentSubject = subject(QStringLiteral("s-2"), QStringLiteral("Acme"));
        break;
    case Change::subjectNameOnly:
        fields.currentSubject = subject(QStringLiteral("s-1"), QStringLiteral("Renamed"));
        break;
    case Change::subjectGone:
        fields.currentSubject.reset();
        break;
    case Change::membershipListOnly:
        fields.teamMemberships.reset();
        break;
    }
    return fields;
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestHomeContextBridge final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hasPermission_data()
    {
        QTest::addColumn<bool>("ownWorkspace");
        QTest::addColumn<int>("permissions"); // -1 none, 0 task_view false, 1 task_view true
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("granted");

        QTest::newRow("own workspace without permissions grants any key")
            << true << -1 << "task_view" << true;
        QTest::newRow("own workspace grants even an unknown key")
            << true << -1 << "no_such_permission" << true;
        QTest::newRow("own workspace wins over a refusing set") << true << 0 << "task_view" << true;
        QTest::newRow("member without permissions is refused")
            << false << -1 << "task_view" << false;
        QTest::newRow("member with the flag set") << false << 1 << "task_view" << true;
        QTest::newRow("member with the flag false") << false << 0 << "task_view" << false;
        QTest::newRow("member asking with the camelCase key") << false << 1 << "taskView" << false;
    }

    void hasPermission()
    {
        QFETCH(bool, ownWorkspace);
        QFETCH(int, permissions);
        QFETCH(QString, key);
        QFETCH(bool, granted);
        Fields fields;
        fields.hasOwnWorkspace = ownWorkspace;
        if (permissions >= 0) {
            fields.permissions = permissionsWith(permissions == 1);
        }
        const HomeContextBridge bridge(fields);

        QCOMPARE(bridge.hasPermission(key), granted);
    }

    void updateShouldNotify_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("notifies");

        QTest::newRow("equal fields with the same permission object") << Change::nothing << false;
        QTest::newRow("own workspace flag") << Change::ownWorkspace << true;
        QTest::newRow("team memberships flag") << Change::teamMemberships << true;
        QTest::newRow("another active leader") << Change::leaderId << true;
        QTest::newRow("same leader id, other name") << Change::leaderNameOnly << false;
        QTest::newRow("active membership gone") << Change::membershipGone << true;
        QTest::newRow("equal but distinct permission object")
            << Change::permissionsEqualButDistinct << true;
        QTest::newRow("permissions gone") << Change::permissionsGone << true;
        QTest::newRow("another subject") << Change::subjectId << true;
        QTest::newRow("same subject id, other name") << Change::subjectNameOnly << false;
        QTest::newRow("subject gone") << Change::subjectGone << true;
        QTest::newRow("membership list is not compared") << Change::membershipListOnly << false;
    }

    void updateShouldNotify()
    {
        QFETCH(Change, change);
        QFETCH(bool, notifies);
        HomeContextBridge bridge(baseFields());
        QSignalSpy spy(&bridge, &HomeContextBridge::changed);

        QCOMPARE(changed(change).updateShouldNotify(baseFields()), notifies);
        bridge.setFields(changed(change));
        QCOMPARE(!spy.isEmpty(), notifies);
    }

    void absentMembershipsAndSubjectsCountAsEqual()
    {
        Fields previous;
        Fields next;
        QVERIFY(!next.updateShouldNotify(previous));
    }

    void ofFindsTheNearestBridgeAbove()
    {
        auto* innerBody = new QWidget;
        auto* label = new QLabel(QStringLiteral("row"), innerBody);
        auto* inner = new HomeContextBridge(Fields{.hasOwnWorkspace = false}, innerBody);
        auto* outerBody = new QWidget;
        new QVBoxLayout(outerBody);
        outerBody->layout()->addWidget(inner);
        HomeContextBridge outer(Fields{.hasOwnWorkspace = true}, outerBody);

        QCOMPARE(&HomeContextBridge::of(label), inner);
        QCOMPARE(HomeContextBridge::maybeOf(innerBody), inner);
        QCOMPARE(inner->body(), innerBody);
        // A bridge is not above itself.
        QCOMPARE(HomeContextBridge::maybeOf(inner), &outer);
        QCOMPARE(HomeContextBridge::maybeOf(outerBody), &outer);
        QVERIFY(!HomeContextBridge::maybeOf(&outer));
    }

    void ofWithoutABridgeIsAProgrammingError()
    {
        QWidget parent;
        auto* child = new QLabel(&parent);
        QVERIFY(!HomeContextBridge::maybeOf(child));
        QVERIFY(!HomeContextBridge::maybeOf(nullptr));
        try {
            (void)HomeContextBridge::of(child);
            QFAIL("of() answered without a bridge");
        } catch (const std::logic_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("HomeContextBridge.of() called with a context that does not "
                                    "contain a HomeContextBridge.\nMake sure to wrap your widget "
                                    "tree with HomeContextBridge."));
        }
    }
};

KELD_TEST(TestHomeContextBridge);
#include "tst_home_context_bridge.moc"
