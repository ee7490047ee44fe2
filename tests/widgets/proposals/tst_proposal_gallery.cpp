#include "support/test_registry.h"

#include "proposal_gallery_support.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalGallery;

// The approval card bodies of every kind, a shot a row.
class TestProposalGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cards_data();
    void cards() { shootRow(); }
};

namespace {

// The documents, videos, story projects, decks and deck changes.
void addCreativeShots()
{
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

// The goal cards: one goal read and open for editing, and several.
void addGoalShots()
{
    const Json goal = Json::parse(R"({"name": "168 eggs per bird this FY", "anchorSubjectId": "s1",
        "metricName": "Eggs per bird", "metricUnit": "eggs", "targetValue": 168,
        "horizonKind": "window", "horizonStart": "2025-07-01T00:00:00Z",
        "horizonEnd": "2026-06-30T00:00:00Z", "updatesGoalId": "goal-4"})");
    const Json goalUpdate = Json::array({{{"spec", goal}, {"existingGoalName", "Egg yield"}}});
    addOne("goal_proposal_read", "goal-proposal-v1", goalUpdate, {600, 520});
    addOne("goal_proposal_edit", "goal-proposal-v1", goalUpdate, {600, 720}, "edit");
    const Json calmer = Json::parse(R"({"name": "Calmer mornings", "anchorSubjectId": "s1",
        "metricName": "Morning routine", "targetKind": "qualitative",
        "targetDescription": "Out of the door by 8 without rushing, most weekdays",
        "horizonKind": "ongoing"})");
    const Json feed = Json::parse(R"({"name": "Feed cost per dozen", "anchorSubjectId": "s2",
        "metricName": "Feed cost", "metricUnit": "EUR", "metricDirection": "lower_is_better",
        "targetValue": 1.85, "horizonKind": "lifespan_of_anchor"})");
    // The first goal open for editing: the qualitative target's multi-line field.
    addOne("goal_proposal_several", "goal-proposal-v1",
           Json::array({{{"spec", calmer}}, {{"spec", feed}}}), {600, 940}, "firstItemEditing");
}

