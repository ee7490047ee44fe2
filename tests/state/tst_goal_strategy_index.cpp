#include "support/test_registry.h"

#include "state/goals/goal_strategy_index.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

Strategy strategyServing(const char* id, QStringList goalIds)
{
    Json goals = Json::array();
    for (const QString& goal : goalIds) {
        goals.push_back(goal.toStdString());
    }
    return Strategy::fromJson(Json{{"id", id}, {"goalIds", goals}});
}

QStringList idsOf(const QList<Strategy>& strategies)
{
    QStringList ids;
    for (const Strategy& strategy : strategies) {
        ids.append(strategy.id());
    }
    return ids;
}

} // namespace

// How the goals list places strategies beside their goals and names the other goals they serve.
class TestGoalStrategyIndex final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void alsoServes_data()
    {
        QTest::addColumn<QStringList>("goalIds");
        QTest::addColumn<QString>("label");
        // Shown on A's card; B is "Grow", C has no name, D is not loaded.
        QTest::newRow("only the named others")
            << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s} << u"Grow"_s;
        QTest::newRow("three named others")
            << QStringList{u"A"_s, u"B"_s, u"E"_s, u"F"_s} << u"Grow, Reach +1 more"_s;
        QTest::newRow("two named others")
            << QStringList{u"B"_s, u"A"_s, u"E"_s} << u"Grow, Reach"_s;
        QTest::newRow("nobody else") << QStringList{u"A"_s} << QString();
        QTest::newRow("others without names") << QStringList{u"A"_s, u"C"_s, u"D"_s} << QString();
    }
    void alsoServes()
    {
        QFETCH(QStringList, goalIds);
        QFETCH(QString, label);
        const QHash<QString, QString> names =
            GoalStrategyIndex::namesById({Goal::fromJson(Json{{"id", "A"}, {"name", "Win"}}),
                                          Goal::fromJson(Json{{"id", "B"}, {"name", "Grow"}}),
                                          Goal::fromJson(Json{{"id", "C"}, {"name", ""}}),
                                          Goal::fromJson(Json{{"id", "E"}, {"name", "Reach"}}),
                                          Goal::fromJson(Json{{"id", "F"}, {"name", "Keep"}})});
        QCOMPARE(GoalStrategyIndex::alsoServes(strategyServing("s", goalIds), u"A"_s, names)
                     .value_or(QString()),
                 label);
    }

    // Running strategies stand active first, then paused; a strategy of two goals is under
    // both; proposals stay apart; empty goal ids are skipped.
    void strategiesFanOutToTheirGoals()
    {
        const GoalStrategyIndex::ByGoal byGoal = GoalStrategyIndex::index(
            {strategyServing("a1", {u"g1"_s, u"g2"_s}), strategyServing("a2", {u"g1"_s})},
            {strategyServing("p1", {u"g1"_s, u""_s})}, {strategyServing("d1", {u"g2"_s})});
        QCOMPARE(idsOf(byGoal.running.value(u"g1"_s)), (QStringList{u"a1"_s, u"a2"_s, u"p1"_s}));
        QCOMPARE(idsOf(byGoal.running.value(u"g2"_s)), QStringList{u"a1"_s});
        QCOMPARE(idsOf(byGoal.proposals.value(u"g2"_s)), QStringList{u"d1"_s});
        QVERIFY(!byGoal.running.contains(QString()));
        QVERIFY(!byGoal.proposals.contains(u"g1"_s));
    }

    void summaryInFirstSeenOrder()
    {
        const QList<Goal> goals{Goal::fromJson(Json{{"id", "1"}, {"status", "active"}}),
                                Goal::fromJson(Json{{"id", "2"}, {"status", "off-pace"}}),
                                Goal::fromJson(Json{{"id", "3"}, {"status", "active"}})};
        QCOMPARE(GoalStrategyIndex::summary(goals), u"2 Active, 1 Off pace"_s);
    }
};

KELD_TEST(TestGoalStrategyIndex);
#include "tst_goal_strategy_index.moc"
