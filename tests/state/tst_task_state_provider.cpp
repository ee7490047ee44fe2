#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

#include "models/task.h"
#include "state/task_state_provider.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>
#include <tuple>

namespace {

using TreeJson = nlohmann::ordered_json;

Task treeTask(const char* id, qint64 childCount = 0)
{
    return Task::fromJson(TreeJson{{"id", id}, {"title", id}, {"childCount", childCount}});
}

FakeService::Reply treeChildren(std::initializer_list<const char*> ids)
{
    TreeJson data = TreeJson::array();
    for (const char* id : ids) {
        data.push_back(TreeJson{{"id", id}, {"title", id}});
    }
    return FakeService::Reply::json(TreeJson{{"data", data}});
}

QString treeIds(const std::optional<QList<Task>>& tasks)
{
    if (!tasks) {
        return QStringLiteral("none");
    }
    QStringList ids;
    for (const Task& task : *tasks) {
        ids.append(task.id());
    }
    return ids.join(QLatin1Char(','));
}

// The child fetches of one parent that reached the service.
int treeFetchesOf(const FakeService& fake, const QString& parent)
{
    int n = 0;
    for (const auto& request : fake.requestsTo("GET", QStringLiteral("/tasks"))) {
        if (request.query.queryItemValue(QStringLiteral("parentTaskId"), QUrl::FullyDecoded) ==
            parent) {
            ++n;
        }
    }
    return n;
}

} // namespace

