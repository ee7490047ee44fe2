#include "support/test_registry.h"

#include "models/broadcast_batch_approval_payload_v1.h"
#include "proposal_body_host.h"
#include "proposal_kind_samples.h"
#include "proposal_test_support.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/saga_review_grid_artifact.h"
#include "support/loopback_service_host.h"
#include "theme/ui/design_button.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/proposals/broadcast_batch_approval_body.h"
#include "widgets/proposals/broadcast_batch_approval_card_body.h"
#include "widgets/proposals/broadcast_media_chip.h"
#include "widgets/proposals/broadcast_single_item_preview_block.h"

#include <QRegularExpression>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;

namespace {

Json batch(qint64 posts, qint64 flagged, bool preview)
{
    Json payload{{"sagaId", "saga-7"},
                 {"title", "Spring launch"},
                 {"totalPosts", posts},
                 {"flaggedCount", flagged},
                 {"reviewState", "AWAITING_REVIEW"}};
    if (preview) {
        payload["singleItemPreview"] = {
            {"platform", "x"}, {"text", "Our spring menu is here."}, {"targetLabel", "@keldcafe"}};
    }
    return payload;
}

Message broadcastMessage(const Json& payload, const QString& interruptId = QStringLiteral("int-1"))
{
    Message::Fields fields{
        .id = QStringLiteral("msg-1"),
        .conversationId = QStringLiteral("conv-3"),
        .metadata =
            JsonObject(Json{{"payloadKind", "broadcast-batch-approval-v1"}, {"payload", payload}})};
    if (!interruptId.isEmpty()) {
        fields.interruptId = interruptId;
    }
    return Message(std::move(fields));
}

// The batch's body for `payload`, shown.
ShownKind shownBatch(const Json& payload, const QString& interruptId = QStringLiteral("int-1"))
{
    return ShownKind(broadcastBatchApprovalKind().entry, broadcastMessage(payload, interruptId),
                     {.size = {560, 600}});
}

} // namespace

// The batch review's own layout; what releasing and holding back send are rows of the kinds'
// shared tables.
class TestBroadcastBatchApprovalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ChatLinkEnvironment::current() = ChatLinkEnvironment::defaults(); }

    void stateChips_data();
    void stateChips();
    void summaries_data();
    void summaries();
    void batchOfSeveralShowsReviewButton_data();
    void batchOfSeveralShowsReviewButton();
    void singlePostShowsItsPreview();
    void platformLabels_data();
    void platformLabels();
    void mediaChips_data();
    void mediaChips();
    void reviewOpensInTheArtifactPanel();
    void reviewWithoutPanelDoesNothing();
};

void TestBroadcastBatchApprovalBody::stateChips_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tone");
    QTest::newRow("awaiting") << "AWAITING_REVIEW"
                              << "Waiting for your review" << int(ElegantTone::warning);
    QTest::newRow("partly") << "PARTIALLY_RELEASED"
                            << "Partly sent" << int(ElegantTone::info);
    QTest::newRow("sending") << "IN_PROGRESS"
                             << "Sending" << int(ElegantTone::info);
    QTest::newRow("done") << "COMPLETED"
                          << "Done" << int(ElegantTone::success);
    QTest::newRow("held") << "ABANDONED"
                          << "Held back" << int(ElegantTone::neutral);
    QTest::newRow("unknown") << "PAUSED"
                             << "Needs a look" << int(ElegantTone::neutral);
    QTest::newRow("letter case counts") << "completed"
                                        << "Needs a look" << int(ElegantTone::neutral);
}

void TestBroadcastBatchApprovalBody::stateChips()
{
    QFETCH(QString, state);
    QFETCH(QString, text);
    QFETCH(int, tone);
    Json payload = batch(3, 0, false);
    payload["reviewState"] = state.toStdString();
    ShownKind shown = shownBatch(payload);
    auto* chip = shown.body()->findChild<ElegantToneChip*>(QStringLiteral("broadcastStateChip"));
    QVERIFY(chip);
    QCOMPARE(chip->label(), text);
    QCOMPARE(int(chip->tone()), tone);
}

