#include "support/test_registry.h"

#include "state/active_screen_context.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using BuilderPtr = ActiveScreenContext::BuilderPtr;

BuilderPtr builderFor(const char* source)
{
    return std::make_shared<const ActiveScreenContext::Builder>([source] {
        return std::optional<ScreenSnapshot>(
            ScreenSnapshot({.source = QString::fromLatin1(source)}));
    });
}

QString sourceFor(const ActiveScreenContext& context, const char* path)
{
    const auto snapshot = context.snapshotForRoute(QString::fromLatin1(path));
    return snapshot ? snapshot->source() : QStringLiteral("nothing");
}

// Returns once every zero-time timer started before the call has fired.
void letZeroTimersFire()
{
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    QTRY_VERIFY_WITH_TIMEOUT(fired, 1000);
}

} // namespace

class TestActiveScreenContext final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void snapshotForRoute_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("source");
        QTest::newRow("stored route differs from the path") << "/goals"
                                                            << "/tasks"
                                                            << "nothing";
        QTest::newRow("stored route equals the path") << "/goals"
                                                      << "/goals"
                                                      << "goals";
        QTest::newRow("no stored route answers any path") << ""
                                                          << "/tasks"
                                                          << "goals";
    }

    void snapshotForRoute()
    {
        QFETCH(QString, route);
        QFETCH(QString, path);
        QFETCH(QString, source);
        ActiveScreenContext context;
        QCOMPARE(sourceFor(context, "/goals"), QStringLiteral("nothing"));
        context.setBuilder(builderFor("goals"),
                           route.isEmpty() ? std::nullopt : std::optional<QString>(route));
        QCOMPARE(sourceFor(context, path.toLatin1().constData()), source);
    }

    void clearingForgetsTheRoute()
    {
        ActiveScreenContext context;
        context.setBuilder(builderFor("goals"), QStringLiteral("/goals"));
        context.setBuilder(nullptr, QStringLiteral("/goals"));
        QVERIFY(!context.route());
        QCOMPARE(sourceFor(context, "/goals"), QStringLiteral("nothing"));
    }

    void sameBuilderAndRouteNotifiesOnce()
    {
        ActiveScreenContext context;
        QSignalSpy changed(&context, &ActiveScreenContext::changed);
        const BuilderPtr builder = builderFor("goals");
        context.setBuilder(builder, QStringLiteral("/goals"));
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 1000);
        context.setBuilder(builder, QStringLiteral("/goals"));
        letZeroTimersFire();
        QCOMPARE(changed.size(), 1);
        // The same builder under a new route is a change.
        context.setBuilder(builder, QStringLiteral("/goals/g1"));
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 2, 1000);
    }

    void changesWithinOneTurnNotifyOnceAfterIt()
    {
        ActiveScreenContext context;
        QSignalSpy changed(&context, &ActiveScreenContext::changed);
        context.setBuilder(builderFor("a"), QStringLiteral("/a"));
        context.setBuilder(builderFor("b"), QStringLiteral("/b"));
        context.setBuilder(nullptr);
        context.setBuilder(builderFor("c"));
        QCOMPARE(changed.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 1000);
        letZeroTimersFire();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(sourceFor(context, "/anything"), QStringLiteral("c"));
    }

    void disposedHolderDropsThePendingNotification()
    {
        ActiveScreenContext context;
        QSignalSpy changed(&context, &ActiveScreenContext::changed);
        context.setBuilder(builderFor("a"), QStringLiteral("/a"));
        context.dispose();
        context.setBuilder(builderFor("b"));
        letZeroTimersFire();
        QCOMPARE(changed.size(), 0);
    }

    void closingPageKeepsTheBuilderOfItsSuccessor()
    {
        ActiveScreenContext context;
        const BuilderPtr goals = builderFor("goals");
        const BuilderPtr tasks = builderFor("tasks");
        context.setBuilder(goals, QStringLiteral("/goals"));
        context.setBuilder(tasks, QStringLiteral("/tasks"));
        context.clearBuilder(goals);
        QCOMPARE(sourceFor(context, "/tasks"), QStringLiteral("tasks"));
        context.clearBuilder(tasks);
        QCOMPARE(sourceFor(context, "/tasks"), QStringLiteral("nothing"));
        QVERIFY(!context.route());
    }
};

KELD_TEST(TestActiveScreenContext);
#include "tst_active_screen_context.moc"
