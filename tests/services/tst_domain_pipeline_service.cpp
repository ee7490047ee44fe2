#include "support/test_clock.h"
#include "support/test_registry.h"

#include "services/domain_service_support.h"

#include "services/net/dio_client.h"
#include "services/rest/knowledge/scope_service.h"
#include "services/rest/office/pipeline_service.h"

#include <QDateTime>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace DomainServiceTest;

// The sales pipeline: the sales subject, prospect rows and their order.
class TestDomainPipelineService final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void prospectRows_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("prospect");
        QTest::newRow("blank contact name")
            << QByteArray(R"({"contact_name":"  ","name":"Ana","company":42})") << "Ana|42|none";
        QTest::newRow("no name") << QByteArray(R"({"stage":"won"})")
                                 << "Unnamed prospect|none|none";
        QTest::newRow("bad first date")
            << QByteArray(
                   R"({"name":"B","next_follow_up_date":"soon","follow_up_date":"2026-01-01"})")
            << "B|none|none";
        QTest::newRow("date") << QByteArray(R"({"name":"C","next_follow_up":"2026-01-01"})")
                              << "C|none|2026-01-01";
    }

    void prospectRows()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, prospect);
        const PipelineProspect read = PipelineProspect::fromRow(Json::parse(row.toStdString()));
        const QString due =
            read.nextFollowUp
                ? read.nextFollowUp->toQDateTime().toString(QStringLiteral("yyyy-MM-dd"))
                : QStringLiteral("none");
        QCOMPARE(read.name + QLatin1Char('|') + read.company.value_or(QStringLiteral("none")) +
                     QLatin1Char('|') + due,
                 prospect);
    }

    void overdue()
    {
        TestClock clock(
            Timestamp::fromQDateTime(QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::LocalTime))
                .toMicrosSinceEpoch());
        PipelineProspect yesterday =
            PipelineProspect::fromRow(Json{{"next_follow_up", "2026-03-09"}});
        PipelineProspect today = PipelineProspect::fromRow(Json{{"next_follow_up", "2026-03-10"}});
        PipelineProspect none = PipelineProspect::fromRow(Json::object());
        QVERIFY(yesterday.isOverdue());
        QVERIFY(!today.isOverdue());
        QVERIFY(!none.isOverdue());
    }

    void loadPipeline()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on(
            "GET", QStringLiteral("/user/operates-subjects"),
            Reply::json({{"data", Json::array({{{"id", "s0"}, {"name", "Blog"}},
                                               {{"id", "s1"},
                                                {"name", "Deals"},
                                                {"metadata", {{"sector", "Sales"}}}}})}}));
        fixture.host.fake.on(
            "GET", QStringLiteral("/dashboard/widget-observations"),
            Reply::json(
                {{"rows", Json::array({{{"name", "Late"}},
                                       {{"name", "Second"}, {"next_follow_up", "2026-02-01"}},
                                       {{"name", "First"}, {"next_follow_up", "2026-01-01"}},
                                       3})}}));
        ScopeService scope(DioClient::instance());
        PipelineService service(scope);
        const PipelineData data = TestAwait::awaitTask(service.loadPipeline());
        QVERIFY(data.hasSalesSubject);
        QCOMPARE(data.salesSubjectName.value_or(QString()), QStringLiteral("Deals"));
        QStringList names;
        for (const PipelineProspect& prospect : data.prospects) {
            names.append(prospect.name);
        }
        QCOMPARE(names, (QStringList{"First", "Second", "Late"}));
        const auto requests =
            fixture.host.fake.requestsTo("GET", QStringLiteral("/dashboard/widget-observations"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().query.toString(),
                 QStringLiteral("subjectId=s1&sector=sales&templateName=prospects"));
    }

    void noSalesSubjectRequestsNoProspects()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on(
            "GET", QStringLiteral("/user/operates-subjects"),
            Reply::json({{"data", Json::array({{{"id", "s0"}, {"name", "Blog"}}})}}));
        ScopeService scope(DioClient::instance());
        PipelineService service(scope);
        const PipelineData data = TestAwait::awaitTask(service.loadPipeline());
        QVERIFY(!data.hasSalesSubject);
        QVERIFY(data.prospects.isEmpty());
        QCOMPARE(fixture.host.fake.count("GET", QStringLiteral("/dashboard/widget-observations")),
                 0);
    }
};

KELD_TEST(TestDomainPipelineService);
#include "tst_domain_pipeline_service.moc"
