#include "support/test_registry.h"

#include "single_proposal_test_support.h"
#include "widgets/proposals/proposal_card_host.h"
#include "widgets/proposals/video_parts_proposal_card.h"
#include "widgets/proposals/video_proposal_body.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;
using namespace SingleProposalTest;

namespace {

ElegantSegmentedControl* segments(QWidget* root, const char* name)
{
    return named<ElegantSegmentedControl>(root, QString::fromLatin1(name));
}

VideoPartsProposalCard* partsCard(QWidget* root)
{
    return qobject_cast<VideoPartsProposalCard*>(root);
}

} // namespace

// What only a video does; its field descriptions, choices and length are rows of the kinds'
// shared tables.
class TestVideoProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneVideoOrParts();
    void spokenWords_data();
    void spokenWords();
    void presenterKeepsTheVoiceOverValue();
    void sound_data();
    void sound();
    void voiceOverOffRemovesTheWritingChoice();
    void totalOfTheParts_data();
    void totalOfTheParts();
    void editingOnePartOfThree();
    void editsSurviveRenderingAgainInTheSameOrder();
};

void TestVideoProposalBody::oneVideoOrParts()
{
    HitlPayloadController controller;
    BodyHost host(videoProposalKind().entry.render, kCardWindow);
    host.showSettled(interruptMessage(video()), controller);
    InteractiveProposalCard* card = shownCard(host.body);
    QCOMPARE(card->fieldBlock("script")->accessibleName(), QStringLiteral("What it covers"));
    QCOMPARE(fieldDescription(host.body, "script"),
             QStringLiteral("The voice-over is written from this."));
    QCOMPARE(fieldDescription(host.body, "style"),
             QStringLiteral("Animated graphics and type. No one on screen."));
    QCOMPARE(fieldDescription(host.body, "aspect"),
             QStringLiteral("Wide \u2014 YouTube, a website, a screen in the room."));
    QCOMPARE(selectedSegment(segments(host.body, "Style")), QStringLiteral("Animated"));

    HitlPayloadController partsController;
    BodyHost parts(videoProposalKind().entry.render, kCardWindow);
    parts.showSettled(interruptMessage(Json::array(
                          {video("p1", 30), video("p2", 45), "skipped", video("p3", 45)})),
                      partsController);
    VideoPartsProposalCard* partCard = partsCard(parts.body);
    QVERIFY(partCard);
    QCOMPARE(partCard->rows().size(), 3);
    QVERIFY(partCard->summaryText().startsWith(QStringLiteral("3 parts")));
    QCOMPARE(shownCard(parts.body)->heading(), QStringLiteral("Part 1 of 3"));
}

void TestVideoProposalBody::spokenWords_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("spoken");
    QTest::newRow("5,000 characters are spoken") << 5000 << true;
    QTest::newRow("5,001 characters count as none") << 5001 << false;
    QTest::newRow("blanks count as none") << 0 << false;
}

void TestVideoProposalBody::spokenWords()
{
    QFETCH(int, length);
    QFETCH(bool, spoken);
    Json item = video();
    item["covers"] = "Three charts on feed and energy";
    item["narrationText"] = ("  " + std::string(size_t(length), 'w') + "  ");
    HitlPayloadController controller;
    BodyHost host(videoProposalKind().entry.render, kCardWindow);
    host.showSettled(interruptMessage(item), controller);
    InteractiveProposalCard* card = shownCard(host.body);
    QCOMPARE(card->fieldKeys().contains("narrationText"), spoken);
    QCOMPARE(card->fieldBlock("script")->accessibleName(),
             spoken ? QStringLiteral("What it shows") : QStringLiteral("What it covers"));
    QCOMPARE(fieldText(host.body, "script", "videoScript"),
             spoken ? QStringLiteral("Three charts on feed and energy")
                    : QStringLiteral("Why our eggs cost what they cost"));
    QCOMPARE(segments(host.body, "Length") != nullptr, !spoken);
    QCOMPARE(segments(host.body, "Writing") != nullptr, !spoken);
    if (spoken) {
        QCOMPARE(fieldText(host.body, "narrationText", "videoSpokenWords"),
                 QString(length, QLatin1Char('w')));
        QCOMPARE(fieldDescription(host.body, "narrationText"),
                 QStringLiteral("These exact words will be spoken."));
        QCOMPARE(fieldDescription(host.body, "script"), QString());
        QCOMPARE(fieldDescription(host.body, "durationSec"),
                 QStringLiteral("Set by the script \u2014 the video runs as long as these words "
                                "take to say."));
        QCOMPARE(fieldDescription(host.body, "writingStyle"),
                 QStringLiteral("Your script will be read out exactly as written."));
    }
}