// The broadcast batches, rules, streams and playbook notes.
void addBroadcastRuleStreamAndNoteShots()
{
    // Broadcast batches.
    addOne("broadcast_batch", "broadcast-batch-approval-v1",
           Json::parse(R"({"sagaId": "saga-1", "title": "Spring menu launch",
        "channelSummary": [{"platform": "x", "count": 4, "mode": "auto"}, {"platform": "whatsapp", "count": 2, "mode": "auto"},
                           {"platform": "voice", "count": 1, "mode": "auto"}],
        "totalPosts": 7, "flaggedCount": 2, "reviewState": "AWAITING_REVIEW"})"),
           {600, 260});
    addOne("broadcast_single", "broadcast-batch-approval-v1",
           Json::parse(R"({"sagaId": "saga-2", "title": "Friday opening hours",
        "channelSummary": [{"platform": "x", "count": 1, "mode": "auto"}], "totalPosts": 1,
        "reviewState": "PARTIALLY_RELEASED",
        "singleItemPreview": {"platform": "x", "targetLabel": "@keldcoffee followers",
          "text": "We open an hour early this Friday. First flat white is on us if you bring a friend who has never been in.",
          "media": [{"type": "image"}, {"type": "video"}, {"type": "pdf"}, {"type": "voice"}]}})"),
           {600, 400});

    // Rules.
    const Json rule = Json::parse(R"({"name": "Competitor launches",
        "condition": "A competitor announces a new product or a price change",
        "action": "Notify me with a two-line summary, then draft a reply for review",
        "boundTo": ["news", "twitter.layer3", "linkedin"], "actionType": "DRAFT",
        "priority": "HIGH", "requiresApproval": true})");
    addOne("mandate_proposal_read", "mandate-proposal-v1",
           Json{{"spec", rule},
                {"disposition", "extend"},
                {"extendsMandateName", "Competitor launches"},
                {"boundToAddenda", {"twitter.layer2", "youtube"}}},
           {600, 640});
    addOne("mandate_proposal_edit", "mandate-proposal-v1",
           Json{{"spec", rule},
                {"disposition", "update"},
                {"existingMandateName", "Competitor launches"}},
           {600, 900}, "edit");

    // Streams.
    const Json poll = Json::parse(R"({"name": "Rival tweets", "provider": "twitter",
        "source": "@rivalroasters", "kind": "POLL", "cadenceMinutes": 60})");
    addOne("input_stream_proposal_edit", "input-stream-proposal-v1",
           Json{{"spec", poll}, {"disposition", "update"}, {"existingStreamName", "Rival tweets"}},
           {600, 560}, "edit");
    addOne("input_stream_proposal_read", "input-stream-proposal-v1",
           Json{{"spec", Json::parse(R"({"name": "Order webhook", "provider": "webhook_generic",
        "source": "shop.example.com/orders", "kind": "WEBHOOK", "aggregationWindowMinutes": 30,
        "subjectId": ""})")}},
           {600, 460});
    addOne("input_stream_proposal_batch", "input-stream-proposal-v1",
           Json::array({{{"spec", poll}},
                        {{"spec", Json::parse(R"({"name": "Barista videos", "provider": "youtube",
             "source": "  ", "kind": "MANUAL"})")}},
                        {{"spec", Json::parse(R"({"name": "Coffee prices", "provider": "news",
             "source": "arabica futures", "kind": "CLOCK"})")}}}),
           {600, 320});

    // Playbook notes.
    const Json note = Json::parse(R"({"content": "No meetings before 10 AM on weekdays",
        "scope": "playbook:temporary", "subjectId": "0f6a1c2e-9b7d-4a55-8e21-3c4d5e6f7a8b",
        "validity": {"from": "2026-03-01T00:00:00Z", "until": "2026-05-31T00:00:00Z"}})");
    addOne("playbook_proposal_merge", "playbook-proposal-v1",
           Json{{"spec", note},
                {"disposition", "merge-into-existing"},
                {"existingNoteContent", "No meetings before 9 AM"}},
           {600, 700});
    Json conflict = note;
    conflict["scope"] = "playbook:custom";
    conflict["customTag"] = "Studio";
    addOne("playbook_proposal_conflict", "playbook-proposal-v1",
           Json{{"spec", conflict},
                {"disposition", "conflicts-with-existing"},
                {"conflictsWith",
                 {{{"content", "Team stand-up at 9 AM every day"},
                   {"reason", "A 9 AM stand-up is a meeting before 10 AM."}},
                  {{"content", "Client calls can be booked from 8 AM"}}}}},
           {600, 900});
    addOne("playbook_proposal_edit", "playbook-proposal-v1", Json{{"spec", note}}, {600, 620},
           "edit");
}

// The subjects, home card widgets, check-ins and follow-up plans.
void addSubjectWidgetCheckInAndPlanShots()
{
    // Subjects.
    const Json bakery =
        Json::parse(R"({"name": "Harbour Street Bakery", "aliases": ["@harbourbakes",
        "Harbour Bakery", "HSB"], "category": "ORGANIZATION", "canonicalId": "gmaps:ChIJ2f8k"})");
    addOne("subject_proposal_read", "subject-proposal-v1", Json::array({{{"spec", bakery}}}),
           {600, 560});
    addOne("subject_proposal_match_edit", "subject-proposal-v1",
           Json::array({{{"spec", bakery},
                         {"disposition", "match-existing"},
                         {"matchesExistingSubjectName", "Harbour St. Bakery"}}}),
           {600, 760}, "edit");
    addOne("subject_proposal_batch", "subject-proposal-v1", Json::parse(R"([
        {"spec": {"name": "Harbour Street Bakery", "aliases": ["@harbourbakes", "HSB"],
                  "category": "ORGANIZATION", "canonicalId": "gmaps:ChIJ2f8k"},
         "watchOn": [{"platform": "instagram"}, {"platform": "x"}]},
        {"spec": {"name": "Leeds city centre", "category": "REGION"}},
        {"spec": {"name": "Sourdough prices", "aliases": ["flour costs"], "category": "TOPIC"},
         "watchOn": [{"platform": "linkedin"}]}])"),
           {600, 460});

    // Home card widgets.
    const Json update = Json::parse(R"([{"spec": {"shapeId": "common.competitors",
        "subjectId": "subj-3", "synthesisFocus": "Price changes and new openings within 5 km.",
        "actionPolicy": "Suggest pricing responses; never suggest discounts below cost.",
        "size": "large", "updatesWidgetId": "w-5"}, "disposition": "update",
        "existingWidgetName": "Rival bakeries", "headline": "Rival bakeries nearby"}])");
    addOne("widget_proposal_update_read", "widget-proposal-v1", update, {600, 640});
    addOne("widget_proposal_update_edit", "widget-proposal-v1", update, {600, 780}, "edit");
    addOne("widget_proposal_several", "widget-proposal-v1", Json::parse(R"([
        {"spec": {"shapeId": "common.mentions-dossier", "subjectId": "",
                  "synthesisFocus": "Reviews and press mentions."}},
        {"spec": {"shapeId": "vet.clinic-pulse", "subjectId": "subj-9", "size": "small"}}])"),
           {600, 980});

    // Check-ins.
    const Json morning = Json::parse(R"({"name": "Morning mentions round-up",
        "intent": "Start the day knowing what people said overnight.",
        "action": "Pull the overnight mentions and send me a short summary",
        "clockCron": "0 8 * * 1-5", "timezone": "Europe/London",
        "cadenceLabel": "Weekdays at 8:00"})");
    const Json created = {{"proposalIndexId", "p-1"},
                          {"spec", morning},
                          {"reasoning", "You asked to hear about mentions first "
                                        "thing, before opening the shop."},
                          {"ambiguities", Json::array({{{"field", "clockCron"},
                                                        {"question", "Is 8:00 early enough?"}}})}};
    const Json adjusted = {{"proposalIndexId", "p-2"},
                           {"spec", morning},
                           {"disposition", "adjust-existing"},
                           {"existingRoutineName", "Daily mentions"},
                           {"adjustmentNote", "Move it to weekdays only."}};
    Json yearly = morning;
    yearly["name"] = "Shop anniversary";
    yearly["clockCron"] = "0 0 1 1 *";
    yearly["cadenceLabel"] = "Every 1 January";
    addOne("routine_proposal_edit", "routine-proposal-v1", Json::array({created}), {600, 820},
           "edit");
    addOne("routine_proposal_adjust", "routine-proposal-v1", Json::array({adjusted}), {600, 480});
    addOne("routine_proposal_batch", "routine-proposal-v1",
           Json::array({created, adjusted, {{"proposalIndexId", "p-3"}, {"spec", yearly}}}),
           {600, 420});

    // Follow-up plans.
    const Json tasting = {
        {"proposalIndexId", "p-1"},
        {"spec", Json::parse(R"({"name": "After the tasting",
        "description": "Thank the buyer for coming and book a follow-up call.",
        "steps": [
            {"order": 1, "offsetDays": 0, "channel": "email", "brief": "Say thanks and share the price list.",
             "cadenceLabel": "Same day"},
            {"order": 2, "offsetDays": 3, "channel": "email", "brief": "Ask for a 15-minute call."},
            {"order": 3, "offsetDays": 14, "channel": "email", "brief": "Last friendly nudge.",
             "cadenceLabel": "Week 2"}],
        "stopOnReply": true, "enrollContactIds": ["c-1"]})")},
        {"ambiguities",
         Json::array({{{"field", "steps"}, {"question", "Should the call ask come sooner?"}}})}};
    addOne("sequence_proposal_read", "sequence-proposal-v1", Json::array({tasting}), {600, 600});
    addOne("sequence_proposal_batch", "sequence-proposal-v1",
           Json::array(
               {tasting,
                {{"proposalIndexId", "p-2"},
                 {"spec", {{"name", "New wholesale leads"}, {"description", "A short hello."}}}}}),
           {600, 340});
}

