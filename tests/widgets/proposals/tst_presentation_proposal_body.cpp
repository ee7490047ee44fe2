#include "support/test_registry.h"

#include "single_proposal_test_support.h"
#include "widgets/proposals/presentation_proposal_body.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;
using namespace SingleProposalTest;

namespace {

ElegantSelect* shape(QWidget* root)
{
    return named<ElegantSelect>(root, QStringLiteral("Shape"));
}

} // namespace

// What only a deck does; its field descriptions and choices as first shown are rows of the
// kinds' shared tables.
class TestPresentationProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void watermarkSaysWhetherItIsOn();
    void slideLines();
    void deckWithoutSlides();
    void readingTheSettings_data();
    void readingTheSettings();
    void presetPickerSetsRatioAndPreset();
};

void TestPresentationProposalBody::watermarkSaysWhetherItIsOn()
{
    ShownKind shown(presentationProposalKind().entry, deck(), kShownCard);
    auto* watermark = named<ElegantSwitch>(shown.body(), QStringLiteral("Watermark"));
    QVERIFY(watermark->value());
    QCOMPARE(watermark->label(), QStringLiteral("Stamped with your mark"));
    flip(watermark);
    watermark = named<ElegantSwitch>(shown.body(), QStringLiteral("Watermark"));
    QVERIFY(!watermark->value());
    QCOMPARE(watermark->label(), QStringLiteral("No watermark"));
}

void TestPresentationProposalBody::slideLines()
{
    ShownKind shown(presentationProposalKind().entry, deck(), kShownCard);
    QCOMPARE(bulletLines(shown.body(), "slides"),
             (QStringList{"Where we are \u2014 Sales up 12 %", "Plan \u2014 Three stalls",
                          "Slide 3 \u2014 Growth", "Plan"}));
}

void TestPresentationProposalBody::deckWithoutSlides()
{
    Json proposal = deck();
    proposal["spec"].erase("slides");
    ShownKind shown(presentationProposalKind().entry, proposal, kShownCard);
    QCOMPARE(readOnlyValueLines(shown.body(), "slides"), QStringList{"\u2014"});
    QCOMPARE(jsonText(shown.sentItem()["slides"]), QStringLiteral("[]"));
}

void TestPresentationProposalBody::readingTheSettings_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("watermark");
    QTest::addColumn<QString>("shape");
    QTest::newRow("dark in any case") << R"({"theme": "Dark"})"
                                      << "Dark" << true << "16:9";
    QTest::newRow("another word is light") << R"({"theme": "night"})"
                                           << "Light" << true << "16:9";
    QTest::newRow("a null watermark is on") << R"({"watermark": null})"
                                            << "Light" << true << "16:9";
    QTest::newRow("only false turns it off") << R"({"watermark": false})"
                                             << "Light" << false << "16:9";
    QTest::newRow("an unlisted ratio is widescreen") << R"({"aspectRatio": "21:9"})"
                                                     << "Light" << true << "16:9";
    QTest::newRow("a listed ratio") << R"({"aspectRatio": "A4"})"
                                    << "Light" << true << "Print (A4)";
}

void TestPresentationProposalBody::readingTheSettings()
{
    QFETCH(QString, spec);
    QFETCH(QString, theme);
    QFETCH(bool, watermark);
    QFETCH(QString, shape);
    ShownKind shown(presentationProposalKind().entry, deck(Json::parse(spec.toStdString())),
                    kShownCard);
    QCOMPARE(selectedSegment(named<ElegantSegmentedControl>(shown.body(), QStringLiteral("Theme"))),
             theme);
    QCOMPARE(named<ElegantSwitch>(shown.body(), QStringLiteral("Watermark"))->value(), watermark);
    QCOMPARE(::shape(shown.body())->shownText(), shape);
}

void TestPresentationProposalBody::presetPickerSetsRatioAndPreset()
{
    ShownKind shown(presentationProposalKind().entry,
                    deck(Json{{"placementPreset", "square-post"}, {"aspectRatio", "1:1"}}),
                    kShownCard);
    choose(shape(shown.body()), QStringLiteral("Story / Reel"));
    // Still the preset picker: a proposed placement never turns back into a bare ratio.
    QCOMPARE(shape(shown.body())->shownText(), QStringLiteral("Story / Reel"));
    QCOMPARE(
        jsonText(shown.sentItem()),
        QStringLiteral(
            R"({"title":"Spring market plan","slides":[],"theme":"light","watermark":true,"aspectRatio":"9:16","placementPreset":"story-reel"})"));
}

KELD_TEST(TestPresentationProposalBody);
#include "tst_presentation_proposal_body.moc"
