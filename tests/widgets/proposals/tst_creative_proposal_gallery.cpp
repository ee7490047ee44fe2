#include "support/test_registry.h"

#include "proposal_gallery_support.h"
#include "widgets/proposals/document_proposal_body.h"
#include "widgets/proposals/presentation_edit_proposal_body.h"
#include "widgets/proposals/presentation_proposal_body.h"
#include "widgets/proposals/proposal_text_field.h"
#include "widgets/proposals/story_project_proposal_body.h"
#include "widgets/proposals/video_parts_proposal_card.h"
#include "widgets/proposals/video_proposal_body.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// Saved once the replaced cards are gone.
void creativeGalleryShoot(Gallery::Backdrop* root, const QString& name, bool dark, double zoom,
                          QSize size)
{
    QApplication::processEvents();
    ProposalGallery::save(root, name, dark, zoom, size);
}

} // namespace

class TestCreativeProposalGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void documentCard_data() { Gallery::addLookRows(); }
    void documentCard();
    void videoCard_data() { Gallery::addLookRows(); }
    void videoCard();
    void videoParts_data() { Gallery::addLookRows(); }
    void videoParts();
    void storyProjectCard_data() { Gallery::addLookRows(); }
    void storyProjectCard();
    void presentationCard_data() { Gallery::addLookRows(); }
    void presentationCard();
    void presentationEditCard_data() { Gallery::addLookRows(); }
    void presentationEditCard();
};

void TestCreativeProposalGallery::documentCard()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    const Message message = ProposalTest::interruptMessage(Json::parse(R"({"proposalId": "d1",
        "brief": "A one-page memo for the co-op board on why feed costs rose in Q3 and what we do next.",
        "title": "Feed costs in Q3", "documentKind": "memo", "quality": "good",
        "register": "straightforward", "targetWords": 1200})"));
    HitlPayloadController controller;
    Gallery::Backdrop root;
    ProposalGallery::mountBody(&root, dark, zoom, documentProposalKind().entry.render, message,
                               controller);
    creativeGalleryShoot(&root, "document_proposal", dark, zoom, {640, 760});
}

void TestCreativeProposalGallery::videoCard()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    const Message message = ProposalTest::interruptMessage(Json::parse(R"({"proposalId": "v1",
        "script": "Why our eggs cost what they cost: feed, energy and the hens' welfare.",
        "summary": "Egg prices, explained in 30 seconds", "durationSec": 45,
        "backgroundMusic": true})"));
    HitlPayloadController controller;
    Gallery::Backdrop root;
    ProposalGallery::mountBody(&root, dark, zoom, videoProposalKind().entry.render, message,
                               controller);
    creativeGalleryShoot(&root, "video_proposal", dark, zoom, {640, 1180});
}

void TestCreativeProposalGallery::videoParts()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    const Json parts = Json::parse(R"([
        {"proposalId": "p1", "script": "Meet the flock", "summary": "Meet the flock", "durationSec": 30},
        {"proposalId": "p2", "script": "A day on the farm", "summary": "A day on the farm",
         "durationSec": 45, "narrationText": "We start at five, when the hens wake and the sun is still low over the hill.",
         "covers": "Sunrise over the barn, feeding, collecting eggs"},
        {"proposalId": "p3", "script": "From barn to box", "summary": "From barn to box", "durationSec": 45}])");
    const Message message = ProposalTest::interruptMessage(parts);
    HitlPayloadController controller;
    Gallery::Backdrop root;
    QWidget* body = ProposalGallery::mountBody(&root, dark, zoom, videoProposalKind().entry.render,
                                               message, controller);
    // The second part, with spoken words, selected.
    qobject_cast<VideoPartsProposalCard*>(body)->selectPart(1);
    creativeGalleryShoot(&root, "video_parts_proposal", dark, zoom, {640, 1300});
}

void TestCreativeProposalGallery::storyProjectCard()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    const Message message = ProposalTest::interruptMessage(Json::parse(R"({"proposalId": "s1",
        "workKind": "comic", "title": "The Hen Who Knew", "premise": "A hen on a hill farm predicts the weather, and the farmer starts to listen.",
        "characters": "Marigold the hen; Tom, the farmer", "setting": "A hill farm in the 1950s",
        "visualStyle": "", "chapterPlan": ["Rain", "Drought", "Harvest"],
        "cadence": "A page a week", "targetDate": "2026-03-05"})"));
    for (const bool editing : {false, true}) {
        HitlPayloadController controller;
        Gallery::Backdrop root;
        QWidget* body = ProposalGallery::mountBody(
            &root, dark, zoom, storyProjectProposalKind().entry.render, message, controller);
        if (editing) {
            root.show();
            ProposalTest::tapEditToggle(body);
        }
        const QString name = editing ? QStringLiteral("story_project_proposal_edit")
                                     : QStringLiteral("story_project_proposal_read");
        creativeGalleryShoot(&root, name, dark, zoom, {640, editing ? 1240 : 860});
    }
}

void TestCreativeProposalGallery::presentationCard()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    for (const bool preset : {false, true}) {
        Json spec = Json::parse(R"({"title": "Spring market plan", "theme": "dark", "slides": [
            {"heading": "Where we are", "bullets": ["Sales up 12 % on last spring"]},
            {"heading": "The plan", "subheading": "Three stalls, two Saturdays"},
            {"bullets": ["Stall costs", "Staffing"]}]})");
        if (preset) {
            spec["placementPreset"] = "linkedin-carousel";
            spec["aspectRatio"] = "4:5";
            spec["watermark"] = false;
        }
        const Message message =
            ProposalTest::interruptMessage(Json{{"proposalIndexId", "p1"}, {"spec", spec}});
        HitlPayloadController controller;
        Gallery::Backdrop root;
        ProposalGallery::mountBody(&root, dark, zoom, presentationProposalKind().entry.render,
                                   message, controller);
        const QString name = preset ? QStringLiteral("presentation_proposal_preset")
                                    : QStringLiteral("presentation_proposal");
        creativeGalleryShoot(&root, name, dark, zoom, {640, 700});
    }
}

void TestCreativeProposalGallery::presentationEditCard()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    for (const bool cleared : {false, true}) {
        const Message message =
            ProposalTest::interruptMessage(Json::parse(R"({"artifactId": "deck-1",
            "proposalIndexId": "e1", "operation": "replace", "slideIndex": 2,
            "before": {"heading": "Costs"}, "after": {"heading": "Costs and margins"}})"));
        HitlPayloadController controller;
        Gallery::Backdrop root;
        QWidget* body = ProposalGallery::mountBody(
            &root, dark, zoom, presentationEditProposalKind().entry.render, message, controller);
        if (cleared) {
            root.show();
            ProposalTest::typeInto(body->findChild<ProposalTextField*>(), QString());
        }
        const QString name = cleared ? QStringLiteral("presentation_edit_proposal_cleared")
                                     : QStringLiteral("presentation_edit_proposal");
        creativeGalleryShoot(&root, name, dark, zoom, {640, 460});
    }
}

KELD_TEST(TestCreativeProposalGallery);
#include "tst_creative_proposal_gallery.moc"
