#include "support/await_task.h"
#include "support/fake_service.h"
#include "support/loopback_service_host.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

#include "services/rest/dashboard/dashboard_config_service.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;
using TestAwait::awaitTask;

namespace {

const QString kConfigPath = QStringLiteral("/dashboard/config");

WidgetCustomization dashConfigEntry(const char* shapeId, qint64 order, bool hidden = false,
                                    bool sticky = false,
                                    WidgetSizeOption size = WidgetSizeOption::medium)
{
    return WidgetCustomization({.shapeId = QString::fromUtf8(shapeId),
                                .size = size,
                                .order = order,
                                .hidden = hidden,
                                .sticky = sticky});
}

// Runs one call of the service by name and answers the exception it threw.
std::optional<DashboardConfigException> dashConfigFailureOf(DashboardConfigService& service,
                                                            const QString& call)
{
    try {
        if (call == QLatin1String("getConfig")) {
            (void)awaitTask(service.getConfig());
        } else if (call == QLatin1String("patchConfig")) {
            (void)awaitTask(service.patchConfig({}));
        } else if (call == QLatin1String("resetConfig")) {
            awaitTask(service.resetConfig());
        } else {
            (void)awaitTask(service.getWidgetCatalog());
        }
    } catch (const DashboardConfigException& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

class TestDashboardConfigService final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_host->isListening());
    }
    void cleanup() { m_host.reset(); }

