#include "support/test_registry.h"

#include "single_proposal_test_support.h"
#include "widgets/proposals/document_proposal_body.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;
using namespace SingleProposalTest;

namespace {

} // namespace

// What only a document does; its field descriptions, choices, title and length are rows of the
// kinds' shared tables.
class TestDocumentProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void briefIsShownAsWritten();
    void choosingAPresetLengthDropsTheOddOne();
    void unknownQualityIsSentUnchanged();
};

void TestDocumentProposalBody::briefIsShownAsWritten()
{
    ShownKind shown(documentProposalKind().entry, memo(), kShownCard);
    QCOMPARE(fieldText(shown.body(), "brief", "documentBrief"),
             QStringLiteral("A memo on the Q3 feed costs"));
}

void TestDocumentProposalBody::choosingAPresetLengthDropsTheOddOne()
{
    Json proposal = memo();
    proposal["targetWords"] = 1200;
    ShownKind shown(documentProposalKind().entry, proposal, kShownCard);
    choose(named<ElegantSelect>(shown.body(), QStringLiteral("Length")),
           QStringLiteral("3000 words"));
    QVERIFY(!named<ElegantSelect>(shown.body(), QStringLiteral("Length")));
    auto* length = named<ElegantSegmentedControl>(shown.body(), QStringLiteral("Length"));
    QVERIFY(length);
    QCOMPARE(optionLabels(length), (QStringList{"400", "900", "1500", "3000"}));
    QCOMPARE(selectedSegment(length), QStringLiteral("3000"));
    QCOMPARE(fieldDescription(shown.body(), "targetWords"),
             QStringLiteral("3000 words \u00B7 ~12 min to read"));
    QCOMPARE(jsonText(shown.sentItem()["targetWords"]), jsonText(Json(3000)));
}

void TestDocumentProposalBody::unknownQualityIsSentUnchanged()
{
    Json proposal = memo();
    proposal["quality"] = "premium";
    proposal["register"] = "poetic";
    ShownKind shown(documentProposalKind().entry, proposal, kShownCard);
    QCOMPARE(fieldDescription(shown.body(), "quality"), QString());
    QCOMPARE(fieldDescription(shown.body(), "register"), QString());
    QCOMPARE(
        selectedSegment(named<ElegantSegmentedControl>(shown.body(), QStringLiteral("Quality"))),
        QString());
    Json sent = shown.sentItem();
    QCOMPARE(jsonText(sent["quality"]), jsonText(Json("premium")));
    QCOMPARE(jsonText(sent["register"]), jsonText(Json("poetic")));
    tapSegment(named<ElegantSegmentedControl>(shown.body(), QStringLiteral("Quality")),
               QStringLiteral("Regular"));
    QVERIFY(fieldDescription(shown.body(), "quality")
                .endsWith(QStringLiteral("Good for a first pass or something internal.")));
    sent = shown.sentItem();
    QCOMPARE(jsonText(sent["quality"]), jsonText(Json("regular")));
}

KELD_TEST(TestDocumentProposalBody);
#include "tst_document_proposal_body.moc"
