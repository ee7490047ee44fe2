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
    ShownKind host(videoProposalKind().entry, video(), kShownCard);
    InteractiveProposalCard* card = shownCard(host.body());
    QCOMPARE(card->fieldBlock("script")->accessibleName(), QStringLiteral("What it covers"));

    ShownKind parts(videoProposalKind().entry,
                    Json::array({video("p1", 30), video("p2", 45), "skipped", video("p3", 45)}),
                    kShownCard);
    VideoPartsProposalCard* partCard = partsCard(parts.body());
    QVERIFY(partCard);
    QCOMPARE(partCard->rows().size(), 3);
    QVERIFY(partCard->summaryText().startsWith(QStringLiteral("3 parts")));
    QCOMPARE(shownCard(parts.body())->heading(), QStringLiteral("Part 1 of 3"));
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
    ShownKind shown(videoProposalKind().entry, item, kShownCard);
    InteractiveProposalCard* card = shownCard(shown.body());
    QCOMPARE(card->fieldKeys().contains("narrationText"), spoken);
    QCOMPARE(card->fieldBlock("script")->accessibleName(),
             spoken ? QStringLiteral("What it shows") : QStringLiteral("What it covers"));
    QCOMPARE(fieldText(shown.body(), "script", "videoScript"),
             spoken ? QStringLiteral("Three charts on feed and energy")
                    : QStringLiteral("Why our eggs cost what they cost"));
    QCOMPARE(segments(shown.body(), "Length") != nullptr, !spoken);
    QCOMPARE(segments(shown.body(), "Writing") != nullptr, !spoken);
    if (spoken) {
        QCOMPARE(fieldText(shown.body(), "narrationText", "videoSpokenWords"),
                 QString(length, QLatin1Char('w')));
        QCOMPARE(fieldDescription(shown.body(), "narrationText"),
                 QStringLiteral("These exact words will be spoken."));
        QCOMPARE(fieldDescription(shown.body(), "script"), QString());
        QCOMPARE(fieldDescription(shown.body(), "durationSec"),
                 QStringLiteral("Set by the script \u2014 the video runs as long as these words "
                                "take to say."));
        QCOMPARE(fieldDescription(shown.body(), "writingStyle"),
                 QStringLiteral("Your script will be read out exactly as written."));
    }
}

void TestVideoProposalBody::presenterKeepsTheVoiceOverValue()
{
    ShownKind shown(videoProposalKind().entry, video(), kShownCard);
    QVERIFY(named<ElegantSwitch>(shown.body(), QStringLiteral("Voice-over"))->isEnabled());
    tapSegment(segments(shown.body(), "Style"), QStringLiteral("Presenter"));
    auto* voiceOver = named<ElegantSwitch>(shown.body(), QStringLiteral("Voice-over"));
    QVERIFY(!voiceOver->isEnabled());
    QVERIFY(voiceOver->value());
    QVERIFY(named<ElegantSwitch>(shown.body(), QStringLiteral("Background music"))->isEnabled());
    QCOMPARE(fieldDescription(shown.body(), "style"),
             QStringLiteral("A presenter reads the script to camera."));
    QCOMPARE(
        fieldDescription(shown.body(), "audio"),
        QStringLiteral("The presenter speaks the script. Add music underneath if you want it."));
    // A tap on the disabled switch changes nothing.
    flip(voiceOver);
    const Json sent = shown.sentItem();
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
    ShownKind shown(videoProposalKind().entry, video(), kShownCard);
    // Reached by flipping the switches from the defaults (voice on, music off).
    if (!narration) {
        flip(named<ElegantSwitch>(shown.body(), QStringLiteral("Voice-over")));
    }
    if (music) {
        flip(named<ElegantSwitch>(shown.body(), QStringLiteral("Background music")));
    }
    QCOMPARE(named<ElegantSwitch>(shown.body(), QStringLiteral("Voice-over"))->value(), narration);
    QCOMPARE(named<ElegantSwitch>(shown.body(), QStringLiteral("Background music"))->value(),
             music);
    QCOMPARE(fieldDescription(shown.body(), "audio"), description);
}

void TestVideoProposalBody::voiceOverOffRemovesTheWritingChoice()
{
    ShownKind shown(videoProposalKind().entry, video(), kShownCard);
    QVERIFY(segments(shown.body(), "Writing"));
    flip(named<ElegantSwitch>(shown.body(), QStringLiteral("Voice-over")));
    QVERIFY(!segments(shown.body(), "Writing"));
    QCOMPARE(fieldDescription(shown.body(), "writingStyle"),
             QStringLiteral("Nothing is spoken, so there is no script to write."));
    QCOMPARE(fieldDescription(shown.body(), "script"), QString());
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
    ShownKind shown(videoProposalKind().entry, items, kShownCard);
    QCOMPARE(partsCard(shown.body())->summaryText(), line);
}

void TestVideoProposalBody::editingOnePartOfThree()
{
    ShownKind shown(videoProposalKind().entry,
                    Json::array({video("p1", 30), video("p2", 45), video("p3", 45)}), kShownCard);
    tap(partsCard(shown.body())->rows().at(1));
    QApplication::processEvents();
    QCOMPARE(shownCard(shown.body())->heading(), QStringLiteral("Part 2 of 3"));
    QCOMPARE(partsCard(shown.body())->rows().at(1)->property("selected").toBool(), true);
    tapSegment(segments(shown.body(), "Quality"), QStringLiteral("Regular"));
    tapSegment(segments(shown.body(), "Length"), QStringLiteral("15s"));
    // The total follows the edited part once a part is selected again.
    tap(partsCard(shown.body())->rows().at(0));
    QApplication::processEvents();
    QCOMPARE(partsCard(shown.body())->summaryText(),
             QStringLiteral("3 parts \u2014 1 minute 30 seconds in total."));
    const Json event =
        videoProposalKind().entry.confirmEvent(nullptr, shown.message, shown.controller)->toJson();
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
    ShownKind kindShown(videoProposalKind().entry, Json::array({first, second}), kShownCard);
    tap(partsCard(kindShown.body())->rows().at(1));
    QApplication::processEvents();
    tapSegment(segments(kindShown.body(), "Look"), QStringLiteral("Restrained"));

    // A redraw keeps the edits and the part shown.
    kindShown.host.showSettled(interruptMessage(Json::array({first, second})),
                               kindShown.controller);
    QCOMPARE(shownCard(kindShown.body())->heading(), QStringLiteral("Part 2 of 2"));
    QCOMPARE(selectedSegment(segments(kindShown.body(), "Look")), QStringLiteral("Restrained"));

    // The same videos in another order start afresh.
    kindShown.host.showSettled(interruptMessage(Json::array({second, first})),
                               kindShown.controller);
    QCOMPARE(shownCard(kindShown.body())->heading(), QStringLiteral("Part 1 of 2"));
    for (int i = 0; i < 2; ++i) {
        partsCard(kindShown.body())->selectPart(i);
        QCOMPARE(selectedSegment(segments(kindShown.body(), "Look")), QStringLiteral("Expressive"));
    }
}

KELD_TEST(TestVideoProposalBody);
#include "tst_video_proposal_body.moc"