void TestBroadcastBatchApprovalBody::summaries_data()
{
    QTest::addColumn<Json>("payload");
    QTest::addColumn<QString>("summary");
    Json three = batch(3, 0, false);
    QTest::newRow("no channel summaries") << three << "3 items";
    Json one = batch(1, 0, false);
    QTest::newRow("one item keeps the plural") << one << "1 items";
    Json mixed = batch(3, 0, false);
    mixed["channelSummary"] =
        Json::array({{{"platform", "x"}, {"count", 2}, {"mode", "auto"}},
                     {{"platform", "voice"}, {"count", 1}, {"mode", "auto"}}});
    QTest::newRow("posts and a call") << mixed << "2 posts \u00B7 1 call";
    Json units = batch(7, 0, false);
    units["channelSummary"] =
        Json::array({{{"platform", "WhatsApp"}, {"count", 3}, {"mode", "auto"}},
                     {{"platform", "Email"}, {"count", 1}, {"mode", "auto"}},
                     {{"platform", "Twitter"}, {"count", 1}, {"mode", "auto"}},
                     {{"platform", "linkedin"}, {"count", 2}, {"mode", "auto"}}});
    QTest::newRow("units in any letter case")
        << units << "3 messages \u00B7 1 message \u00B7 1 post \u00B7 2 items";
    Json flagged = batch(1, 1, true);
    QTest::newRow("flagged posts need a fix") << flagged << "1 items \u2014 1 need a fix";
}

void TestBroadcastBatchApprovalBody::summaries()
{
    QFETCH(Json, payload);
    ShownKind shown = shownBatch(payload);
    QTEST(namedText(shown.body(), "broadcastSummary"), "summary");
}

void TestBroadcastBatchApprovalBody::batchOfSeveralShowsReviewButton_data()
{
    QTest::addColumn<Json>("payload");
    QTest::addColumn<QString>("label");
    QTest::newRow("three posts") << batch(3, 0, true) << "Review 3 items \u2192";
    QTest::newRow("one post without a preview") << batch(1, 0, false) << "Review 1 item \u2192";
}

void TestBroadcastBatchApprovalBody::batchOfSeveralShowsReviewButton()
{
    QFETCH(Json, payload);
    ShownKind shown = shownBatch(payload);
    auto* body = qobject_cast<BroadcastBatchApprovalCardBody*>(shown.body());
    QVERIFY(body);
    QTEST(body->reviewButton()->accessibleName(), "label");
    QVERIFY(!shown.body()->findChild<BroadcastSingleItemPreviewBlock*>());
    QCOMPARE(namedText(shown.body(), "broadcastTitle"), QStringLiteral("Spring launch"));
}

void TestBroadcastBatchApprovalBody::singlePostShowsItsPreview()
{
    // Flagged or not, one post with its preview is shown in full.
    for (const qint64 flagged : {0, 1}) {
        Json payload = batch(1, flagged, true);
        payload["singleItemPreview"]["media"] = Json::array(
            {{{"type", "image"}, {"url", "https://cdn.example.com/a.png"}}, {{"type", "pdf"}}});
        ShownKind shown = shownBatch(payload);
        auto* preview = shown.body()->findChild<BroadcastSingleItemPreviewBlock*>();
        QVERIFY(preview);
        QCOMPARE(preview->channelLine(), QStringLiteral("X (Twitter) \u00B7 To @keldcafe"));
        QCOMPARE(shown.body()->findChildren<BroadcastMediaChip*>().size(), 2);
        auto* body = qobject_cast<BroadcastBatchApprovalCardBody*>(shown.body());
        QCOMPARE(body->reviewButton()->accessibleName(), QStringLiteral("Review & edit"));
    }
    // Without a target label the channel line is the platform alone.
    Json plain = batch(1, 0, true);
    plain["singleItemPreview"]["targetLabel"] = "";
    plain["singleItemPreview"]["platform"] = "voice";
    ShownKind shown = shownBatch(plain);
    QCOMPARE(shown.body()->findChild<BroadcastSingleItemPreviewBlock*>()->channelLine(),
             QStringLiteral("Voice call"));
}

void TestBroadcastBatchApprovalBody::platformLabels_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("label");
    addTextRow("twitter", {"Twitter", "X (Twitter)"});
    addTextRow("x", {"x", "X (Twitter)"});
    addTextRow("linkedin", {"LINKEDIN", "LinkedIn"});
    addTextRow("youtube", {"youtube", "YouTube"});
    addTextRow("whatsapp", {"whatsapp", "WhatsApp"});
    addTextRow("email", {"email", "Email"});
    addTextRow("voice", {"voice", "Voice call"});
    addTextRow("empty", {"", "This channel"});
    addTextRow("other name gets a capital", {"mastodon", "Mastodon"});
}

