#include "support/test_registry.h"

#include "state/team_switch_rules.h"

#include <QTest>

namespace {

SessionTeamMembership membership(const QString& id, const QString& name, const QString& email)
{
    return SessionTeamMembership(
        SessionTeamMembership::Fields{.leaderId = id, .leaderName = name, .leaderEmail = email});
}

const QList<SessionTeamMembership> kTeams{
    membership(QStringLiteral("L1"), QStringLiteral("Ana Ruiz"), QStringLiteral("ana@farm.io")),
    membership(QStringLiteral("L2"), QStringLiteral("Ben Ode"), QStringLiteral("ben@acme.org")),
    membership(QStringLiteral("L3"), QStringLiteral("Acme Eggs"), QStringLiteral("ops@eggs.io")),
};

QStringList idsOf(const QList<SessionTeamMembership>& teams)
{
    QStringList ids;
    for (const auto& team : teams) {
        ids.append(team.leaderId());
    }
    return ids;
}

SessionContext sessionWith(std::optional<QList<SessionTeamMembership>> memberships)
{
    SessionContext::Fields fields{.userId = QStringLiteral("u-1")};
    if (memberships) {
        fields.teamMemberships =
            std::make_shared<const SessionContext::Memberships>(std::move(*memberships));
    }
    return SessionContext(std::move(fields));
}

constexpr qint64 kTeamSwitchRulesHour = qint64(3600) * 1000 * 1000;
constexpr qint64 kDay = 24 * kTeamSwitchRulesHour;

} // namespace

class TestTeamSwitchRules final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filterTeams_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("empty query keeps all in order") << "" << QStringList{"L1", "L2", "L3"};
        QTest::newRow("blank query keeps all") << "   " << QStringList{"L1", "L2", "L3"};
        QTest::newRow("capitals with blanks match an e-mail only")
            << "  ACME " << QStringList{"L2", "L3"};
        QTest::newRow("name substring") << "ruiz" << QStringList{"L1"};
        QTest::newRow("e-mail domain") << ".io" << QStringList{"L1", "L3"};
        QTest::newRow("no match") << "zebra" << QStringList{};
    }
    void filterTeams()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, ids);
        QCOMPARE(idsOf(TeamSwitchRules::filterTeams(kTeams, search)), ids);
    }

    void supportDuration_data()
    {
        QTest::addColumn<qint64>("ago"); // micros before now
        QTest::addColumn<QString>("expected");
        QTest::newRow("366 days") << 366 * kDay << "for 1 year";
        QTest::newRow("two years") << 731 * kDay << "for 2 years";
        QTest::newRow("365 days is months") << 365 * kDay << "for 12 months";
        QTest::newRow("31 days") << 31 * kDay << "for 1 month";
        QTest::newRow("61 days") << 61 * kDay << "for 2 months";
        QTest::newRow("30 days") << 30 * kDay << "for 30 days";
        QTest::newRow("1 day, no plural") << kDay << "for 1 day";
        QTest::newRow("partial day does not count")
            << kDay + 23 * kTeamSwitchRulesHour << "for 1 day";
        QTest::newRow("5 hours") << 5 * kTeamSwitchRulesHour << "since today";
        QTest::newRow("future start") << -3 * kDay << "since today";
    }
    void supportDuration()
    {
        QFETCH(qint64, ago);
        QFETCH(QString, expected);
        const Timestamp now = Timestamp::fromMicrosSinceEpoch(1'750'000'000LL * 1000 * 1000, true);
        const QString createdAt =
            Timestamp::fromMicrosSinceEpoch(now.toMicrosSinceEpoch() - ago, true).toIso8601();
        QCOMPARE(TeamSwitchRules::supportDuration(createdAt, now), expected);
    }

    void supportDurationWithoutTime_data()
    {
        QTest::addColumn<std::optional<QString>>("createdAt");
        QTest::newRow("absent") << std::optional<QString>();
        QTest::newRow("not a time") << std::optional<QString>(QStringLiteral("last spring"));
        QTest::newRow("empty") << std::optional<QString>(QString());
    }
    void supportDurationWithoutTime()
    {
        QFETCH(std::optional<QString>, createdAt);
        QCOMPARE(TeamSwitchRules::supportDuration(createdAt, Timestamp::now()),
                 QStringLiteral("recently"));
    }

    void pillMemberships_data()
    {
        QTest::addColumn<int>("sessionKind"); // 0 none, 1 without a list, 2 empty list, 3 one
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("no session: the view model's list") << 0 << QStringList{"L1", "L2", "L3"};
        QTest::newRow("session without a list: the view model's")
            << 1 << QStringList{"L1", "L2", "L3"};
        QTest::newRow("session listing none wins") << 2 << QStringList{};
        QTest::newRow("session list wins") << 3 << QStringList{"L9"};
    }
    void pillMemberships()
    {
        QFETCH(int, sessionKind);
        QFETCH(QStringList, ids);
        std::optional<SessionContext> session;
        if (sessionKind == 1) {
            session = sessionWith(std::nullopt);
        } else if (sessionKind == 2) {
            session = sessionWith(QList<SessionTeamMembership>{});
        } else if (sessionKind == 3) {
            session = sessionWith(QList<SessionTeamMembership>{
                membership(QStringLiteral("L9"), QStringLiteral("Zoe"), QString())});
        }
        QCOMPARE(idsOf(TeamSwitchRules::pillMemberships(session, kTeams)), ids);
    }

    void initialOf_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("lower case") << "ana"
                                    << "A";
        QTest::newRow("leading blanks") << "  ben"
                                        << "B";
        QTest::newRow("empty falls back") << ""
                                          << "T";
        QTest::newRow("accented") << QStringLiteral("élodie") << QStringLiteral("É");
    }
    void initialOf()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(TeamSwitchRules::initialOf(name), initial);
    }
};

KELD_TEST(TestTeamSwitchRules);
#include "tst_team_switch_rules.moc"