// The prerequisites, projects and chapter changes.
void addPrerequisiteProjectAndChapterShots()
{
    // Prerequisites: a page of each.
    add({"connection_prerequisite",
         "connection-prerequisite-v1",
         Json::array({Json{{"provider", "linkedin"},
                           {"reason", "Your launch posts go out from the company page, so I need "
                                      "access to it before I can schedule them."}},
                      Json{{"provider", "google_ads"}}}),
         {600, 560},
         "",
         false,
         true});
    add({"source_adapter_prerequisite",
         "source-adapter-prerequisite-v1",
         Json::array(
             {Json::parse(
                  R"({"adapterKind": "erp_query", "sourceIntent": "Track stock levels for the spring range.",
                  "candidates": [{"id": "a", "label": "Warehouse A · Rotterdam", "confidence": 0.4},
                                 {"id": "b", "label": "Warehouse B · Leeds"},
                                 {"id": "c", "label": "Main ERP: inventory", "confidence": 0.9}]})"),
              Json::parse(
                  R"({"adapterKind": "operator_csv", "sourceIntent": "Compare last year's orders",
                  "candidates": [{"id": "f", "label": "orders-2024.csv"}]})"),
              Json::parse(R"({"adapterKind": "connection", "channelLabel": "LinkedIn",
                  "sourceIntent": "Read comments on your launch posts."})")}),
         {600, 880},
         "",
         false,
         true});
    add({"subject_create_prerequisite",
         "subject-create-prerequisite-v1",
         Json::array({Json::parse(R"({"proposedName": "Ada Lovelace", "category": "person",
                  "reason": "You mentioned her in three plans; tracking her keeps the notes together.",
                  "hintFields": {"role": "Co-founder", "company": "Analytical Engines Ltd",
                                 "email": null, "meetings": 4}})")}),
         {600, 620},
         "",
         false,
         true});

    // Projects: one proposal above a batch of two; then the first open for renaming.
    const Json projects = Json::array({Json::parse(R"({"proposalIndexId": "p-1",
        "reasoning": "You asked to pull the launch work together.",
        "ambiguities": [{"field": "targetDate", "question": "Is the launch date fixed?"}],
        "spec": {"name": "Spring launch", "brief": "Everything for the April product launch: posts, press and the event.",
                 "targetDate": "2025-04-07",
                 "initialMemberLinks": [
                   {"memberKind": "routine", "memberId": "r-1", "memberName": "Weekly launch check"},
                   {"memberKind": "task", "memberId": "t-1", "memberName": "Book the venue"},
                   {"memberKind": "note", "memberId": "n-1", "memberName": "Press list"},
                   {"memberKind": "sequence", "memberId": "s-1", "memberName": "Investor follow-up"},
                   {"memberKind": "subject", "memberId": "j-1", "memberName": "Competitor pricing"},
                   {"memberKind": "goal", "memberId": "g-1", "memberName": "Q2 revenue"}]}})"),
                                       Json::parse(R"([
        {"proposalIndexId": "a", "spec": {"name": "Website refresh", "brief": "New landing pages and a faster checkout for the summer campaign and beyond."}},
        {"proposalIndexId": "b", "spec": {"name": "Hiring round", "brief": "Two engineers and a designer."}}])")});
    add({"project_proposal", "project-proposal-v1", projects, {600, 940}, "", false, true});
    add({"project_proposal_edit",
         "project-proposal-v1",
         projects,
         {600, 1040},
         "firstItemEditing",
         false,
         true});

    // Chapter changes, the first one's preview open.
    add({"manuscript_edit_proposal",
         "manuscript-edit-proposal-v1",
         Json::array({Json::parse(R"({"proposalId": "mp-1", "artifactId": "art-1",
        "documentTitle": "The Long Voyage", "summary": "Tighten the opening and move the storm earlier.",
        "changes": [
          {"operation": "add", "summary": "Add a short prologue", "body": "## Prologue\n\nThe harbour was quiet the night the *Meridian* left.\n\n- fog on the water\n- one lamp lit"},
          {"operation": "replace", "summary": "Rewrite chapter 1 in the first person", "body": "I never meant to go to sea."},
          {"operation": "retitle", "summary": "Rename chapter 3 to \"Landfall\""},
          {"operation": "reorder", "summary": "Move the storm chapter before the mutiny"},
          {"operation": "remove", "summary": "Drop the epilogue"}]})")}),
         {600, 900},
         "firstChangeOpen",
         false,
         true});
}

} // namespace

void TestProposalGallery::cards_data()
{
    addColumns();
    addCreativeShots();
    addGoalShots();
    addBroadcastRuleStreamAndNoteShots();
    addSubjectWidgetCheckInAndPlanShots();
    addPrerequisiteProjectAndChapterShots();
}

KELD_TEST(TestProposalGallery);
#include "tst_proposal_gallery.moc"