    void patchCarriesEveryCustomizationHiddenIncluded()
    {
        m_host->fake.on(
            "PATCH", kConfigPath,
            Reply::json({{"customizations", Json::array({{{"shapeId", "a"}, {"order", 0}}})}}));
        DashboardConfigService service;
        const auto saved = awaitTask(
            service.patchConfig({dashConfigEntry("a", 0, false, true, WidgetSizeOption::large),
                                 dashConfigEntry("b", 1, true),
                                 dashConfigEntry("c", 2, false, false, WidgetSizeOption::small)}));
        const auto sent = m_host->fake.requestsTo("PATCH", kConfigPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(QString::fromStdString(sent.first().json().dump()),
                 QStringLiteral(
                     R"({"customizations":[)"
                     R"({"shapeId":"a","size":"large","order":0,"hidden":false,"sticky":true},)"
                     R"({"shapeId":"b","size":"medium","order":1,"hidden":true},)"
                     R"({"shapeId":"c","size":"small","order":2,"hidden":false}]})"));
        QCOMPARE(saved, QList<WidgetCustomization>{dashConfigEntry("a", 0)});
    }

    void readsConfigAndCatalog()
    {
        m_host->fake.on(
            "GET", kConfigPath,
            Reply::json(
                {{"seedLayoutId", "seed-1"},
                 {"canEdit", true},
                 {"customizations",
                  Json::array(
                      {{{"shapeId", "x"}, {"order", 2.7}},
                       {{"shapeId", "y"}, {"order", 0}, {"size", "large"}, {"sticky", true}}})}}));
        m_host->fake.on(
            "GET", QStringLiteral("/dashboard/widget-catalog"),
            Reply::json({{"entries", Json::array({{{"shapeId", "s.one"},
                                                   {"moduleId", "tasks"},
                                                   {"title", "Tasks"},
                                                   {"group", "watching"},
                                                   {"matches", Json::array({"a", 2})},
                                                   {"hasDataNow", false},
                                                   {"alreadyOnDashboard", true}},
                                                  {{"shapeId", "s.two"}, {"group", "misc"}}})}}));
        DashboardConfigService service;
        const DashboardConfig config = awaitTask(service.getConfig());
        QCOMPARE(config.seedLayoutId(), QStringLiteral("seed-1"));
        QVERIFY(config.canEdit());
        QCOMPARE(config.customizations(),
                 (QList<WidgetCustomization>{
                     dashConfigEntry("x", 2),
                     dashConfigEntry("y", 0, false, true, WidgetSizeOption::large)}));

        const QList<CatalogEntry> catalog = awaitTask(service.getWidgetCatalog());
        QCOMPARE(catalog.size(), 2);
        QCOMPARE(catalog.at(0).moduleId(), std::optional<QString>(QStringLiteral("tasks")));
        QCOMPARE(catalog.at(0).title(), QStringLiteral("Tasks"));
        QCOMPARE(catalog.at(0).group(), CatalogGroup::watching);
        QCOMPARE(catalog.at(0).matches(), (QStringList{"a", "2"}));
        QVERIFY(!catalog.at(0).hasDataNow());
        QCOMPARE(catalog.at(1).title(), QStringLiteral("s.two"));
        QCOMPARE(catalog.at(1).group(), CatalogGroup::general);
        QVERIFY(catalog.at(1).hasDataNow());
    }

    void repliesWithoutListsGiveEmptyLists()
    {
        m_host->fake.on("PATCH", kConfigPath, Reply::json(Json::object()));
        m_host->fake.on("GET", QStringLiteral("/dashboard/widget-catalog"),
                        Reply::json(Json::object()));
        DashboardConfigService service;
        QVERIFY(awaitTask(service.patchConfig({dashConfigEntry("a", 0)})).isEmpty());
        QVERIFY(awaitTask(service.getWidgetCatalog()).isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        const QByteArray refused = R"({"message":"No"})";
        for (const char* call : {"getConfig", "patchConfig", "resetConfig", "getWidgetCatalog"}) {
            const QByteArray name(call);
            QTest::newRow((name + " 403 with the service's message").constData())
                << call << 403 << refused << "No";
        }
        QTest::newRow("message that is not text falls back to the client's")
            << "getConfig" << 500 << QByteArray(R"({"message":5})") << "";
        QTest::newRow("201 to a call that reads a body")
            << "patchConfig" << 201 << QByteArray(R"({"customizations":[]})")
            << "Unexpected response (201)";
        QTest::newRow("204 to a call that reads a body")
            << "getWidgetCatalog" << 204 << QByteArray() << "Unexpected response (204)";
        QTest::newRow("204 to the reset")
            << "resetConfig" << 204 << QByteArray() << "Unexpected response (204)";
        QTest::newRow("200 with a list body")
            << "getConfig" << 200 << QByteArray("[]") << "Unexpected response (200)";
    }
    void failures()
    {
        QFETCH(QString, call);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        const Reply reply = body.isEmpty()
                                ? Reply::empty(status)
                                : Reply::bytes(body, status, LoopbackTest::contentTypeOf(body));
        for (const QByteArray method : {"GET", "PATCH", "DELETE"}) {
            m_host->fake.on(method, QStringLiteral("/dashboard/*"), reply);
        }
        DashboardConfigService service;
        const auto failure = dashConfigFailureOf(service, call);
        QVERIFY(failure);
        QCOMPARE(failure->statusCode(), std::optional<int>(status));
        if (message.isEmpty()) {
            // The client's own text, never a piece of the body.
            QVERIFY(!failure->message().isEmpty());
            QVERIFY(!failure->message().contains(QLatin1String("message")));
        } else {
            QCOMPARE(failure->message(), message);
        }
        QCOMPARE(
            failure->toString(),
            QStringLiteral("DashboardConfigException(%1): %2").arg(status).arg(failure->message()));
    }

    void noReplyGivesNoStatusAndLogsNoBody()
    {
        m_host->fake.on("PATCH", kConfigPath,
                        Reply::json({{"message", "Shape of Jane Doe refused"}}, 422));
        DashboardConfigService service;
        MessageCapture capture;
        const auto refused = dashConfigFailureOf(service, QStringLiteral("patchConfig"));
        QVERIFY(refused);
        QCOMPARE(refused->message(), QStringLiteral("Shape of Jane Doe refused"));
        const QStringList lines = LoopbackTest::linesStartingWith(
            capture.lines, QStringLiteral("[DashboardConfigService] "));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QLatin1String("422")), qPrintable(lines.first()));
        QVERIFY2(!lines.first().contains(QLatin1String("Jane")), qPrintable(lines.first()));

        m_host->fake.on("GET", kConfigPath, Reply::dropped());
        const auto dropped = dashConfigFailureOf(service, QStringLiteral("getConfig"));
        QVERIFY(dropped);
        QCOMPARE(dropped->statusCode(), std::nullopt);
        QVERIFY(!dropped->message().isEmpty());
        QVERIFY(dropped->toString().startsWith(QLatin1String("DashboardConfigException(null): ")));
    }

    void unreadableReplyIsAReadingError()
    {
        m_host->fake.on("GET", kConfigPath,
                        Reply::json({{"customizations", Json::array({{{"shapeId", "a"}}})}}));
        m_host->fake.on("PATCH", kConfigPath,
                        Reply::json({{"customizations", Json::array({"a"})}}));
        DashboardConfigService service;
        QVERIFY_THROWS_EXCEPTION(JsonReadError, awaitTask(service.getConfig()));
        QVERIFY_THROWS_EXCEPTION(JsonReadError, awaitTask(service.patchConfig({})));
    }

private:
    std::unique_ptr<LoopbackServiceHost> m_host;
};

KELD_TEST(TestDashboardConfigService);
#include "tst_dashboard_config_service.moc"
