#include "support/json_cell.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "models/call_outcome.h"
#include "models/pending_action_rows.h"
#include "models/pending_recipients.h"

#include <QTest>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;
namespace Rows = PendingActionRows;

namespace {

// 2024-01-01T00:00:00Z.
constexpr qint64 kRowsNowSeconds = 1704067200;

QString rowsIsoBefore(qint64 seconds)
{
    return Timestamp::fromMicrosSinceEpoch((kRowsNowSeconds - seconds) * 1000000, true).toIso8601();
}

ordered_json rowsComment(const char* id, const char* post, qint64 ageSeconds, bool critical = false)
{
    ordered_json payload = {{"parentPostId", post}, {"draftText", "thanks"}};
    if (critical) {
        payload["criticality"] = "critical";
    }
    return {{"id", id},
            {"actionType", "COMMENT_REPLY"},
            {"platform", "instagram"},
            {"createdAt", rowsIsoBefore(ageSeconds).toStdString()},
            {"payload", payload}};
}

QStringList rowsRowKeys(const QList<Rows::ReviewRow>& rows)
{
    QStringList keys;
    for (const Rows::ReviewRow& row : rows) {
        keys.append(row.isGroup ? row.group.key : Rows::idOf(row.item));
    }
    return keys;
}

} // namespace

