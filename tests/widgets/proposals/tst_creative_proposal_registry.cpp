#include "support/test_registry.h"

#include "models/chat_payload_kind.h"
#include "single_proposal_test_support.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace SingleProposalTest;

// The registry answers the document, video, story project, presentation and presentation edit
// kinds with their own cards and composers.
class TestCreativeProposalRegistry final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kindsDrawTheirOwnCards_data();
    void kindsDrawTheirOwnCards();
};

void TestCreativeProposalRegistry::kindsDrawTheirOwnCards_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("edited");
    QTest::newRow("document")
        << "document-proposal-v1"
        << R"({"proposalId": "d", "brief": "b"})"
        << "DocumentProposalCard"
        << R"([{"proposalId":"d","brief":"b","title":"Untitled","documentKind":"document","quality":"good","register":"straightforward","targetWords":900}])";
    QTest::newRow("video")
        << "video-proposal-v1"
        << R"({"proposalId": "v", "script": "s"})"
        << "VideoProposalCard"
        << R"([{"proposalId":"v","script":"s","narrationText":null,"covers":"s","summary":"s","style":"motion","durationSec":15,"aspect":"16:9","quality":"good","writingStyle":"straightforward","visualStyle":"expressive","scriptIsProse":false,"scriptWordCount":0,"narration":true,"backgroundMusic":false}])";
    QTest::newRow("story project")
        << "story-project-proposal-v1"
        << R"({"proposalId": "s", "title": "T"})"
        << "StoryProjectProposalCard"
        << R"([{"proposalId":"s","workKind":"story","title":"T","premise":"","characters":"","setting":"","visualStyle":"","chapterPlan":[]}])";
    QTest::newRow("presentation")
        << "presentation-proposal-v1"
        << R"({"proposalIndexId": "p", "spec": {"title": "T"}})"
        << "PresentationProposalCard"
        << R"([{"title":"T","slides":[],"theme":"light","watermark":true,"aspectRatio":"16:9"}])";
    QTest::newRow("presentation edit")
        << "presentation-edit-proposal-v1"
        << R"({"artifactId": "a", "proposalIndexId": "p", "operation": "remove", "slideIndex": 1.9})"
        << "PresentationEditProposalCard"
        << R"([{"artifactId":"a","operation":"remove","slideIndex":1,"toIndex":null}])";
}

void TestCreativeProposalRegistry::kindsDrawTheirOwnCards()
{
    QFETCH(QString, kind);
    QFETCH(QString, payload);
    QFETCH(QString, card);
    QFETCH(QString, edited);
    registerDefaultPayloadKinds();
    const PayloadKindEntry* entry =
        PayloadKindRegistry::instance().entry(*chatPayloadKindFromWire(kind));
    QVERIFY(entry);
    const Message message = ProposalTest::interruptMessage(Json::parse(payload.toStdString()));
    HitlPayloadController controller;
    Host host(entry->render);
    host.render(message, controller);
    QCOMPARE(host.body->objectName(), card);
    QVERIFY(!controller.unreadable);
    QCOMPARE(
        confirmJson(entry->confirmEvent, message, controller),
        QStringLiteral(R"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":)") +
            edited + QLatin1Char('}'));
    QCOMPARE(confirmJson(entry->cancelEvent, message, controller),
             QStringLiteral(R"({"kind":"cancel-proposal-v1","proposalId":"int-1"})"));
}

KELD_TEST(TestCreativeProposalRegistry);
#include "tst_creative_proposal_registry.moc"