void TestBroadcastBatchApprovalBody::platformLabels()
{
    QFETCH(QString, platform);
    QTEST(BroadcastSingleItemPreviewBlock::platformLabel(platform), "label");
}

void TestBroadcastBatchApprovalBody::mediaChips_data()
{
    QTest::addColumn<Json>("media");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("playMark");
    QTest::newRow("video without any address") << Json{{"type", "video"}} << ""
                                               << "video" << false;
    QTest::newRow("video thumbnail wins over its address")
        << Json{{"type", "Video"},
                {"url", "https://cdn.example.com/v.mp4"},
                {"thumbnailUrl", "https://cdn.example.com/v.jpg"}}
        << "https://cdn.example.com/v.jpg"
        << "video" << true;
    QTest::newRow("image address")
        << Json{{"type", "image"}, {"url", "https://cdn.example.com/i.png"}}
        << "https://cdn.example.com/i.png"
        << "image" << false;
    QTest::newRow("voice note is audio")
        << Json{{"type", "voice"}, {"url", "https://a/b.m4a"}} << ""
        << "music" << false;
    QTest::newRow("doc") << Json{{"type", "doc"}} << ""
                         << "file-text" << false;
    QTest::newRow("unknown type") << Json{{"type", "sticker"}} << ""
                                  << "image" << false;
}

void TestBroadcastBatchApprovalBody::mediaChips()
{
    QFETCH(Json, media);
    QFETCH(QString, picture);
    QFETCH(QString, icon);
    QFETCH(bool, playMark);
    const auto record = BroadcastSingleItemMedia::fromJson(media);
    QVERIFY(record);
    QCOMPARE(BroadcastMediaChip::pictureUrl(*record), picture);
    BroadcastMediaChip chip(*record);
    QCOMPARE(QString::fromLatin1(chip.shownPlaceholderIcon().name), icon);
    QCOMPARE(chip.showsPicture(), !picture.isEmpty());
    QCOMPARE(chip.showsPlayMark(), playMark);
}

void TestBroadcastBatchApprovalBody::reviewOpensInTheArtifactPanel()
{
    LoopbackServiceHost service;
    service.fake.on("GET", "/broadcast/saga/saga-7/review",
                    FakeService::Reply::json(
                        nlohmann::ordered_json::parse(R"({"status":"success","data":{"saga":)"
                                                      R"({"id":"saga-7","status":"AWAITING"}}})")));
    auto panel = std::make_unique<ArtifactPanelController>();
    ChatLinkEnvironment::current().panel = [&panel] { return panel.get(); };
    const auto grid = [&panel] {
        return panel->openRecord() ? std::dynamic_pointer_cast<SagaReviewGridArtifact>(
                                         panel->openRecord()->artifact)
                                   : nullptr;
    };
    for (const bool single : {false, true}) {
        panel->close();
        ShownKind shown = shownBatch(batch(single ? 1 : 4, 0, single), QString());
        auto* body = qobject_cast<BroadcastBatchApprovalCardBody*>(shown.body());
        tap(body->reviewButton());
        QVERIFY(grid());
        QCOMPARE(grid()->interruptId(), QStringLiteral("msg-1"));
        QCOMPARE(grid()->sagaId(), QStringLiteral("saga-7"));
        QTRY_VERIFY(grid()->response());
        QVERIFY(panel->isShown());
        QCOMPARE(panel->openRecord()->title, QStringLiteral("Spring launch"));
        QCOMPARE(panel->openRecord()->openedFromConversationId, QStringLiteral("conv-3"));
    }
    // Each review is a new artifact; opening something else forgets the saga.
    const QString first = *panel->openArtifact();
    panel->openSagaReview(QStringLiteral("conv-3"), QStringLiteral("int-1"),
                          QStringLiteral("saga-7"), QStringLiteral("Spring launch"));
    QVERIFY(*panel->openArtifact() != first);
    panel->open(QStringLiteral("art-1"));
    QVERIFY(!grid());
}

void TestBroadcastBatchApprovalBody::reviewWithoutPanelDoesNothing()
{
    ChatLinkEnvironment::current().panel = [] {
        return static_cast<ArtifactPanelController*>(nullptr);
    };
    ShownKind shown = shownBatch(batch(3, 0, false));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no artifact panel")));
    tap(qobject_cast<BroadcastBatchApprovalCardBody*>(shown.body())->reviewButton());
}

KELD_TEST(TestBroadcastBatchApprovalBody);
#include "tst_broadcast_batch_approval_body.moc"
