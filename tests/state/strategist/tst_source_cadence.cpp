#include "support/test_registry.h"

#include "models/committed_stream_ref.h"
#include "services/net/dio_exception.h"
#include "state/strategist/source_cadence.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

DioException httpError(int status, const QByteArray& body, Json decoded)
{
    return DioException(DioExceptionType::badResponse, HttpRequest::get(QStringLiteral("/x")),
                        HttpResponse(status, {}, body, std::move(decoded)),
                        QStringLiteral("bad response"));
}

} // namespace

class TestSourceCadence final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wording_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("label");
        QTest::newRow("0: paused") << qint64(0) << "Not checking right now";
        QTest::newRow("negative: paused") << qint64(-5) << "Not checking right now";
        QTest::newRow("15: a choice") << qint64(15) << "Every 15 minutes";
        QTest::newRow("60: a choice") << qint64(60) << "Hourly";
        QTest::newRow("360: a choice") << qint64(360) << "A few times a day";
        QTest::newRow("1440: a choice") << qint64(1440) << "Once a day";
        QTest::newRow("1: singular minute") << qint64(1) << "Every 1 minute";
        QTest::newRow("30 minutes") << qint64(30) << "Every 30 minutes";
        QTest::newRow("59 minutes") << qint64(59) << "Every 59 minutes";
        QTest::newRow("90 is not whole hours") << qint64(90) << "Every 90 minutes";
        QTest::newRow("120 is two hours") << qint64(120) << "Every 2 hours";
        QTest::newRow("2880 stays in hours") << qint64(2880) << "Every 48 hours";
    }

    void wording()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, label);
        QCOMPARE(SourceCadence::displayLabelForMinutes(minutes), label);
    }

    void choicesInOrder()
    {
        QStringList labels;
        QList<qint64> minutes;
        for (const auto& choice : SourceCadence::choices()) {
            labels.append(choice.label);
            minutes.append(choice.minutes);
        }
        QCOMPARE(labels,
                 (QStringList{"Every 15 minutes", "Hourly", "A few times a day", "Once a day"}));
        QCOMPARE(minutes, (QList<qint64>{15, 60, 360, 1440}));
    }

    void initialCadence()
    {
        const auto without = CommittedStreamRef::fromJson(Json{{"id", "s"}, {"label", "News"}});
        const auto zero = CommittedStreamRef::fromJson(
            Json{{"id", "s"}, {"label", "News"}, {"cadenceMinutes", 0}});
        QVERIFY(without && zero);
        QCOMPARE(SourceCadence::initialMinutes(*without), qint64(1440));
        QCOMPARE(SourceCadence::initialMinutes(*zero), qint64(0));
    }

    void readingTheReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("read");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("notice");
        QTest::newRow("applied with a note")
            << QByteArray(R"({"cadenceMinutes":360,"cadenceAdjustment":{"message":"Kept to 6h"}})")
            << true << qint64(360) << "Kept to 6h";
        QTest::newRow("no cadence reads as hourly") << QByteArray("{}") << true << qint64(60) << "";
        QTest::newRow("an adjustment that is not an object is none")
            << QByteArray(R"({"cadenceMinutes":15,"cadenceAdjustment":"x"})") << true << qint64(15)
            << "";
        QTest::newRow("a list is not the stream") << QByteArray("[1]") << false << qint64(0) << "";
        QTest::newRow("text is not the stream") << QByteArray("\"ok\"") << false << qint64(0) << "";
        QTest::newRow("no body") << QByteArray("null") << false << qint64(0) << "";
    }

    void readingTheReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, read);
        QFETCH(qint64, minutes);
        QFETCH(QString, notice);
        const auto applied = SourceCadence::readReply(Json::parse(body.toStdString()));
        QCOMPARE(applied.has_value(), read);
        if (applied) {
            QCOMPARE(applied->minutes, minutes);
            QCOMPARE(applied->adjustment ? applied->adjustment->message() : QString(), notice);
        }
    }

    void failureMessages_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        const QString fallback = QStringLiteral("Could not update \u2014 please try again.");
        QTest::newRow("the service's message")
            << QByteArray(R"({"message":"Too often for this plan"})") << "Too often for this plan";
        QTest::newRow("blank message") << QByteArray(R"({"message":"  "})") << fallback;
        QTest::newRow("message of another type") << QByteArray(R"({"message":4})") << fallback;
        QTest::newRow("no message") << QByteArray(R"({"error":"x"})") << fallback;
        QTest::newRow("no body") << QByteArray("null") << fallback;
        QTest::newRow("a list body") << QByteArray(R"(["message"])") << fallback;
    }

    void failureMessages()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QCOMPARE(
            SourceCadence::failureMessage(httpError(422, body, Json::parse(body.toStdString()))),
            message);
    }

    void otherFailuresGiveTheFixedMessage()
    {
        const QString fallback = QStringLiteral("Could not update \u2014 please try again.");
        const DioException dropped(DioExceptionType::connectionError,
                                   HttpRequest::get(QStringLiteral("/x")), std::nullopt,
                                   QStringLiteral("refused"));
        QCOMPARE(SourceCadence::failureMessage(dropped), fallback);
        QCOMPARE(SourceCadence::failureMessage(std::runtime_error("boom")), fallback);
    }
};

KELD_TEST(TestSourceCadence);
#include "tst_source_cadence.moc"
