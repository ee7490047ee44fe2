#include "support/test_registry.h"

#include "proposal_gallery_support.h"
#include "widgets/proposals/broadcast_batch_approval_body.h"
#include "widgets/proposals/input_stream_proposal_body.h"
#include "widgets/proposals/mandate_proposal_body.h"
#include "widgets/proposals/playbook_proposal_body.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

Json mandateSpec()
{
    return Json::parse(R"({"name": "Competitor launches",
        "condition": "A competitor announces a new product or a price change",
        "action": "Notify me with a two-line summary, then draft a reply for review",
        "boundTo": ["news", "twitter.layer3", "linkedin"], "actionType": "DRAFT",
        "priority": "HIGH", "requiresApproval": true})");
}

} // namespace

class TestHitlAProposalsGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void broadcast_data() { Gallery::addLookRows(); }
    void broadcast();
    void mandate_data() { Gallery::addLookRows(); }
    void mandate();
    void inputStream_data() { Gallery::addLookRows(); }
    void inputStream();
    void playbook_data() { Gallery::addLookRows(); }
    void playbook();
};

void TestHitlAProposalsGallery::broadcast()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    const Json batch = Json::parse(R"({"sagaId": "saga-1", "title": "Spring menu launch",
        "channelSummary": [{"platform": "x", "count": 4, "mode": "auto"}, {"platform": "whatsapp", "count": 2, "mode": "auto"},
                           {"platform": "voice", "count": 1, "mode": "auto"}],
        "totalPosts": 7, "flaggedCount": 2, "reviewState": "AWAITING_REVIEW"})");
    ProposalGallery::shoot(dark, zoom, QStringLiteral("broadcast_batch"), QSize(600, 260),
                           broadcastBatchApprovalKind().entry.render, batch);
    const Json single = Json::parse(R"({"sagaId": "saga-2", "title": "Friday opening hours",
        "channelSummary": [{"platform": "x", "count": 1, "mode": "auto"}], "totalPosts": 1,
        "reviewState": "PARTIALLY_RELEASED",
        "singleItemPreview": {"platform": "x", "targetLabel": "@keldcoffee followers",
          "text": "We open an hour early this Friday. First flat white is on us if you bring a friend who has never been in.",
          "media": [{"type": "image"}, {"type": "video"}, {"type": "pdf"}, {"type": "voice"}]}})");
    ProposalGallery::shoot(dark, zoom, QStringLiteral("broadcast_single"), QSize(600, 400),
                           broadcastBatchApprovalKind().entry.render, single);
}

void TestHitlAProposalsGallery::mandate()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    ProposalGallery::shoot(dark, zoom, QStringLiteral("mandate_proposal_read"), QSize(600, 640),
                           mandateProposalKind().entry.render,
                           Json{{"spec", mandateSpec()},
                                {"disposition", "extend"},
                                {"extendsMandateName", "Competitor launches"},
                                {"boundToAddenda", {"twitter.layer2", "youtube"}}});
    ProposalGallery::shoot(dark, zoom, QStringLiteral("mandate_proposal_edit"), QSize(600, 900),
                           mandateProposalKind().entry.render,
                           Json{{"spec", mandateSpec()},
                                {"disposition", "update"},
                                {"existingMandateName", "Competitor launches"}},
                           &ProposalGallery::openForEditing);
}

void TestHitlAProposalsGallery::inputStream()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    const Json poll = Json::parse(R"({"name": "Rival tweets", "provider": "twitter",
        "source": "@rivalroasters", "kind": "POLL", "cadenceMinutes": 60})");
    ProposalGallery::shoot(
        dark, zoom, QStringLiteral("input_stream_proposal_edit"), QSize(600, 560),
        inputStreamProposalKind().entry.render,
        Json{{"spec", poll}, {"disposition", "update"}, {"existingStreamName", "Rival tweets"}},
        &ProposalGallery::openForEditing);
    const Json hook = Json::parse(R"({"name": "Order webhook", "provider": "webhook_generic",
        "source": "shop.example.com/orders", "kind": "WEBHOOK", "aggregationWindowMinutes": 30,
        "subjectId": ""})");
    ProposalGallery::shoot(dark, zoom, QStringLiteral("input_stream_proposal_read"),
                           QSize(600, 460), inputStreamProposalKind().entry.render,
                           Json{{"spec", hook}});
    const Json batch =
        Json::array({{{"spec", poll}},
                     {{"spec", Json::parse(R"({"name": "Barista videos", "provider": "youtube",
             "source": "  ", "kind": "MANUAL"})")}},
                     {{"spec", Json::parse(R"({"name": "Coffee prices", "provider": "news",
             "source": "arabica futures", "kind": "CLOCK"})")}}});
    ProposalGallery::shoot(dark, zoom, QStringLiteral("input_stream_proposal_batch"),
                           QSize(600, 320), inputStreamProposalKind().entry.render, batch);
}

void TestHitlAProposalsGallery::playbook()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    const Json spec = Json::parse(R"({"content": "No meetings before 10 AM on weekdays",
        "scope": "playbook:temporary", "subjectId": "0f6a1c2e-9b7d-4a55-8e21-3c4d5e6f7a8b",
        "validity": {"from": "2026-03-01T00:00:00Z", "until": "2026-05-31T00:00:00Z"}})");
    ProposalGallery::shoot(dark, zoom, QStringLiteral("playbook_proposal_merge"), QSize(600, 700),
                           playbookProposalKind().entry.render,
                           Json{{"spec", spec},
                                {"disposition", "merge-into-existing"},
                                {"existingNoteContent", "No meetings before 9 AM"}});
    Json conflict = spec;
    conflict["scope"] = "playbook:custom";
    conflict["customTag"] = "Studio";
    ProposalGallery::shoot(dark, zoom, QStringLiteral("playbook_proposal_conflict"),
                           QSize(600, 900), playbookProposalKind().entry.render,
                           Json{{"spec", conflict},
                                {"disposition", "conflicts-with-existing"},
                                {"conflictsWith",
                                 {{{"content", "Team stand-up at 9 AM every day"},
                                   {"reason", "A 9 AM stand-up is a meeting before 10 AM."}},
                                  {{"content", "Client calls can be booked from 8 AM"}}}}});
    ProposalGallery::shoot(dark, zoom, QStringLiteral("playbook_proposal_edit"), QSize(600, 620),
                           playbookProposalKind().entry.render, Json{{"spec", spec}},
                           &ProposalGallery::openForEditing);
}

KELD_TEST(TestHitlAProposalsGallery);
#include "tst_hitl_a_proposals_gallery.moc"