// The task list's tree: children fetched on the first expansion and kept, a failed fetch
// tried again, one fetch at a time per task.
class TestTaskStateProvider final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstExpandFetchesOnceAndReexpandingSendsNone()
    {
        LoopbackServiceHost host;
        QVERIFY(host.isListening());
        host.fake.on("GET", QStringLiteral("/tasks"), treeChildren({"c1", "c2", "c3"}));
        TaskStateProvider tree;
        tree.cacheTasks({treeTask("x", 5)});
        QSignalSpy changes(&tree, &TaskStateProvider::changed);

        TestAwait::awaitTask(tree.toggleExpanded(QStringLiteral("x")));
        QCOMPARE(host.fake.requests().size(), 1);
        QCOMPARE(treeFetchesOf(host.fake, QStringLiteral("x")), 1);
        QVERIFY(tree.isExpanded(QStringLiteral("x")));
        QVERIFY(!tree.isLoadingChildren(QStringLiteral("x")));
        QCOMPARE(treeIds(tree.getCachedChildren(QStringLiteral("x"))), QStringLiteral("c1,c2,c3"));
        QCOMPARE(tree.getCachedTask(QStringLiteral("x"))->childCount(), 3);
        QVERIFY(tree.getCachedTask(QStringLiteral("c2")).has_value());
        // Expanded, loading, loaded.
        QCOMPARE(changes.size(), 3);

        TestAwait::awaitTask(tree.toggleExpanded(QStringLiteral("x")));
        QVERIFY(!tree.isExpanded(QStringLiteral("x")));
        QCOMPARE(treeIds(tree.getCachedChildren(QStringLiteral("x"))), QStringLiteral("c1,c2,c3"));
        TestAwait::awaitTask(tree.toggleExpanded(QStringLiteral("x")));
        QVERIFY(tree.isExpanded(QStringLiteral("x")));
        QCOMPARE(host.fake.requests().size(), 1);
    }

    void aFailedFetchIsNotCached()
    {
        LoopbackServiceHost host;
        QVERIFY(host.isListening());
        host.fake.on("GET", QStringLiteral("/tasks"),
                     QList<FakeService::Reply>{FakeService::Reply::json({{"message", "down"}}, 500),
                                               treeChildren({"c1"})});
        TaskStateProvider tree;
        MessageCapture capture;
        TestAwait::awaitTask(tree.toggleExpanded(QStringLiteral("x")));
        QVERIFY(tree.isExpanded(QStringLiteral("x")));
        QVERIFY(!tree.isLoadingChildren(QStringLiteral("x")));
        QCOMPARE(treeIds(tree.getCachedChildren(QStringLiteral("x"))), QStringLiteral("none"));
        QCOMPARE(LoopbackTest::linesStartingWith(
                     capture.lines, QStringLiteral("[TaskStateProvider] Children of x"))
                     .size(),
                 1);

        TestAwait::awaitTask(tree.toggleExpanded(QStringLiteral("x")));
        TestAwait::awaitTask(tree.toggleExpanded(QStringLiteral("x")));
        QCOMPARE(treeFetchesOf(host.fake, QStringLiteral("x")), 2);
        QCOMPARE(treeIds(tree.getCachedChildren(QStringLiteral("x"))), QStringLiteral("c1"));
    }

    void loadChildrenRaisesAFailure()
    {
        LoopbackServiceHost host;
        QVERIFY(host.isListening());
        host.fake.on("GET", QStringLiteral("/tasks"), FakeService::Reply::json({}, 503));
        TaskStateProvider tree;
        QVERIFY_THROWS_EXCEPTION(std::exception, std::ignore = TestAwait::awaitTask(
                                                     tree.loadChildren(QStringLiteral("x"))));
        QVERIFY(!tree.isLoadingChildren(QStringLiteral("x")));
        QCOMPARE(treeIds(tree.getCachedChildren(QStringLiteral("x"))), QStringLiteral("none"));
    }

    // A second fetch of the same children while one runs answers at once and sends nothing;
    // collapsing meanwhile keeps what the first fetch brings.
    void oneFetchAtATimePerTask()
    {
        LoopbackServiceHost host;
        QVERIFY(host.isListening());
        host.fake.on("GET", QStringLiteral("/tasks"),
                     treeChildren({"c1"}).withDelay(std::chrono::milliseconds(150)));
        TaskStateProvider tree;
        auto expanding = tree.toggleExpanded(QStringLiteral("x"));
        QVERIFY(tree.isLoadingChildren(QStringLiteral("x")));
        const QList<Task> meanwhile = TestAwait::awaitTask(tree.loadChildren(QStringLiteral("x")));
        QVERIFY(meanwhile.isEmpty());
        TestAwait::awaitTask(tree.toggleExpanded(QStringLiteral("x")));
        QVERIFY(!tree.isExpanded(QStringLiteral("x")));
        TestAwait::awaitTask(std::move(expanding));
        QCOMPARE(treeFetchesOf(host.fake, QStringLiteral("x")), 1);
        QCOMPARE(treeIds(tree.getCachedChildren(QStringLiteral("x"))), QStringLiteral("c1"));
        QVERIFY(!tree.isExpanded(QStringLiteral("x")));
    }

    void cachedStateOfTheTree()
    {
        LoopbackServiceHost host;
        QVERIFY(host.isListening());
        host.fake.on("GET", QStringLiteral("/tasks"), treeChildren({}));
        TaskStateProvider tree;
        QCOMPARE(treeIds(tree.getCachedChildren(QStringLiteral("never"))), QStringLiteral("none"));

        const Task parent = Task::fromJson(
            TreeJson{{"id", "p"},
                     {"childCount", 2},
                     {"childTasks", TreeJson::array({{{"id", "k1"}}, {{"id", "k2"}}})}});
        tree.cacheTask(parent);
        for (const char* id : {"p", "k1", "k2"}) {
            QVERIFY(tree.getCachedTask(QString::fromLatin1(id)).has_value());
        }

        // An empty list is cached; a parent that is not cached stays absent.
        TestAwait::awaitTask(tree.toggleExpanded(QStringLiteral("loose")));
        QCOMPARE(treeIds(tree.getCachedChildren(QStringLiteral("loose"))), QString());
        QVERIFY(!tree.getCachedTask(QStringLiteral("loose")).has_value());

        tree.reset();
        QVERIFY(!tree.isExpanded(QStringLiteral("loose")));
        QCOMPARE(treeIds(tree.getCachedChildren(QStringLiteral("loose"))), QStringLiteral("none"));
        QVERIFY(!tree.getCachedTask(QStringLiteral("p")).has_value());
    }
};

KELD_TEST(TestTaskStateProvider);

#include "tst_task_state_provider.moc"
