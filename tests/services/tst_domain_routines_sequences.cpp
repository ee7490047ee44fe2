#include "support/test_registry.h"

#include "services/domain_service_support.h"

#include "services/rest/office/routines_sequences_service.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace DomainServiceTest;

namespace {

QCoro::Task<QString> routinesSequencesRun(QString operation)
{
    const RoutinesService routines;
    const SequencesService sequences;
    if (operation == QLatin1String("routines")) {
        co_return QString::number((co_await routines.listRoutines()).size());
    }
    if (operation == QLatin1String("pause routine")) {
        co_return (co_await routines.pause(QStringLiteral("r/1"))) ? QStringLiteral("routine")
                                                                   : QStringLiteral("none");
    }
    if (operation == QLatin1String("resume routine")) {
        co_return (co_await routines.resume(QStringLiteral("r/1"))) ? QStringLiteral("routine")
                                                                    : QStringLiteral("none");
    }
    if (operation == QLatin1String("trigger")) {
        co_return (co_await routines.trigger(QStringLiteral("r/1"))) ? QStringLiteral("true")
                                                                     : QStringLiteral("false");
    }
    if (operation == QLatin1String("routine library")) {
        co_return QString::number((co_await routines.listLibrary()).size());
    }
    if (operation == QLatin1String("import checkin")) {
        co_await routines.importFromLibrary(QStringLiteral("t1"));
        co_return QStringLiteral("imported");
    }
    if (operation == QLatin1String("resume sequence")) {
        co_return (co_await sequences.resume(QStringLiteral("s1"))) ? QStringLiteral("sequence")
                                                                    : QStringLiteral("none");
    }
    if (operation == QLatin1String("enrollment")) {
        const auto enrollment = co_await sequences.patchEnrollment(
            QStringLiteral("s1"), QStringLiteral("e1"), EnrollmentStatus::unknown);
        co_return enrollment ? QStringLiteral("enrollment") : QStringLiteral("none");
    }
    if (operation == QLatin1String("import plan")) {
        co_await sequences.importFromLibrary(QStringLiteral("t1"));
        co_return QStringLiteral("imported");
    }
    if (operation == QLatin1String("library entry")) {
        co_return (co_await sequences.getLibraryEntry(QStringLiteral("t1")))
            ? QStringLiteral("entry")
            : QStringLiteral("none");
    }
    co_return QStringLiteral("unknown operation");
}

} // namespace

// The routines and sequences clients: requests, reading rules and failures.
class TestDomainRoutinesSequences final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void operations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("routines as a page")
            << "routines" << QByteArray("GET") << "/routines" << 200
            << bodyOf({{"data", {{"items", Json::array({Json::object(), 3})}}}}) << "1"
            << QByteArray();
        QTest::newRow("routines empty data")
            << "routines" << QByteArray("GET") << "/routines" << 200
            << bodyOf({{"data", Json::object()}}) << "0" << QByteArray();
        QTest::newRow("pause sends PAUSED")
            << "pause routine" << QByteArray("PATCH") << "/routines/r%2F1" << 200
            << bodyOf({{"data", Json::object()}}) << "routine"
            << QByteArray(R"({"status":"PAUSED"})");
        QTest::newRow("resume sends SCHEDULED")
            << "resume routine" << QByteArray("PATCH") << "/routines/r%2F1" << 200
            << bodyOf({{"status", "success"}}) << "none" << QByteArray(R"({"status":"SCHEDULED"})");
        QTest::newRow("trigger 204") << "trigger" << QByteArray("POST") << "/routines/r%2F1/trigger"
                                     << 204 << QByteArray() << "true" << QByteArray();
        QTest::newRow("trigger 500 raised")
            << "trigger" << QByteArray("POST") << "/routines/r%2F1/trigger" << 500
            << QByteArray("{}") << "raised: " << QByteArray();
        QTest::newRow("library error status")
            << "routine library" << QByteArray("GET") << "/routines/library" << 200
            << bodyOf({{"status", "error"}}) << "0" << QByteArray();
        QTest::newRow("import data null")
            << "import checkin" << QByteArray("POST") << "/routines/library/t1/import" << 200
            << bodyOf({{"status", "success"}, {"data", nullptr}})
            << "raised: Failed to import check-in" << QByteArray();
        QTest::newRow("resume sequence sends ACTIVE")
            << "resume sequence" << QByteArray("PATCH") << "/sequences/s1" << 200
            << bodyOf({{"data", Json::object()}}) << "sequence"
            << QByteArray(R"({"status":"ACTIVE"})");
        QTest::newRow("unknown enrollment sends ACTIVE")
            << "enrollment" << QByteArray("PATCH") << "/sequences/s1/enrollments/e1" << 200
            << bodyOf({{"status", "success"}}) << "none" << QByteArray(R"({"status":"ACTIVE"})");
        QTest::newRow("import plan data null")
            << "import plan" << QByteArray("POST") << "/sequences/library/t1/import" << 200
            << bodyOf({{"status", "success"}, {"data", nullptr}})
            << "raised: Failed to import follow-up plan" << QByteArray();
        QTest::newRow("library entry failure is none")
            << "library entry" << QByteArray("GET") << "/sequences/library/t1" << 500
            << QByteArray("{}") << "none" << QByteArray();
    }

    void operations()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        QFETCH(QByteArray, body);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on(method, path,
                             reply.isEmpty() ? Reply::empty(status)
                                             : Reply::bytes(reply, status, "application/json"));
        const QString got = outcomeOf([operation] { return routinesSequencesRun(operation); });
        QVERIFY2(outcome == QLatin1String("raised: ") ? got.startsWith(outcome) : got == outcome,
                 qPrintable(got));
        QCOMPARE(onlyBody(fixture.host.fake, method, path), body);
    }

    void blankSequenceIdSendsNothing()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        const SequencesService sequences;
        QVERIFY(!TestAwait::awaitTask(sequences.getSequence(QStringLiteral(" "))));
        QCOMPARE(fixture.host.fake.requests().size(), 0);
    }
};

KELD_TEST(TestDomainRoutinesSequences);
#include "tst_domain_routines_sequences.moc"
