#include "support/test_registry.h"

#include "single_proposal_test_support.h"
#include "widgets/proposals/document_proposal_body.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;
using namespace SingleProposalTest;

namespace {

Json documentProposalBodySent(const Message& message, HitlPayloadController& controller)
{
    return sentItem(documentProposalKind().entry.confirmEvent, message, controller);
}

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
    HitlPayloadController controller;
    BodyHost host(documentProposalKind().entry.render, kCardWindow);
    host.showSettled(interruptMessage(memo()), controller);
    QCOMPARE(fieldText(host.body, "brief", "documentBrief"),
             QStringLiteral("A memo on the Q3 feed costs"));
}

void TestDocumentProposalBody::choosingAPresetLengthDropsTheOddOne()
{
    Json proposal = memo();
    proposal["targetWords"] = 1200;
    const Message message = interruptMessage(proposal);
    HitlPayloadController controller;
    BodyHost host(documentProposalKind().entry.render, kCardWindow);
    host.showSettled(message, controller);
    choose(named<ElegantSelect>(host.body, QStringLiteral("Length")), QStringLiteral("3000 words"));
    QVERIFY(!named<ElegantSelect>(host.body, QStringLiteral("Length")));
    auto* length = named<ElegantSegmentedControl>(host.body, QStringLiteral("Length"));
    QVERIFY(length);
    QCOMPARE(segmentLabels(length), (QStringList{"400", "900", "1500", "3000"}));
    QCOMPARE(selectedSegment(length), QStringLiteral("3000"));
    QCOMPARE(fieldDescription(host.body, "targetWords"),
             QStringLiteral("3000 words \u00B7 ~12 min to read"));
    QCOMPARE(jsonText(documentProposalBodySent(message, controller)["targetWords"]),
             jsonText(Json(3000)));
}

void TestDocumentProposalBody::unknownQualityIsSentUnchanged()
{
    Json proposal = memo();
    proposal["quality"] = "premium";
    proposal["register"] = "poetic";
    const Message message = interruptMessage(proposal);
    HitlPayloadController controller;
    BodyHost host(documentProposalKind().entry.render, kCardWindow);
    host.showSettled(message, controller);
    QCOMPARE(fieldDescription(host.body, "quality"), QString());
    QCOMPARE(fieldDescription(host.body, "register"), QString());
    QCOMPARE(selectedSegment(named<ElegantSegmentedControl>(host.body, QStringLiteral("Quality"))),
             QString());
    Json sent = documentProposalBodySent(message, controller);
    QCOMPARE(jsonText(sent["quality"]), jsonText(Json("premium")));
    QCOMPARE(jsonText(sent["register"]), jsonText(Json("poetic")));
    tapSegment(named<ElegantSegmentedControl>(host.body, QStringLiteral("Quality")),
               QStringLiteral("Regular"));
    QVERIFY(fieldDescription(host.body, "quality")
                .endsWith(QStringLiteral("Good for a first pass or something internal.")));
    sent = documentProposalBodySent(message, controller);
    QCOMPARE(jsonText(sent["quality"]), jsonText(Json("regular")));
}

KELD_TEST(TestDocumentProposalBody);
#include "tst_document_proposal_body.moc"
