#include "support/test_registry.h"

#include "proposal_gallery_support.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalGallery;

// The documents, videos, story projects, decks and deck changes.
class TestCreativeProposalGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cards_data();
    void cards() { shootRow(); }
};

void TestCreativeProposalGallery::cards_data()
{
    addColumns();
    // The creative kinds, saved once the replaced cards are gone.
    addOne("document_proposal", "document-proposal-v1", Json::parse(R"({"proposalId": "d1",
        "brief": "A one-page memo for the co-op board on why feed costs rose in Q3 and what we do next.",
        "title": "Feed costs in Q3", "documentKind": "memo", "quality": "good",
        "register": "straightforward", "targetWords": 1200})"),
           {640, 760}, "", true);
    addOne("video_proposal", "video-proposal-v1", Json::parse(R"({"proposalId": "v1",
        "script": "Why our eggs cost what they cost: feed, energy and the hens' welfare.",
        "summary": "Egg prices, explained in 30 seconds", "durationSec": 45,
        "backgroundMusic": true})"),
           {640, 1180}, "", true);
    // The second part, with spoken words, selected.
    add({"video_parts_proposal",
         "video-proposal-v1",
         Json::array({Json::parse(R"([
        {"proposalId": "p1", "script": "Meet the flock", "summary": "Meet the flock", "durationSec": 30},
        {"proposalId": "p2", "script": "A day on the farm", "summary": "A day on the farm",
         "durationSec": 45, "narrationText": "We start at five, when the hens wake and the sun is still low over the hill.",
         "covers": "Sunrise over the barn, feeding, collecting eggs"},
        {"proposalId": "p3", "script": "From barn to box", "summary": "From barn to box", "durationSec": 45}])")}),
         {640, 1300},
         "secondPart",
         true});
    const Json story = Json::parse(R"({"proposalId": "s1",
        "workKind": "comic", "title": "The Hen Who Knew", "premise": "A hen on a hill farm predicts the weather, and the farmer starts to listen.",
        "characters": "Marigold the hen; Tom, the farmer", "setting": "A hill farm in the 1950s",
        "visualStyle": "", "chapterPlan": ["Rain", "Drought", "Harvest"],
        "cadence": "A page a week", "targetDate": "2026-03-05"})");
    addOne("story_project_proposal_read", "story-project-proposal-v1", story, {640, 860}, "", true);
    addOne("story_project_proposal_edit", "story-project-proposal-v1", story, {640, 1240}, "edit",
           true);
    const Json deck = Json::parse(R"({"title": "Spring market plan", "theme": "dark", "slides": [
            {"heading": "Where we are", "bullets": ["Sales up 12 % on last spring"]},
            {"heading": "The plan", "subheading": "Three stalls, two Saturdays"},
            {"bullets": ["Stall costs", "Staffing"]}]})");
    Json placed = deck;
    placed["placementPreset"] = "linkedin-carousel";
    placed["aspectRatio"] = "4:5";
    placed["watermark"] = false;
    addOne("presentation_proposal", "presentation-proposal-v1",
           Json{{"proposalIndexId", "p1"}, {"spec", deck}}, {640, 700}, "", true);
    addOne("presentation_proposal_preset", "presentation-proposal-v1",
           Json{{"proposalIndexId", "p1"}, {"spec", placed}}, {640, 700}, "", true);
    const Json slideChange = Json::parse(R"({"artifactId": "deck-1",
            "proposalIndexId": "e1", "operation": "replace", "slideIndex": 2,
            "before": {"heading": "Costs"}, "after": {"heading": "Costs and margins"}})");
    addOne("presentation_edit_proposal", "presentation-edit-proposal-v1", slideChange, {640, 460},
           "", true);
    addOne("presentation_edit_proposal_cleared", "presentation-edit-proposal-v1", slideChange,
           {640, 460}, "clearedField", true);
}

KELD_TEST(TestCreativeProposalGallery);
#include "tst_creative_proposal_gallery.moc"
