#include "support/await_task.h"
#include "support/fake_service.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "state/dashboard_config_view_model.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;
using TestAwait::awaitTask;
using namespace std::chrono_literals;

namespace {

const QString kVmConfigPath = QStringLiteral("/dashboard/config");

Json vmConfigBody(const Json& customizations, bool canEdit = true)
{
    return {{"seedLayoutId", "seed"}, {"canEdit", canEdit}, {"customizations", customizations}};
}

// a (order 0), b (order 1), c (hidden, order 2).
Json vmThreeCards()
{
    return Json::array({{{"shapeId", "a"}, {"order", 0}},
                        {{"shapeId", "b"}, {"order", 1}},
                        {{"shapeId", "c"}, {"order", 2}, {"hidden", true}}});
}

// "shape:order[h][s]" for each customization, in list order.
QStringList vmSummary(const QList<WidgetCustomization>& list)
{
    QStringList out;
    for (const auto& entry : list) {
        out.append(entry.shapeId() + QLatin1Char(':') + QString::number(entry.order()) +
                   (entry.hidden() ? QStringLiteral("h") : QString()) +
                   (entry.sticky() ? QStringLiteral("s") : QString()) +
                   (entry.size() != WidgetSizeOption::medium
                        ? QLatin1Char('/') + wireString(entry.size())
                        : QString()));
    }
    return out;
}

// The PATCH answered with the list it carried, as the service saves it.
FakeService::Handler vmEchoPatch()
{
    return [](const FakeService::RecordedRequest& request) {
        return Reply::json({{"customizations", request.json().at("customizations")}});
    };
}

QStringList vmPatchedSummary(const FakeService::RecordedRequest& request)
{
    QList<WidgetCustomization> sent;
    const Json body = request.json();
    for (const auto& element : body.at("customizations")) {
        sent.append(WidgetCustomization::fromJson(element));
    }
    return vmSummary(sent);
}

} // namespace

