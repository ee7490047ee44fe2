#include "support/test_registry.h"

#include "single_proposal_test_support.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "widgets/proposals/presentation_proposal_body.h"
#include "widgets/proposals/read_only_value.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;
using namespace SingleProposalTest;

namespace {

QString presentationProposalBodyConfirm(const Message& message, HitlPayloadController& controller)
{
    return confirmJson(presentationProposalKind().entry.confirmEvent, message, controller);
}

QStringList slideLines(QWidget* root)
{
    QStringList lines;
    for (auto* row : shownCard(root)->fieldBlock("slides")->findChildren<ElegantBulletRow*>()) {
        lines.append(row->accessibleName());
    }
    return lines;
}

ElegantSelect* shape(QWidget* root)
{
    return named<ElegantSelect>(root, QStringLiteral("Shape"));
}

} // namespace

class TestPresentationProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheDeck();
    void slideLines();
    void deckWithoutSlides();
    void readingTheSettings_data();
    void readingTheSettings();
    void ratioPickerOffersEveryRatio();
    void presetPickerSetsRatioAndPreset();
};

void TestPresentationProposalBody::showsTheDeck()
{
    HitlPayloadController controller;
    Host host(presentationProposalKind().entry.render);
    host.render(interruptMessage(deck()), controller);
    QCOMPARE(fieldDescription(host.body, "aspectRatio"),
             QStringLiteral("The slide proportions. Pick what fits where you'll show this."));
    auto* theme = named<ElegantSegmentedControl>(host.body, QStringLiteral("Theme"));
    QCOMPARE(segmentLabels(theme), (QStringList{"Light", "Dark"}));
    QCOMPARE(selectedSegment(theme), QStringLiteral("Light"));
    auto* watermark = named<ElegantSwitch>(host.body, QStringLiteral("Watermark"));
    QVERIFY(watermark->value());
    QCOMPARE(watermark->label(), QStringLiteral("Stamped with your mark"));
    flip(watermark);
    watermark = named<ElegantSwitch>(host.body, QStringLiteral("Watermark"));
    QVERIFY(!watermark->value());
    QCOMPARE(watermark->label(), QStringLiteral("No watermark"));
}

void TestPresentationProposalBody::slideLines()
{
    HitlPayloadController controller;
    Host host(presentationProposalKind().entry.render);
    host.render(interruptMessage(deck()), controller);
    QCOMPARE(::slideLines(host.body),
             (QStringList{"Where we are \u2014 Sales up 12 %", "Plan \u2014 Three stalls",
                          "Slide 3 \u2014 Growth", "Plan"}));
}

void TestPresentationProposalBody::deckWithoutSlides()
{
    Json proposal = deck();
    proposal["spec"].erase("slides");
    const Message message = interruptMessage(proposal);
    HitlPayloadController controller;
    Host host(presentationProposalKind().entry.render);
    host.render(message, controller);
    QCOMPARE(shownCard(host.body)->fieldBlock("slides")->findChild<ReadOnlyValue*>()->shownLines(),
             QStringList{"\u2014"});
    const Json event =
        Json::parse(presentationProposalBodyConfirm(message, controller).toStdString());
    QCOMPARE(dumped(event["editedPayload"][0]["slides"]), QStringLiteral("[]"));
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
    HitlPayloadController controller;
    Host host(presentationProposalKind().entry.render);
    host.render(interruptMessage(deck(Json::parse(spec.toStdString()))), controller);
    QCOMPARE(selectedSegment(named<ElegantSegmentedControl>(host.body, QStringLiteral("Theme"))),
             theme);
    QCOMPARE(named<ElegantSwitch>(host.body, QStringLiteral("Watermark"))->value(), watermark);
    QCOMPARE(::shape(host.body)->shownText(), shape);
}

void TestPresentationProposalBody::ratioPickerOffersEveryRatio()
{
    HitlPayloadController controller;
    Host host(presentationProposalKind().entry.render);
    host.render(interruptMessage(deck()), controller);
    QCOMPARE(
        selectLabels(shape(host.body)),
        (QStringList{"16:9", "4:3", "16:10", "Vertical (9:16)", "Portrait (3:4)", "Square (1:1)",
                     "Portrait (4:5)", "Print (A4)", "Print (US Letter)", "Portrait (2:3)"}));
    QCOMPARE(shape(host.body)->placeholder(), QStringLiteral("Select"));
}

void TestPresentationProposalBody::presetPickerSetsRatioAndPreset()
{
    const Message message =
        interruptMessage(deck(Json{{"placementPreset", "square-post"}, {"aspectRatio", "1:1"}}));
    HitlPayloadController controller;
    Host host(presentationProposalKind().entry.render);
    host.render(message, controller);
    QCOMPARE(fieldDescription(host.body, "aspectRatio"),
             QStringLiteral("Where this deck is headed. Pick a different placement to change the "
                            "shape."));
    QCOMPARE(selectLabels(shape(host.body)),
             (QStringList{"LinkedIn carousel", "Instagram portrait post", "Story / Reel",
                          "Square post", "Print (A4)", "Print (US Letter)", "Poster / Pin (2:3)",
                          "Widescreen deck", "Classic deck"}));
    QCOMPARE(shape(host.body)->shownText(), QStringLiteral("Square post"));
    choose(shape(host.body), QStringLiteral("Story / Reel"));
    // Still the preset picker: a proposed placement never turns back into a bare ratio.
    QCOMPARE(shape(host.body)->shownText(), QStringLiteral("Story / Reel"));
    const Json event =
        Json::parse(presentationProposalBodyConfirm(message, controller).toStdString());
    QCOMPARE(
        dumped(event["editedPayload"][0]),
        QStringLiteral(
            R"({"title":"Spring market plan","slides":[],"theme":"light","watermark":true,"aspectRatio":"9:16","placementPreset":"story-reel"})"));
}

KELD_TEST(TestPresentationProposalBody);
#include "tst_presentation_proposal_body.moc"