void TestVideoProposalBody::presenterKeepsTheVoiceOverValue()
{
    const Message message = interruptMessage(video());
    HitlPayloadController controller;
    BodyHost host(videoProposalKind().entry.render, kCardWindow);
    host.showSettled(message, controller);
    QVERIFY(named<ElegantSwitch>(host.body, QStringLiteral("Voice-over"))->isEnabled());
    tapSegment(segments(host.body, "Style"), QStringLiteral("Presenter"));
    auto* voiceOver = named<ElegantSwitch>(host.body, QStringLiteral("Voice-over"));
    QVERIFY(!voiceOver->isEnabled());
    QVERIFY(voiceOver->value());
    QVERIFY(named<ElegantSwitch>(host.body, QStringLiteral("Background music"))->isEnabled());
    QCOMPARE(fieldDescription(host.body, "style"),
             QStringLiteral("A presenter reads the script to camera."));
    QCOMPARE(
        fieldDescription(host.body, "audio"),
        QStringLiteral("The presenter speaks the script. Add music underneath if you want it."));
    // A tap on the disabled switch changes nothing.
    flip(voiceOver);
    const Json sent = sentItem(videoProposalKind().entry.confirmEvent, message, controller);
    QCOMPARE(jsonText(sent["style"]), QStringLiteral("\"avatar\""));
    QCOMPARE(jsonText(sent["narration"]), QStringLiteral("true"));
}

void TestVideoProposalBody::sound_data()
{
    QTest::addColumn<bool>("narration");
    QTest::addColumn<bool>("music");
    QTest::addColumn<QString>("description");
    QTest::newRow("voice and music") << true << true
                                     << "Voice-over and music, on separate tracks \u2014 music "
                                        "sits under the voice.";
    QTest::newRow("voice only") << true << false << "A voice reads it out over the animation.";
    QTest::newRow("music only") << false << true << "Music only \u2014 no one speaks.";
    QTest::newRow("silent") << false << false << "Silent. The animation carries it on its own.";
}

void TestVideoProposalBody::sound()
{
    QFETCH(bool, narration);
    QFETCH(bool, music);
    QFETCH(QString, description);
    HitlPayloadController controller;
    BodyHost host(videoProposalKind().entry.render, kCardWindow);
    host.showSettled(interruptMessage(video()), controller);
    // Reached by flipping the switches from the defaults (voice on, music off).
    if (!narration) {
        flip(named<ElegantSwitch>(host.body, QStringLiteral("Voice-over")));
    }
    if (music) {
        flip(named<ElegantSwitch>(host.body, QStringLiteral("Background music")));
    }
    QCOMPARE(named<ElegantSwitch>(host.body, QStringLiteral("Voice-over"))->value(), narration);
    QCOMPARE(named<ElegantSwitch>(host.body, QStringLiteral("Background music"))->value(), music);
    QCOMPARE(fieldDescription(host.body, "audio"), description);
}

void TestVideoProposalBody::voiceOverOffRemovesTheWritingChoice()
{
    HitlPayloadController controller;
    BodyHost host(videoProposalKind().entry.render, kCardWindow);
    host.showSettled(interruptMessage(video()), controller);
    QVERIFY(segments(host.body, "Writing"));
    flip(named<ElegantSwitch>(host.body, QStringLiteral("Voice-over")));
    QVERIFY(!segments(host.body, "Writing"));
    QCOMPARE(fieldDescription(host.body, "writingStyle"),
             QStringLiteral("Nothing is spoken, so there is no script to write."));
    QCOMPARE(fieldDescription(host.body, "script"), QString());
}

