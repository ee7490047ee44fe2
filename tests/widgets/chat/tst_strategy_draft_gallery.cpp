#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "services/tst_dio_client_support.h"
#include "support/gallery_support.h"

#include "theme/app_fonts.h"

#include "models/message.h"
#include "models/strategy_draft_payload_v1.h"
#include "models/strategy_draft_payload_v2.h"
#include "theme/ui/ink_tap_surface.h"
#include "widgets/chat/expandable_reveal.h"
#include "widgets/chat/strategy_draft_card_message.h"
#include "widgets/chat/strategy_draft_ratification_card_v3.h"
#include "widgets/chat/strategy_sheet/source_cadence_row.h"
#include "widgets/chat/strategy_sheet/strategy_draft_v2_sheet.h"

#include <QFileInfo>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

Json v1Draft()
{
    return Json::parse(R"({
        "narrative": "Regulars come back when they feel seen. Quick, warm replies to people who already talk about you turn browsers into Saturday bookings.",
        "conversationId": "c-1",
        "goalSummary": "Fill the Saturday tables at the bakery",
        "subjects": [
            {"proposalId": "s1", "proposedName": "Rival", "category": "BUSINESS",
             "identifiers": {"twitter": ["crumbco"], "linkedin": "crumb-and-co",
                             "youtube": "CrumbKitchen", "website": "crumb.co",
                             "keywords": ["sourdough", "weekend brunch"]},
             "reasoning": "They set the tone for brunch in the neighbourhood."}
        ],
        "decisions": [
            {"proposalId": "d1", "name": "Watch", "templateKey": "watch",
             "cadence": {"requested": "hourly", "clampedMinutes": 60},
             "boundTo": ["keyword: pastry box", "keyword:brunch"],
             "reasoning": "Brunch searches peak on Friday evenings.",
             "actions": [{"prose": "Reply to every brunch post that mentions the street. Keep it warm, short and in your voice."},
                         {"prose": "Log each mention in the weekly sheet"}]}
        ],
        "routines": [
            {"routineType": "Friday teaser", "description": "A short post about the weekend special, with a photo from the morning bake.",
             "cadence": "Fridays at 4 pm"}
        ]
    })");
}

Json v2Draft()
{
    return Json::parse(R"({
        "proposedName": "Weekend regulars",
        "proposedNarrative": "Reply quickly to local food chatter and remind people of the weekend special.",
        "streams": [
            {"id": "s1", "label": "Local food news", "provider": "news", "cadenceMinutes": 60},
            {"id": "s2", "label": "Mentions on X", "provider": "twitter", "cadenceMinutes": 15},
            {"id": "s3", "label": "Bakery calendar", "provider": "google_calendar"}
        ],
        "routines": [
            {"id": "r1", "name": "Friday teaser", "cadenceLabel": "Fridays at 4 pm"},
            {"id": "r2", "name": "Monday recap", "cadenceLabel": " "}
        ],
        "attachToStrategy": {"id": "st-1", "name": "Spring push", "paused": true}
    })");
}

QWidget* mount(Gallery::Backdrop* root, bool dark, double zoom, QWidget* content)
{
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(content);
    layout->addStretch(1);
    // After mounting, so that the text fields pick up the look as well.
    Gallery::applyLook(root, dark, zoom);
    return content;
}

} // namespace

class TestStrategyDraftGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_fixture.storeTokens(QStringLiteral("tok-1"), QStringLiteral("ref-1"), 3600'000);
    }
    void cleanup() { m_fixture.tearDown(); }

    void ratificationCard_data() { Gallery::addLookRows(); }
    void ratificationCard()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        Gallery::Backdrop root;
        auto* card = new StrategyDraftRatificationCardV3(
            *StrategyDraftPayloadV1::fromJson(v1Draft()), false, [] {}, [] {});
        mount(&root, dark, zoom, card);
        root.show();
        card->toggleRow(0);
        const QString path = Gallery::save(
            &root, QStringLiteral("strategy_draft_card_%1").arg(Gallery::tag(dark, zoom)),
            QSize(640, 1180) * zoom);
        QVERIFY(QFileInfo::exists(path));
    }

    void draftSheet_data() { Gallery::addLookRows(); }
    void draftSheet()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        m_fixture.fake().on(
            "PATCH", QStringLiteral("/bios/input-streams/s2"),
            FakeService::Reply::json(
                Json{{"cadenceMinutes", 60},
                     {"cadenceAdjustment",
                      {{"message", "Mentions on X refresh hourly at most on your plan."}}}}));
        m_fixture.fake().on(
            "PATCH", QStringLiteral("/bios/input-streams/s3"),
            FakeService::Reply::json(Json::object()).withDelay(std::chrono::seconds(5)));
        Gallery::Backdrop root;
        auto* sheet = new StrategyDraftV2Sheet(
            *StrategyDraftPayloadV2::fromJson(v2Draft()), false,
            [](const QString&, const QString&) {}, [] {});
        mount(&root, dark, zoom, sheet);
        root.show();
        sheet->watchRows().at(1)->pickCadence(60);
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->watchRows().at(1)->isSaving(), 3000);
        sheet->calendarRows().first()->pickCadence(360);
        QTest::mouseClick(sheet->noteToggle(), Qt::LeftButton);
        QTRY_VERIFY(sheet->isNoteOpen());
        auto* reveal = sheet->findChild<ExpandableReveal*>();
        QVERIFY(reveal);
        sheet->noteToggle()->setHoveredForTest(false);
        // The note opens, the ripple ends and the hover wash fades out before the shot.
        QVERIFY(SettleWait::finished(&root));
        QVERIFY(!reveal->isAnimating());
        QVERIFY(!sheet->noteToggle()->isRippling());
        if (QWidget* focused = root.focusWidget()) {
            focused->clearFocus();
        }
        const QString path = Gallery::save(
            &root, QStringLiteral("strategy_draft_sheet_%1").arg(Gallery::tag(dark, zoom)),
            QSize(640, 1080) * zoom);
        QVERIFY(QFileInfo::exists(path));
    }

    void fallbackLine_data() { Gallery::addLookRows(); }
    void fallbackLine()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        const Json json{
            {"id", "m-1"},
            {"conversationId", "c-1"},
            {"content", "x"},
            {"messageType", "interrupt"},
            {"metadata", {{"payloadKind", "strategy-draft-v2"}, {"payload", {{"x", 1}}}}},
            {"createdAt", "2024-01-01T00:00:00Z"}};
        Gallery::Backdrop root;
        mount(&root, dark, zoom, new StrategyDraftCardMessage(Message::fromJson(json), nullptr));
        const QString path = Gallery::save(
            &root, QStringLiteral("strategy_draft_fallback_%1").arg(Gallery::tag(dark, zoom)),
            QSize(520, 90) * zoom);
        QVERIFY(QFileInfo::exists(path));
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestStrategyDraftGallery);
#include "tst_strategy_draft_gallery.moc"