class TestDashboardConfigViewModel final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_host->isListening());
        fake().on("GET", kVmConfigPath, Reply::json(vmConfigBody(vmThreeCards())));
        fake().on("PATCH", kVmConfigPath, vmEchoPatch());
    }
    void cleanup() { m_host.reset(); }

    void concurrentLoadsShareOneRequest()
    {
        DashboardConfigViewModel model;
        QSignalSpy changed(&model, &DashboardConfigViewModel::changed);
        auto first = model.load();
        auto second = model.load();
        awaitTask(std::move(first));
        awaitTask(std::move(second));
        QCOMPARE(fake().count("GET", kVmConfigPath), 1);
        QVERIFY(model.isLoaded());
        QVERIFY(model.canEdit());
        QCOMPARE(vmSummary(model.customizations()), (QStringList{"a:0", "b:1", "c:2h"}));
        QVERIFY(changed.count() >= 2);

        awaitTask(model.load());
        QCOMPARE(fake().count("GET", kVmConfigPath), 1);
        awaitTask(model.load(true));
        QCOMPARE(fake().count("GET", kVmConfigPath), 2);
    }

    void forcedLoadOvertakesTheRunningOne()
    {
        fake().on("GET", kVmConfigPath,
                  QList<Reply>{
                      Reply::json(vmConfigBody(Json::array({{{"shapeId", "old"}, {"order", 0}}})))
                          .withDelay(300ms),
                      Reply::json(vmConfigBody(vmThreeCards()))});
        DashboardConfigViewModel model;
        auto first = model.load();
        auto forced = model.load(true);
        awaitTask(std::move(forced));
        awaitTask(std::move(first));
        QCOMPARE(fake().count("GET", kVmConfigPath), 2);
        QCOMPARE(vmSummary(model.customizations()), (QStringList{"a:0", "b:1", "c:2h"}));
    }

    void resetDropsTheRunningLoad()
    {
        DashboardConfigViewModel model;
        connect(&fake(), &FakeService::requestReceived, &model,
                [&model](const FakeService::RecordedRequest&) { model.reset(); });
        awaitTask(model.load());
        QVERIFY(!model.isLoaded());
        QVERIFY(model.customizations().isEmpty());
        QVERIFY(!model.canEdit());
    }

    void failedLoadKeepsTheArrangement_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused with a message") << 403 << QByteArray(R"({"message":"No"})") << "No";
        QTest::newRow("unreadable reply")
            << 200 << QByteArray(R"({"customizations":[]})") << "Couldn't load dashboard config";
    }
    void failedLoadKeepsTheArrangement()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        DashboardConfigViewModel model;
        awaitTask(model.load());
        fake().on("GET", kVmConfigPath, Reply::bytes(body, status, "application/json"));
        awaitTask(model.load(true));
        QVERIFY(model.isLoaded());
        QCOMPARE(vmSummary(model.customizations()), (QStringList{"a:0", "b:1", "c:2h"}));
        QCOMPARE(model.errorMessage(), std::optional<QString>(message));
    }

    void readsWhatTheDashboardAsks()
    {
        fake().on("GET", kVmConfigPath,
                  Reply::json(vmConfigBody(
                      Json::array({{{"shapeId", "z"}, {"order", 5}},
                                   {{"shapeId", "y"}, {"order", 1}, {"sticky", true}},
                                   {{"shapeId", "y"}, {"order", 9}},
                                   {{"shapeId", "h"}, {"order", 0}, {"hidden", true}}}),
                      false)));
        DashboardConfigViewModel model;
        awaitTask(model.load());
        QVERIFY(!model.canEdit());
        QCOMPARE(vmSummary(model.visibleCustomizations()), (QStringList{"y:1s", "z:5", "y:9"}));
        QVERIFY(model.isSticky(QStringLiteral("y")));
        QVERIFY(!model.isSticky(QStringLiteral("z")));
        QVERIFY(!model.isSticky(QStringLiteral("nope")));
        QCOMPARE(model.findByShapeId(QStringLiteral("y"))->order(), 1);
        QVERIFY(!model.findByShapeId(QStringLiteral("nope")));
    }

    void editsCommitTheCompleteList_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("reorder visible b, a") << "reorder b a" << QStringList{"b:0", "a:1", "c:2h"};
        QTest::newRow("reorder skips unknown ids without a number")
            << "reorder x c" << QStringList{"c:0h", "a:1", "b:2"};
        QTest::newRow("hide") << "hide b" << QStringList{"a:0", "b:1h", "c:2h"};
        QTest::newRow("pin") << "pin a" << QStringList{"a:0s", "b:1", "c:2h"};
        QTest::newRow("size") << "size b" << QStringList{"a:0", "b:1/large", "c:2h"};
        QTest::newRow("add a new shape after the highest order")
            << "add d" << QStringList{"a:0", "b:1", "c:2h", "d:3"};
        QTest::newRow("add a hidden shape shows it last")
            << "add c" << QStringList{"a:0", "b:1", "c:3"};
        QTest::newRow("add a visible shape moves it last")
            << "add a" << QStringList{"a:3", "b:1", "c:2h"};
    }
    void editsCommitTheCompleteList()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, sent);
        DashboardConfigViewModel model;
        const QStringList words = edit.split(QLatin1Char(' '));
        const QString& shape = words.at(1);
        bool answer = false;
        if (words.first() == QLatin1String("reorder")) {
            answer = awaitTask(model.reorderVisible(words.mid(1)));
        } else if (words.first() == QLatin1String("hide")) {
            answer = awaitTask(model.hide(shape));
        } else if (words.first() == QLatin1String("pin")) {
            answer = awaitTask(model.setSticky(shape, true));
        } else if (words.first() == QLatin1String("size")) {
            answer = awaitTask(model.setSize(shape, WidgetSizeOption::large));
        } else {
            answer = awaitTask(model.add(shape));
        }
        QVERIFY(answer);
        const auto patches = fake().requestsTo("PATCH", kVmConfigPath);
        QCOMPARE(patches.size(), 1);
        QCOMPARE(vmPatchedSummary(patches.first()), sent);
        QCOMPARE(vmSummary(model.customizations()), sent);
        QCOMPARE(model.errorMessage(), std::nullopt);
    }

    void addOnAnEmptyListStartsAtZero()
    {
        fake().on("GET", kVmConfigPath, Reply::json(vmConfigBody(Json::array())));
        DashboardConfigViewModel model;
        QVERIFY(awaitTask(model.add(QStringLiteral("new"))));
        QCOMPARE(vmSummary(model.customizations()), QStringList{"new:0"});
    }

    void editsThatNeedNoRequest()
    {
        DashboardConfigViewModel model;
        QVERIFY(!awaitTask(model.hide(QStringLiteral("nope"))));
        QVERIFY(!awaitTask(model.setSize(QStringLiteral("nope"), WidgetSizeOption::small)));
        QVERIFY(awaitTask(model.setSticky(QStringLiteral("a"), false)));
        QCOMPARE(fake().count("PATCH", kVmConfigPath), 0);
        QCOMPARE(fake().count("GET", kVmConfigPath), 1);
    }

    void editWithoutAConfigurationAnswersFalse()
    {
        fake().on("GET", kVmConfigPath, Reply::empty(500));
        DashboardConfigViewModel model;
        QVERIFY(!awaitTask(model.hide(QStringLiteral("a"))));
        QVERIFY(!model.isLoaded());
        QCOMPARE(fake().count("PATCH", kVmConfigPath), 0);
    }

    void refusedSaveRestoresTheListWithTheMessage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("403 No") << 403 << QByteArray(R"({"message":"No"})") << "No";
        QTest::newRow("unreadable saved list")
            << 200 << QByteArray(R"({"customizations":[1]})") << "Couldn't save dashboard changes";
    }
    void refusedSaveRestoresTheListWithTheMessage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        fake().on("PATCH", kVmConfigPath, Reply::bytes(body, status, "application/json"));
        DashboardConfigViewModel model;
        awaitTask(model.load());
        QStringList optimistic;
        connect(&fake(), &FakeService::requestReceived, &model,
                [&](const FakeService::RecordedRequest&) {
                    optimistic = vmSummary(model.customizations());
                });
        QVERIFY(!awaitTask(model.reorderVisible({QStringLiteral("b"), QStringLiteral("a")})));
        QCOMPARE(optimistic, (QStringList{"b:0", "a:1", "c:2h"}));
        QCOMPARE(vmSummary(model.customizations()), (QStringList{"a:0", "b:1", "c:2h"}));
        QCOMPARE(model.errorMessage(), std::optional<QString>(message));
    }

    // Two quick edits both refused: the list returns to what the service last confirmed, not to
    // the first edit's optimistic list.
    void overlappingRefusalsReturnToTheConfirmedList()
    {
        fake().on("PATCH", kVmConfigPath, Reply::json({{"message", "No"}}, 403));
        DashboardConfigViewModel model;
        awaitTask(model.load());
        std::optional<QCoro::Task<bool>> second;
        connect(&fake(), &FakeService::requestReceived, &model,
                [&](const FakeService::RecordedRequest&) {
                    if (!second) {
                        second.emplace(model.setSize(QStringLiteral("b"), WidgetSizeOption::small));
                    }
                });
        const bool first = awaitTask(model.hide(QStringLiteral("a")));
        QTRY_VERIFY(second.has_value());
        const bool later = awaitTask(std::move(*second));
        QVERIFY(!first);
        QVERIFY(!later);
        const auto patches = fake().requestsTo("PATCH", kVmConfigPath);
        QCOMPARE(patches.size(), 2);
        QCOMPARE(vmPatchedSummary(patches.at(1)), (QStringList{"a:0h", "b:1/small", "c:2h"}));
        QCOMPARE(vmSummary(model.customizations()), (QStringList{"a:0", "b:1", "c:2h"}));
        QCOMPARE(model.errorMessage(), std::optional<QString>(QStringLiteral("No")));
    }

    // A save still in flight when the workspace switches does not bring the old list back.
    void resetDropsTheSaveInFlight()
    {
        DashboardConfigViewModel model;
        awaitTask(model.load());
        connect(&fake(), &FakeService::requestReceived, &model,
                [&model](const FakeService::RecordedRequest& request) {
                    if (request.method == "PATCH") {
                        model.reset();
                    }
                });
        QVERIFY(awaitTask(model.hide(QStringLiteral("a"))));
        QVERIFY(!model.isLoaded());
        QVERIFY(model.customizations().isEmpty());
    }

    void resetToSeed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("reloads");
        QTest::newRow("deleted: loads again") << 200 << true << 1;
        QTest::newRow("204 is no success") << 204 << false << 0;
    }
    void resetToSeed()
    {
        QFETCH(int, status);
        QFETCH(bool, answer);
        QFETCH(int, reloads);
        fake().on("DELETE", QStringLiteral("/dashboard/config/customizations"),
                  status == 200 ? Reply::json(Json::object()) : Reply::empty(status));
        DashboardConfigViewModel model;
        awaitTask(model.load());
        fake().on("GET", kVmConfigPath, Reply::json(vmConfigBody(Json::array())));
        QCOMPARE(awaitTask(model.resetToSeed()), answer);
        QCOMPARE(fake().count("GET", kVmConfigPath), 1 + reloads);
        QVERIFY(model.isLoaded());
        if (answer) {
            QVERIFY(model.customizations().isEmpty());
            QCOMPARE(model.errorMessage(), std::nullopt);
        } else {
            QCOMPARE(model.errorMessage(),
                     std::optional<QString>(QStringLiteral("Unexpected response (204)")));
        }
    }

private:
    FakeService& fake() { return m_host->fake; }

    std::unique_ptr<LoopbackServiceHost> m_host;
};

KELD_TEST(TestDashboardConfigViewModel);
#include "tst_dashboard_config_view_model.moc"