class TestPendingActionRows final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void projection_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<JsonCell>("record");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("summary");
        QTest::newRow("spend change in euros")
            << "AD_SPEND_CHANGE"
            << JsonCell{ordered_json{{"payload",
                                      {{"platform", "META"},
                                       {"adAccountName", "Main"},
                                       {"currency", "eur"},
                                       {"currentDailyBudget", 50},
                                       {"proposedDailyBudget", 75}}}}}
            << "Ad spend change"
            << "Meta Ads · Main · EUR 50 → EUR 75/day";
        QTest::newRow("spend change, no currency: dollars")
            << "AD_SPEND_CHANGE"
            << JsonCell{ordered_json{{"payload",
                                      {{"platform", "META"},
                                       {"adAccountName", "Main"},
                                       {"currentDailyBudget", 50},
                                       {"proposedDailyBudget", 75}}}}}
            << "Ad spend change"
            << "Meta Ads · Main · $50 → $75/day";
        QTest::newRow("spend change, lower-case platform: fallback label")
            << "AD_SPEND_CHANGE"
            << JsonCell{ordered_json{{"payload",
                                      {{"platform", "meta"},
                                       {"adAccountName", "Main"},
                                       {"currency", "usd"},
                                       {"currentDailyBudget", 50},
                                       {"proposedDailyBudget", 75}}}}}
            << "Ad spend change"
            << "Ad spend change · Main · $50 → $75/day";
        QTest::newRow("spend change without a proposal: the reason")
            << "AD_SPEND_CHANGE"
            << JsonCell{ordered_json{{"reason", "Lower CPC"},
                                     {"payload", {{"currentDailyBudget", 50}}}}}
            << "Ad spend change"
            << "Lower CPC";
        QTest::newRow("within-campaign shift of one")
            << "BUDGET_SHIFT"
            << JsonCell{ordered_json{
                   {"payload",
                    {{"kind", "within-campaign"},
                     {"withinCampaign", {{"shifts", ordered_json::array({1})}}}}}}}
            << "Budget shift"
            << "Budget shift · 1 ad set reallocated";
        QTest::newRow("within-campaign shift without a list")
            << "BUDGET_SHIFT" << JsonCell{ordered_json{{"payload", {{"kind", "within-campaign"}}}}}
            << "Budget shift"
            << "Budget shift · 0 ad sets reallocated";
        QTest::newRow("cross-campaign shift")
            << "BUDGET_SHIFT"
            << JsonCell{ordered_json{
                   {"payload",
                    {{"kind", "cross-campaign"},
                     {"crossCampaign",
                      {{"from", {{"currentDailyBudget", 100}, {"proposedDailyBudget", 80}}},
                       {"to", {{"currentDailyBudget", 20}, {"proposedDailyBudget", 40}}}}}}}}}
            << "Budget shift"
            << "Budget shift · Pull $100 → $80, send to $20 → $40";
        const QString s80(80, QLatin1Char('a'));
        QTest::newRow("decision options, 81 characters cut")
            << "DECISION_DRAFT"
            << JsonCell{ordered_json{
                   {"payload", {{"phase", "options"}, {"situation", (s80 + "b").toStdString()}}}}}
            << "Needs your direction" << s80 + QStringLiteral("…");
        QTest::newRow("decision draft, 80 characters whole")
            << "DECISION_DRAFT"
            << JsonCell{ordered_json{{"payload", {{"draftBody", s80.toStdString()}}}}}
            << "Draft ready for your review" << s80;
        QTest::newRow("vendor reconnect slug")
            << "VENDOR_RECONNECT"
            << JsonCell{ordered_json{{"payload", {{"providerSlug", "google_my-business"}}}}}
            << "Reconnect Google My Business"
            << "I'm watching this account but can't reach it right now. Tap to reconnect from "
               "settings.";
        QTest::newRow("vendor reconnect without slug")
            << "VENDOR_RECONNECT" << JsonCell{ordered_json{{"payload", ordered_json::object()}}}
            << "Reconnect this account"
            << "I'm watching this account but can't reach it right now. Tap to reconnect from "
               "settings.";
        QTest::newRow("memory captures")
            << "MEMORY_CAPTURE"
            << JsonCell{ordered_json{
                   {"payload",
                    {{"captures", ordered_json::array({{{"title", "Likes tea"}}, 1, 2})}}}}}
            << "Worth remembering?"
            << "Likes tea (+2 more)";
        QTest::newRow("task with a null title")
            << "AD_HOC_TASK"
            << JsonCell{ordered_json{{"payload", {{"title", nullptr}, {"body", "b"}}}}}
            << "A task for you"
            << "b";
        QTest::newRow("task with an empty title")
            << "AD_HOC_TASK" << JsonCell{ordered_json{{"payload", {{"title", ""}}}}} << ""
            << "";
        QTest::newRow("empty review draft ends the search")
            << "REVIEW_REPLY"
            << JsonCell{ordered_json{{"payload", {{"draftReplyText", ""}, {"replyText", "x"}}}}}
            << "Reply to a review"
            << "";
        QTest::newRow("direct message with contact and preview")
            << "DM_REPLY"
            << JsonCell{ordered_json{{"payload",
                                      {{"contactDisplay", "Ana"},
                                       {"inboundPreview", "Open?"},
                                       {"draftText", "Yes"}}}}}
            << "Direct message"
            << "Ana: \"Open?\"\nYes";
        QTest::newRow("sequence step subject alone")
            << "SEQUENCE_STEP" << JsonCell{ordered_json{{"payload", {{"subject", "Hi"}}}}}
            << "Outbound email"
            << "Hi";
        QTest::newRow("subject setup with category")
            << "SUBJECT_SETUP"
            << JsonCell{ordered_json{
                   {"payload", {{"proposedName", "Ana"}, {"category", "person"}}}}}
            << "Track a new person or topic"
            << "Ana · person";
        QTest::newRow("agent interrupt default")
            << "AGENT_INTERRUPT" << JsonCell{ordered_json::object()} << "Approval needed"
            << "Keld paused an automatic action for your approval";
        QTest::newRow("broadcast caption")
            << "BROADCAST_POST" << JsonCell{ordered_json{{"content", {{"caption", "Sale"}}}}}
            << "Broadcast post"
            << "Sale";
        QTest::newRow("unknown type: broadcast")
            << "SOMETHING" << JsonCell{ordered_json::object()} << "Broadcast post"
            << "";
    }

    void projection()
    {
        QFETCH(QString, type);
        QFETCH_JSON(record);
        QFETCH(QString, title);
        QFETCH(QString, summary);
        const Rows::Projection projection = Rows::project(type, record);
        QCOMPARE(projection.title, title);
        QCOMPARE(projection.summary, summary);
    }

    void formatDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("unparsable unchanged") << "yesterday"
                                              << "yesterday";
        QTest::newRow("future: just now") << rowsIsoBefore(-3600) << "Just now";
        QTest::newRow("59 seconds") << rowsIsoBefore(59) << "Just now";
        QTest::newRow("59m59s") << rowsIsoBefore(59 * 60 + 59) << "59m ago";
        QTest::newRow("24 hours") << rowsIsoBefore(24 * 3600) << "1d ago";
        QTest::newRow("7 days: the UTC date") << "2023-12-24T10:00:00Z"
                                              << "24/12/2023";
        QTest::newRow("offset gives its UTC date") << "2023-03-05T23:30:00-02:00"
                                                   << "6/3/2023";
    }

    void formatDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TestClock clock;
        clock.setSeconds(kRowsNowSeconds);
        QCOMPARE(Rows::formatDate(text), expected);
    }

    void groupsAndOrder()
    {
        TestClock clock;
        clock.setSeconds(kRowsNowSeconds);
        // Three replies on post A, two on post B, one direct message: three rows, newest first;
        // the group of A lists its replies oldest first.
        const ordered_json dm = {{"id", "dm"},
                                 {"actionType", "DM_REPLY"},
                                 {"createdAt", rowsIsoBefore(500).toStdString()}};
        const QList<ordered_json> items = {
            rowsComment("a1", "A", 100), rowsComment("b1", "B", 50),
            rowsComment("a2", "A", 300), dm,
            rowsComment("a3", "A", 200), rowsComment("b2", "B", 900)};
        const QList<Rows::ReviewRow> rows = Rows::renderRows(items);
        QCOMPARE(rowsRowKeys(rows), (QStringList{"instagram::B", "instagram::A", "dm"}));
        QCOMPARE(rows.at(1).group.ids(), (QStringList{"a2", "a3", "a1"}));
        QCOMPARE(Rows::groupCountLine(rows.at(1).group), QStringLiteral("3 comments · 1m ago"));
    }

    void criticalRowsFirst()
    {
        TestClock clock;
        clock.setSeconds(kRowsNowSeconds);
        const ordered_json old = {{"id", "old"},
                                  {"actionType", "DM_REPLY"},
                                  {"createdAt", rowsIsoBefore(7 * 86400).toStdString()},
                                  {"payload", {{"criticality", "Critical"}}}};
        const ordered_json fresh = {{"id", "fresh"},
                                    {"actionType", "DM_REPLY"},
                                    {"createdAt", rowsIsoBefore(60).toStdString()}};
        const ordered_json untimed = {{"id", "untimed"}, {"createdAt", "soon"}};
        const ordered_json lone = rowsComment("solo", "", 10);
        const QList<Rows::ReviewRow> rows = Rows::renderRows({untimed, fresh, old, lone});
        QCOMPARE(rowsRowKeys(rows), (QStringList{"old", "row:solo", "fresh", "untimed"}));
        QCOMPARE(Rows::groupCountLine(rows.at(1).group), QStringLiteral("1 comment · Just now"));
    }

    void searchKeepsOrder()
    {
        const QList<ordered_json> items = {
            {{"id", "1"}, {"actionType", "COMMENT_REPLY"}, {"payload", {{"commentText", "Nice"}}}},
            {{"id", "2"}, {"actionType", "DM_REPLY"}, {"platform", "Instagram"}},
            {{"id", "3"}, {"actionType", "COMMENT_REPLY"}, {"payload", "not a map"}}};
        QCOMPARE(Rows::idsOf(Rows::searchFiltered(items, QStringLiteral("  comment_reply "))),
                 (QStringList{"1", "3"}));
        QCOMPARE(Rows::idsOf(Rows::searchFiltered(items, QStringLiteral("NICE"))),
                 QStringList{"1"});
        QCOMPARE(Rows::idsOf(Rows::searchFiltered(items, QStringLiteral("insta"))),
                 QStringList{"2"});
        QCOMPARE(Rows::searchFiltered(items, QStringLiteral(" ")).size(), 3);
    }

    void bulkOutcome_data()
    {
        QTest::addColumn<JsonCell>("body");
        QTest::addColumn<bool>("approve");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("variant");
        const auto ids = [](int n) {
            ordered_json list = ordered_json::array();
            for (int i = 0; i < n; ++i) {
                list.push_back(std::to_string(i));
            }
            return list;
        };
        QTest::newRow("two sent, one failed: warning")
            << JsonCell{ordered_json{
                   {"data", {{"approvedActionIds", ids(2)}, {"failedActionIds", ids(1)}}}}}
            << true << "2 items sent, 1 could not be sent" << int(ToastVariant::warning);
        QTest::newRow("one declined: success")
            << JsonCell{ordered_json{{"data", {{"rejectedActionIds", ids(1)}}}}} << false
            << "1 item declined" << int(ToastVariant::success);
        QTest::newRow("only skipped: error")
            << JsonCell{ordered_json{{"data", {{"skippedActionIds", ids(3)}}}}} << false
            << "3 could not be declined" << int(ToastVariant::error);
        QTest::newRow("no data: nothing to do") << JsonCell{ordered_json{{"success", true}}} << true
                                                << "Nothing to do" << int(ToastVariant::warning);
        QTest::newRow("a count that is no list counts 0")
            << JsonCell{ordered_json{{"data", {{"approvedActionIds", 3}}}}} << true
            << "Nothing to do" << int(ToastVariant::warning);
    }

    void bulkOutcome()
    {
        QFETCH_JSON(body);
        QFETCH(bool, approve);
        QFETCH(QString, title);
        QFETCH(int, variant);
        const Rows::BulkOutcome outcome =
            Rows::bulkOutcome(Rows::bulkResultData(body),
                              approve ? QStringLiteral("sent") : QStringLiteral("declined"),
                              approve ? "approvedActionIds" : "rejectedActionIds");
        QCOMPARE(outcome.title, title);
        QCOMPARE(int(outcome.variant), variant);
    }

    void confirmations()
    {
        QVERIFY(!Rows::approveAllConfirmation(20, true));
        QCOMPARE(Rows::approveAllConfirmation(21, true)->body,
                 QStringLiteral("This approves the 21 items currently loaded. Items on later pages "
                                "won't be included."));
        QCOMPARE(Rows::approveAllConfirmation(21, false)->body,
                 QStringLiteral("This approves all 21 items waiting on you."));
        QVERIFY(!Rows::approveSelectedConfirmation(20));
        QCOMPARE(Rows::approveSelectedConfirmation(21)->title, QStringLiteral("Approve 21 items?"));
        QCOMPARE(Rows::approveGroupConfirmation(1).title,
                 QStringLiteral("Approve all 1 reply on this post?"));
        QCOMPARE(
            Rows::declineAllConfirmation(1).body,
            QStringLiteral("This declines the 1 items currently loaded. This can't be undone."));
    }

    void recipientTexts()
    {
        namespace P = PendingRecipients;
        const QList<ordered_json> recipients = {{{"subjectId", 7}, {"approved", true}},
                                                {{"id", "b"}, {"subjectName", "Bo"}},
                                                {{"name", "Nobody"}}};
        QCOMPARE(P::countLine(recipients), QStringLiteral("3 recipients · 1 already approved"));
        QCOMPARE(P::countLine({recipients.first()}),
                 QStringLiteral("1 recipient · 1 already approved"));
        QCOMPARE(P::keyOf(recipients.at(0)), QStringLiteral("7"));
        QCOMPARE(P::displayName(recipients.at(0)), QStringLiteral("7"));
        QCOMPARE(P::displayName(recipients.at(1)), QStringLiteral("Bo"));
        // A key picked earlier that is no longer listed does not count.
        QCOMPARE(P::currentSelection({"gone", "b", "7"}, recipients), (QStringList{"b", "7"}));
        QCOMPARE(P::formatChannelMix(
                     ordered_json{{"email", 12}, {"sms", 0}, {"x", "3"}, {"whatsapp", 3.9}}),
                 QStringLiteral("12 EMAIL · 3 WHATSAPP"));
        QCOMPARE(P::confirmSentence(1),
                 QStringLiteral("I'm about to send to 1 recipient. Once approved, it goes out."));
        QVERIFY(!P::summaryOf(ordered_json{{"data", {{"recipientsHash", "h"}}}}));
        QCOMPARE(P::hashOf(ordered_json{{"data", {{"recipientsHash", 42}}}}), QStringLiteral("42"));
        const auto summary = P::summaryOf(ordered_json{
            {"success", true}, {"data", {{"totalCount", 21.7}, {"recipientsHash", "h"}}}});
        QVERIFY(summary);
        QCOMPARE(summary->totalCount, 21);
        QCOMPARE(summary->hash, QStringLiteral("h"));
    }

    void callOutcome_data()
    {
        QTest::addColumn<JsonCell>("call");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("diagnostic");
        using Tone = PendingActionTexts::Tone;
        QTest::newRow("dialing 11 minutes ago: stale")
            << JsonCell{ordered_json{{"status", "dialing"},
                                     {"dispatchedAt", rowsIsoBefore(660).toStdString()},
                                     {"failureReason", "x"}}}
            << int(Tone::warning) << "How the call went"
            << "We have not heard back about this call."
            << "";
        QTest::newRow("dialing exactly 10 minutes ago: still calling")
            << JsonCell{ordered_json{{"status", "dialing"},
                                     {"dispatchedAt", rowsIsoBefore(600).toStdString()}}}
            << int(Tone::info) << "Calling now…"
            << "We're calling now. You'll see the outcome here once the call ends."
            << "";
        QTest::newRow("empty dispatchedAt wins over requestedAt")
            << JsonCell{ordered_json{{"status", "dialing"},
                                     {"dispatchedAt", ""},
                                     {"requestedAt", rowsIsoBefore(3600).toStdString()}}}
            << int(Tone::info) << "Calling now…"
            << "We're calling now. You'll see the outcome here once the call ends."
            << "";
        QTest::newRow("answered with talk time")
            << JsonCell{ordered_json{
                   {"status", "answered"}, {"callOutcome", "completed"}, {"talkMs", 65400}}}
            << int(Tone::success) << "How the call went"
            << "They answered · Talked for 65 seconds"
            << "";
        QTest::newRow("half a second rounds away from zero")
            << JsonCell{ordered_json{{"status", "answered"}, {"talkMs", 1500}}}
            << int(Tone::success) << "How the call went"
            << "Talked for 2 seconds"
            << "";
        QTest::newRow("answered without parts")
            << JsonCell{ordered_json{{"status", "answered"}, {"callOutcome", "odd"}, {"talkMs", 0}}}
            << int(Tone::success) << "How the call went"
            << "The call finished."
            << "";
        QTest::newRow("voicemail")
            << JsonCell{ordered_json{{"status", "no_answer"}, {"callOutcome", "voicemail"}}}
            << int(Tone::warning) << "How the call went"
            << "It went to voicemail. You can try again later."
            << "";
        QTest::newRow("failed with a blank reason")
            << JsonCell{ordered_json{{"status", "failed"}, {"failureReason", "  "}}}
            << int(Tone::critical) << "How the call went"
            << "The call could not be placed. You can try again."
            << "";
        QTest::newRow("blocked with a reason")
            << JsonCell{ordered_json{{"status", "blocked"}, {"blockedReason", " Quiet hours "}}}
            << int(Tone::critical) << "How the call went"
            << "The call was not placed."
            << "Quiet hours";
        QTest::newRow("unknown status") << JsonCell{ordered_json{{"status", "queued"}}}
                                        << int(Tone::info) << "How the call went"
                                        << ""
                                        << "";
    }

    void callOutcome()
    {
        QFETCH_JSON(call);
        QFETCH(int, tone);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QString, diagnostic);
        const CallOutcome::View view = CallOutcome::view(
            call, Timestamp::fromMicrosSinceEpoch(kRowsNowSeconds * 1000000, true));
        QCOMPARE(int(view.tone), tone);
        QCOMPARE(view.title, title);
        QCOMPARE(view.body.value_or(QString()), body);
        QCOMPARE(view.diagnostic.value_or(QString()), diagnostic);
    }
};

KELD_TEST(TestPendingActionRows);
#include "tst_pending_action_rows.moc"
