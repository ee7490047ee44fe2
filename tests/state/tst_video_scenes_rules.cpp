#include <nlohmann/json.hpp>

#include "support/test_registry.h"

#include "state/studio/video_scenes_rules.h"

#include <QTest>

namespace VideoScenesRulesTest {

using Json = nlohmann::ordered_json;

Json sceneClip(const char* id, qint64 start, qint64 in, qint64 out, double speed = 1)
{
    return Json{
        {"id", id}, {"start", start}, {"sourceIn", in}, {"sourceOut", out}, {"speed", speed}};
}

QList<qint64> startsOf(const Json& clips)
{
    QList<qint64> starts;
    for (const Json& clip : clips) {
        starts.append(clip.at("start").get<qint64>());
    }
    return starts;
}

QStringList idsOf(const Json& clips)
{
    QStringList ids;
    for (const Json& clip : clips) {
        ids.append(QString::fromStdString(clip.at("id").get<std::string>()));
    }
    return ids;
}

} // namespace VideoScenesRulesTest

// The scenes page's edits without a window: scenes end to end after every change, a reorder as
// the list reports it, the clip sheet's check and the values it writes back.
class TestVideoScenesRules final : public QObject {
    Q_OBJECT
    using Json = nlohmann::ordered_json;

private Q_SLOTS:
    void movingTheLastSceneToTheTopRestartsEveryScene()
    {
        using namespace VideoScenesRulesTest;
        Json clips = Json::array({sceneClip("a", 0, 0, 4000), sceneClip("b", 4000, 0, 3000),
                                  sceneClip("c", 7000, 500, 2500)});
        VideoScenesRules::reorder(clips, 2, 0);
        QCOMPARE(idsOf(clips), (QStringList{"c", "a", "b"}));
        QCOMPARE(startsOf(clips), (QList<qint64>{0, 2000, 6000}));
    }

    void aReorderCountsTheNewPlaceBeforeTheRemoval()
    {
        using namespace VideoScenesRulesTest;
        Json clips = Json::array({sceneClip("a", 0, 0, 1000), sceneClip("b", 1000, 0, 1000),
                                  sceneClip("c", 2000, 0, 1000)});
        // Dropping the first row below the second (gap 2) puts it second.
        VideoScenesRules::reorder(clips, 0, 2);
        QCOMPARE(idsOf(clips), (QStringList{"b", "a", "c"}));
        // Dropping it after the last (gap 3) puts it last.
        VideoScenesRules::reorder(clips, 0, 3);
        QCOMPARE(idsOf(clips), (QStringList{"a", "c", "b"}));
        // A position outside the list changes nothing.
        VideoScenesRules::reorder(clips, 5, 0);
        QCOMPARE(idsOf(clips), (QStringList{"a", "c", "b"}));
    }

    void speedTwoHalvesTheLengthOnTheTimeline()
    {
        using namespace VideoScenesRulesTest;
        Json clips = Json::array({sceneClip("a", 0, 0, 4000, 2), sceneClip("b", 4000, 0, 4000),
                                  sceneClip("c", 8000, 0, 4000)});
        VideoScenesRules::recomputeStarts(clips);
        QCOMPARE(startsOf(clips), (QList<qint64>{0, 2000, 6000}));
        // A negative source counts as no length; a missing speed as 1.
        Json odd = Json::array({Json{{"sourceIn", 500}, {"sourceOut", 100}},
                                Json{{"sourceIn", 0}, {"sourceOut", 900}},
                                Json{{"sourceIn", 0}, {"sourceOut", 1}}});
        VideoScenesRules::recomputeStarts(odd);
        QCOMPARE(startsOf(odd), (QList<qint64>{0, 0, 900}));
    }

    void validation_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a number") << "a"
                                      << "2"
                                      << "Enter valid numbers for start and end.";
        QTest::newRow("empty end") << "1"
                                   << ""
                                   << "Enter valid numbers for start and end.";
        QTest::newRow("negative start") << "-1"
                                        << "2"
                                        << "Start can't be negative.";
        QTest::newRow("50 ms") << "2"
                               << "2.05"
                               << "End must be after start.";
        QTest::newRow("end before start") << "3"
                                          << "2"
                                          << "End must be after start.";
        QTest::newRow("100 ms") << "2"
                                << "2.1"
                                << "";
        QTest::newRow("whole seconds") << "0"
                                       << "4"
                                       << "";
    }

    void validation()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        QCOMPARE(VideoScenesRules::validationMessage(start, end).value_or(QString()), message);
        QCOMPARE(VideoScenesRules::isValid(start, end), message.isEmpty());
    }

    void theSheetWritesWholeMillisecondsAndTwoDecimals()
    {
        const Json clip{{"id", "x"},
                        {"start", 300},
                        {"sourceIn", 1234},
                        {"sourceOut", 5678},
                        {"metadata", Json{{"name", "Intro"}}}};
        QCOMPARE(VideoScenesRules::secondsText(1234), QStringLiteral("1.2"));
        QCOMPARE(VideoScenesRules::secondsText(5678), QStringLiteral("5.7"));
        const Json out = VideoScenesRules::appliedClip(clip, 1.2, 5.7, 1.234, 0.8049);
        QCOMPARE(out.at("sourceIn").get<qint64>(), qint64(1200));
        QCOMPARE(out.at("sourceOut").get<qint64>(), qint64(5700));
        QCOMPARE(out.at("speed").get<double>(), 1.23);
        QCOMPARE(out.at("gain").get<double>(), 0.8);
        // Every other key stays as it was.
        QCOMPARE(out.at("start").get<qint64>(), qint64(300));
        QVERIFY(out.at("metadata") == clip.at("metadata"));
        QCOMPARE(out.at("id").get<std::string>(), std::string("x"));
    }
};

KELD_TEST(TestVideoScenesRules);
#include "tst_video_scenes_rules.moc"
