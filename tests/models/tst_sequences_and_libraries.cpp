#include "support/test_registry.h"

#include "models/checkin_import_result.h"
#include "models/checkin_library_entry.h"
#include "models/follow_up_plan_import_result.h"
#include "models/follow_up_plan_library_detail.h"
#include "models/follow_up_plan_library_entry.h"
#include "models/sequence.h"
#include "models/sequence_enrollment.h"
#include "support/json_test_support.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

using JsonTest::parsed;

template <class T> QString sequencesAndLibrariesReadError(const QString& text)
{
    QString error;
    if (JsonRead::tryFromJson<T>(parsed(text), &error)) {
        return QStringLiteral("read");
    }
    return error.section(u':', 0, 0);
}

template <class Step> QString ordersOf(const QList<Step>& steps)
{
    QStringList orders;
    for (const Step& step : steps) {
        orders.append(QStringLiteral("%1/%2").arg(step.order()).arg(step.offsetMinutes()));
    }
    return orders.join(u',');
}

QString countText(std::optional<qint64> count)
{
    return count ? QString::number(*count) : QStringLiteral("none");
}

} // namespace

class TestSequencesAndLibraries final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sequenceReads_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("stopOnReply");
        QTest::addColumn<QString>("enrollments");
        QTest::addColumn<QString>("status");
        QTest::newRow("steps sorted by order, text element skipped")
            << R"({"steps":[{"order":3,"offsetMinutes":30},"x",{"order":1,"offsetMinutes":10},)"
               R"({"order":2,"offsetMinutes":20.9}],"status":"archived"})"
            << "1/10,2/20,3/30" << true << "none"
            << "SequenceStatus.archived";
        QTest::newRow("equal orders keep their sent order")
            << R"({"steps":[{"order":1,"offsetMinutes":2},{"order":0},{"order":1,"offsetMinutes":1}]})"
            << "0/0,1/2,1/1" << true << "none"
            << "SequenceStatus.unknown";
        QTest::newRow("stopOnReply false, enrollments counted")
            << R"({"stopOnReply":false,"_count":{"enrollments":4},"status":"ACTIVE"})"
            << "" << false << "4"
            << "SequenceStatus.active";
        QTest::newRow("_count as number gives no count, steps not a list")
            << R"({"_count":4,"steps":{"order":1},"status":"DRAFT"})"
            << "" << true << "none"
            << "SequenceStatus.unknown";
        QTest::newRow("status not trimmed") << R"({"status":" ACTIVE","_count":{}})"
                                            << "" << true << "none"
                                            << "SequenceStatus.unknown";
    }

    void sequenceReads()
    {
        QFETCH(QString, json);
        QFETCH(QString, steps);
        QFETCH(bool, stopOnReply);
        QFETCH(QString, enrollments);
        QFETCH(QString, status);
        const auto sequence = Sequence::fromJson(parsed(json));
        QCOMPARE(ordersOf(sequence.steps()), steps);
        QCOMPARE(sequence.stopOnReply(), stopOnReply);
        QCOMPARE(countText(sequence.enrollmentCount()), enrollments);
        QCOMPARE(sequenceStatusName(sequence.status()), status);
        QCOMPARE(sequence.name(), QStringLiteral("Untitled plan"));
    }

    void rejects_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key");
        QTest::newRow("stopOnReply as text") << "sequence"
                                             << R"({"stopOnReply":"no"})"
                                             << "stopOnReply";
        QTest::newRow("sequence step brief as number") << "sequence"
                                                       << R"({"steps":[{"brief":5}]})"
                                                       << "steps[0].brief";
        QTest::newRow("sequence step channel as number") << "sequence"
                                                         << R"({"steps":[1,{"channel":5}]})"
                                                         << "steps[1].channel";
        QTest::newRow("enrollment count as text") << "sequence"
                                                  << R"({"_count":{"enrollments":"4"}})"
                                                  << "_count.enrollments";
        QTest::newRow("currentStep as text") << "enrollment"
                                             << R"({"currentStep":"2"})"
                                             << "currentStep";
        QTest::newRow("contact name as number") << "enrollment"
                                                << R"({"contact":{"name":1}})"
                                                << "contact.name";
        QTest::newRow("stepCount as text") << "entry"
                                           << R"({"stepCount":"3"})"
                                           << "stepCount";
        QTest::newRow("library step order as text") << "detail"
                                                    << R"({"steps":[{"order":"1"}]})"
                                                    << "steps[0].order";
        QTest::newRow("library stopOnReply as number") << "detail"
                                                       << R"({"stopOnReply":0})"
                                                       << "stopOnReply";
    }

    void rejects()
    {
        QFETCH(QString, record);
        QFETCH(QString, json);
        QFETCH(QString, key);
        QString error;
        if (record == u"sequence") {
            error = sequencesAndLibrariesReadError<Sequence>(json);
        } else if (record == u"enrollment") {
            error = sequencesAndLibrariesReadError<SequenceEnrollment>(json);
        } else if (record == u"entry") {
            error = sequencesAndLibrariesReadError<FollowUpPlanLibraryEntry>(json);
        } else {
            error = sequencesAndLibrariesReadError<FollowUpPlanLibraryDetail>(json);
        }
        QCOMPARE(error, key);
    }

    void enrollmentReads_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("display");
        QTest::addColumn<qint64>("currentStep");
        QTest::addColumn<QString>("status");
        QTest::newRow("contact as text has no name or e-mail")
            << R"({"contact":"Ann","currentStep":2.0,"status":"replied"})"
            << "Unnamed contact" << qint64(2) << "EnrollmentStatus.replied";
        QTest::newRow("blank name falls back to trimmed e-mail")
            << R"({"contact":{"name":"  ","email":" a@b.c "},"status":"WAITING"})"
            << "a@b.c" << qint64(0) << "EnrollmentStatus.waiting";
        QTest::newRow("trimmed name wins")
            << R"({"contact":{"name":" Ann ","email":"a@b.c"},"status":"stopped","contactId":3})"
            << "Ann" << qint64(0) << "EnrollmentStatus.stopped";
        QTest::newRow("lenient times never fail")
            << R"({"nextFireAt":"","lastTouchAt":12,"status":"PENDING"})"
            << "Unnamed contact" << qint64(0) << "EnrollmentStatus.unknown";
    }

    void enrollmentReads()
    {
        QFETCH(QString, json);
        QFETCH(QString, display);
        QFETCH(qint64, currentStep);
        QFETCH(QString, status);
        const auto enrollment = SequenceEnrollment::fromJson(parsed(json));
        QCOMPARE(enrollment.displayContact(), display);
        QCOMPARE(enrollment.currentStep(), currentStep);
        QCOMPARE(enrollmentStatusName(enrollment.status()), status);
        QVERIFY(!enrollment.nextFireAt());
    }

    void libraryEntriesImportedOnlyForTrue_data()
    {
        QTest::addColumn<QString>("imported");
        QTest::addColumn<bool>("expected");
        QTest::newRow("number one") << "1" << false;
        QTest::newRow("text true") << R"("true")" << false;
        QTest::newRow("true") << "true" << true;
    }

    void libraryEntriesImportedOnlyForTrue()
    {
        QFETCH(QString, imported);
        QFETCH(bool, expected);
        const Json json =
            parsed(QStringLiteral(R"({"tag":7,"title":"T","stepCount":3.5,"cadenceLabel":"weekly",)"
                                  R"("imported":%1})")
                       .arg(imported));
        const auto plan = FollowUpPlanLibraryEntry::fromJson(json);
        const auto checkin = CheckinLibraryEntry::fromJson(json);
        QCOMPARE(plan.imported(), expected);
        QCOMPARE(checkin.imported(), expected);
        const auto markedPlan = plan.copyWith();
        const auto markedCheckin = checkin.copyWith();
        QVERIFY(markedPlan.imported());
        QVERIFY(markedCheckin.imported());
        QCOMPARE(markedPlan.tag(), QStringLiteral("7"));
        QCOMPARE(markedPlan.stepCount(), 3);
        QCOMPARE(markedCheckin.cadenceLabel(), QStringLiteral("weekly"));
        QCOMPARE(markedCheckin.title(), QStringLiteral("T"));
    }

    void libraryDetailReadsBriefAsText()
    {
        const auto detail = FollowUpPlanLibraryDetail::fromJson(
            parsed(R"({"tag":1,"title":2,"steps":[{"order":2,"brief":5,"channel":3},)"
                   R"({"order":1,"brief":"hello"},null]})"));
        QCOMPARE(ordersOf(detail.steps()), QStringLiteral("1/0,2/0"));
        QCOMPARE(detail.steps()[1].brief(), std::optional<QString>(QStringLiteral("5")));
        QCOMPARE(detail.title(), QStringLiteral("2"));
        QVERIFY(detail.stopOnReply());
    }

    void importResultsReadAnyObject()
    {
        const Json json = parsed(R"({"sequenceId":5,"routineId":[1],"created":"yes"})");
        QVERIFY(JsonRead::tryFromJson<FollowUpPlanImportResult>(json));
        QVERIFY(JsonRead::tryFromJson<CheckinImportResult>(json));
        QVERIFY(!JsonRead::tryFromJson<CheckinImportResult>(parsed("[]")));
    }
};

KELD_TEST(TestSequencesAndLibraries);
#include "tst_sequences_and_libraries.moc"
