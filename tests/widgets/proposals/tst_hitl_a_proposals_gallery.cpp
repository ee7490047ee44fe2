#include "support/test_registry.h"

#include "proposal_gallery_support.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalGallery;

// The broadcast batches, rules, streams and playbook notes.
class TestHitlAProposalsGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cards_data();
    void cards() { shootRow(); }
};

void TestHitlAProposalsGallery::cards_data()
{
    addColumns();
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

KELD_TEST(TestHitlAProposalsGallery);
#include "tst_hitl_a_proposals_gallery.moc"