void TestVideoProposalBody::totalOfTheParts_data()
{
    QTest::addColumn<QList<int>>("seconds");
    QTest::addColumn<QString>("line");
    QTest::newRow("whole minutes")
        << QList<int>{30, 45, 45} << "3 parts \u2014 2 minutes in total.";
    QTest::newRow("under a minute") << QList<int>{20, 25} << "2 parts \u2014 45 seconds in total.";
    QTest::newRow("one minute and seconds")
        << QList<int>{60, 15} << "2 parts \u2014 1 minute 15 seconds in total.";
}

void TestVideoProposalBody::totalOfTheParts()
{
    QFETCH(QList<int>, seconds);
    QFETCH(QString, line);
    Json items = Json::array();
    for (int i = 0; i < seconds.size(); ++i) {
        items.push_back(video(QStringLiteral("p%1").arg(i).toUtf8().constData(), seconds[i]));
    }
    HitlPayloadController controller;
    BodyHost host(videoProposalKind().entry.render, kCardWindow);
    host.showSettled(interruptMessage(items), controller);
    QCOMPARE(partsCard(host.body)->summaryText(), line);
}

void TestVideoProposalBody::editingOnePartOfThree()
{
    const Message message =
        interruptMessage(Json::array({video("p1", 30), video("p2", 45), video("p3", 45)}));
    HitlPayloadController controller;
    BodyHost host(videoProposalKind().entry.render, kCardWindow);
    host.showSettled(message, controller);
    tap(partsCard(host.body)->rows().at(1));
    QApplication::processEvents();
    QCOMPARE(shownCard(host.body)->heading(), QStringLiteral("Part 2 of 3"));
    QCOMPARE(partsCard(host.body)->rows().at(1)->property("selected").toBool(), true);
    tapSegment(segments(host.body, "Quality"), QStringLiteral("Regular"));
    tapSegment(segments(host.body, "Length"), QStringLiteral("15s"));
    // The total follows the edited part once a part is selected again.
    tap(partsCard(host.body)->rows().at(0));
    QApplication::processEvents();
    QCOMPARE(partsCard(host.body)->summaryText(),
             QStringLiteral("3 parts \u2014 1 minute 30 seconds in total."));
    const Json event =
        videoProposalKind().entry.confirmEvent(nullptr, message, controller)->toJson();
    QCOMPARE(int(event["editedPayload"].size()), 3);
    const Json proposed = VideoProposalPayloadV1::fromJson(video("p1", 30))->toJson();
    QCOMPARE(jsonText(event["editedPayload"][0]), jsonText(proposed));
    Json second = VideoProposalPayloadV1::fromJson(video("p2", 45))->toJson();
    second["durationSec"] = 15;
    second["quality"] = "regular";
    QCOMPARE(jsonText(event["editedPayload"][1]), jsonText(second));
    QCOMPARE(jsonText(event["editedPayload"][2]),
             jsonText(VideoProposalPayloadV1::fromJson(video("p3", 45))->toJson()));
}

void TestVideoProposalBody::editsSurviveRenderingAgainInTheSameOrder()
{
    const Json first = video("p1");
    const Json second = video("p2");
    HitlPayloadController controller;
    BodyHost host(videoProposalKind().entry.render, kCardWindow);
    host.showSettled(interruptMessage(Json::array({first, second})), controller);
    tap(partsCard(host.body)->rows().at(1));
    QApplication::processEvents();
    tapSegment(segments(host.body, "Look"), QStringLiteral("Restrained"));

    // A redraw keeps the edits and the part shown.
    host.showSettled(interruptMessage(Json::array({first, second})), controller);
    QCOMPARE(shownCard(host.body)->heading(), QStringLiteral("Part 2 of 2"));
    QCOMPARE(selectedSegment(segments(host.body, "Look")), QStringLiteral("Restrained"));

    // The same videos in another order start afresh.
    host.showSettled(interruptMessage(Json::array({second, first})), controller);
    QCOMPARE(shownCard(host.body)->heading(), QStringLiteral("Part 1 of 2"));
    for (int i = 0; i < 2; ++i) {
        partsCard(host.body)->selectPart(i);
        QCOMPARE(selectedSegment(segments(host.body, "Look")), QStringLiteral("Expressive"));
    }
}

KELD_TEST(TestVideoProposalBody);
#include "tst_video_proposal_body.moc"
