#include "support/test_registry.h"

#include "models/action_queue_rules.h"
#include "models/audit_report.h"
#include "models/period_activity_report.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {
namespace QueueRulesTest {

ordered_json item()
{
    return {{"id", "pa-1"},
            {"source", "Ana"},
            {"phase", "drafted"},
            {"chosenChannel", "email"},
            {"draft", "Hi"},
            {"recipientName", "Ana"},
            {"recipientEmail", "ana@example.com"},
            {"recipientPhone", "+919812345678"},
            {"recipientContactId", "ct-1"},
            {"missingInfo", "email"},
            {"recipientSuggestions",
             {{{"source", "vendor"}, {"label", "Books"}, {"email", "a@b.co"}}}}};
}

} // namespace QueueRulesTest
} // namespace

class TestQueueRulesAndPeriodReports final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each of the eight fields changes the content hash; other fields do not.
    void contentHashFollowsWhatTheUserSaw_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("changes");
        for (const char* key :
             {"draft", "context", "phase", "situation", "chosenChannel", "draftSubject"}) {
            QTest::newRow(key) << QString::fromLatin1(key) << true;
        }
        QTest::newRow("rung") << "rung" << true;
        QTest::newRow("contextStatus") << "contextStatus" << true;
        QTest::newRow("recipientName") << "recipientName" << false;
    }
    void contentHashFollowsWhatTheUserSaw()
    {
        QFETCH(QString, key);
        QFETCH(bool, changes);
        ordered_json base = QueueRulesTest::item();
        ordered_json other = base;
        const std::string k = key.toStdString();
        if (k == "rung") {
            other[k] = 3;
        } else if (k == "contextStatus") {
            other[k] = "coldStart";
        } else if (k == "phase") {
            other[k] = "options";
        } else {
            other[k] = "something else";
        }
        const QString a = ActionQueueRules::contentHash(ActionItem::fromJson(base));
        const QString b = ActionQueueRules::contentHash(ActionItem::fromJson(other));
        QCOMPARE(a != b, changes);
        QVERIFY(ActionQueueRules::rawHash(ActionItem::fromJson(base)) !=
                ActionQueueRules::rawHash(ActionItem::fromJson(other)));
    }

    // A reply without "recipient" clears contact id, suggestions and missing info but keeps the
    // name, e-mail and phone; an unknown phase is ignored; a call needs voice and a dialable
    // phone.
    void composeReplyUpdatesTheItem()
    {
        const ActionItem start = ActionItem::fromJson(QueueRulesTest::item());
        const ActionItem bare = ActionQueueRules::applyComposePayload(
            start, {{"phase", "closed"}, {"messageMode", "freeform"}, {"rung", 2.7}});
        QCOMPARE(bare.fields().phase.value_or(QString()), QStringLiteral("drafted"));
        QCOMPARE(bare.fields().rung.value_or(0), 2);
        QVERIFY(!bare.fields().recipientContactId);
        QVERIFY(!bare.fields().recipientSuggestions);
        QVERIFY(!bare.fields().missingInfo);
        QCOMPARE(bare.fields().recipientEmail.value_or(QString()),
                 QStringLiteral("ana@example.com"));
        QCOMPARE(bare.messageMode().value_or(QString()), QStringLiteral("freeform"));
        QVERIFY(!bare.fields().callDispatchAvailable);
        const ActionItem voice = ActionQueueRules::applyComposePayload(
            start, {{"chosenChannel", "voice"},
                    {"draftBody", "Talking points"},
                    {"recipient", {{"phone", "98123 45678"}, {"contactId", "ct-2"}}}});
        QVERIFY(voice.fields().callDispatchAvailable);
        QCOMPARE(voice.fields().draft.value_or(QString()), QStringLiteral("Talking points"));
        QCOMPARE(voice.fields().recipientContactId.value_or(QString()), QStringLiteral("ct-2"));
        QVERIFY(!ActionQueueRules::applyComposePayload(
                     start, {{"chosenChannel", "voice"}, {"recipient", {{"phone", "12345"}}}})
                     .fields()
                     .callDispatchAvailable);
        QVERIFY_THROWS_EXCEPTION(
            JsonReadError, (void)ActionQueueRules::applyComposePayload(start, {{"situation", 5}}));
    }

    void composeErrorTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("retryable");
        QTest::newRow("reason wins") << "channel_not_offered"
                                     << "  Use email "
                                     << "Use email" << false;
        QTest::newRow("not offered")
            << "channel_not_offered"
            << ""
            << "That option isn't available anymore. Pick another." << false;
        QTest::newRow("invalid phase")
            << "invalid_phase"
            << ""
            << "This is already being handled. Refresh to see the latest." << false;
        QTest::newRow("whatsapp unavailable") << "whatsapp_unavailable"
                                              << ""
                                              << "Something went wrong. Try again." << false;
        QTest::newRow("network") << "network_error"
                                 << ""
                                 << "Something went wrong. Try again." << true;
    }
    void composeErrorTexts()
    {
        QFETCH(QString, code);
        QFETCH(QString, reason);
        QFETCH(QString, text);
        QFETCH(bool, retryable);
        QCOMPARE(ActionQueueRules::composeErrorMessage(code, reason), text);
        QCOMPARE(ActionQueueRules::isRetryableCompose(code), retryable);
    }

    // The sufficient-context scope leaves out thin context and template items; "all" keeps
    // them; reconciled, ineligible and excluded items never count.
    void bulkChoice()
    {
        QList<ActionItem> items;
        items.append(ActionItem::fromJson({{"id", "ok"}, {"source", "A"}}));
        items.append(ActionItem::fromJson(
            {{"id", "thin"}, {"source", "B"}, {"contextStatus", "insufficient"}}));
        items.append(ActionItem::fromJson(
            {{"id", "tpl"}, {"source", "C"}, {"payload", {{"messageMode", "template-required"}}}}));
        items.append(ActionItem::fromJson({{"id", "new"}, {"source", "D"}, {"phase", "drafted"}}));
        items.append(ActionItem::fromJson(
            {{"id", "no"}, {"source", "E"}, {"primaryAction", {{"bulkEligible", false}}}}));
        items.append(ActionItem::fromJson({{"id", "sent"}, {"source", "F"}}));
        const auto idsOf = [](const QList<ActionItem>& chosen) {
            QStringList ids;
            for (const ActionItem& item : chosen) {
                ids.append(item.id());
            }
            return ids;
        };
        BulkOperator sufficient;
        QCOMPARE(
            idsOf(ActionQueueRules::pickForOperator(sufficient, items, {QStringLiteral("sent")})),
            QStringList{QStringLiteral("ok")});
        BulkOperator all;
        all.appliesTo = BulkOperatorScope::all;
        QCOMPARE(idsOf(ActionQueueRules::pickForOperator(all, items)),
                 (QStringList{QStringLiteral("ok"), QStringLiteral("thin"), QStringLiteral("tpl"),
                              QStringLiteral("sent")}));
    }

    void bulkResultTexts_data()
    {
        QTest::addColumn<int>("failed");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        using Kind = ActionQueueRules::BulkToast::Kind;
        QTest::newRow("all sent") << 0 << 1 << "1 reply sent" << int(Kind::success);
        QTest::newRow("2 of 3") << 1 << 2 << "2 replies sent, 1 could not be sent"
                                << int(Kind::warning);
        QTest::newRow("none sent") << 3 << 0 << "3 could not be sent" << int(Kind::error);
        QTest::newRow("nothing") << 0 << 0 << "" << int(Kind::none);
    }
    void bulkResultTexts()
    {
        QFETCH(int, failed);
        QFETCH(int, sent);
        QFETCH(QString, text);
        QFETCH(int, kind);
        const ActionQueueRules::BulkToast toast = ActionQueueRules::bulkToast(failed, sent);
        QCOMPARE(toast.text, text);
        QCOMPARE(int(toast.kind), kind);
        QCOMPARE(ActionQueueRules::bulkApprovedIds(R"({"data":{"approvedActionIds":["a",7]}})"),
                 (QSet<QString>{QStringLiteral("a"), QStringLiteral("7")}));
        QVERIFY(ActionQueueRules::bulkApprovedIds("not json").isEmpty());
        QCOMPARE(ActionQueueRules::bulkConfirmText(1), QStringLiteral("1 draft ready to send."));
    }

    void rowAge_data()
    {
        QTest::addColumn<qint64>("agoSeconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 s") << qint64(59) << "now";
        QTest::newRow("future") << qint64(-30) << "now";
        QTest::newRow("90 min") << qint64(90 * 60) << "1h ago";
        QTest::newRow("30 h") << qint64(30 * 3600) << "1d ago";
    }
    void rowAge()
    {
        QFETCH(qint64, agoSeconds);
        QFETCH(QString, text);
        const Timestamp now = Timestamp::fromMicrosSinceEpoch(1704067200LL * 1000000, true);
        QCOMPARE(
            ActionQueueRules::rowAge(Timestamp::fromMicrosSinceEpoch(
                                         now.toMicrosSinceEpoch() - agoSeconds * 1000000, true),
                                     now),
            text);
        QCOMPARE(ActionQueueRules::rowAge(std::nullopt, now), QString());
    }

    // Bulleted content: every non-blank line starts with "• "; the bullet lines lose it.
    void periodReportBullets()
    {
        const PeriodActivityReport bulleted = PeriodActivityReport::fromJson(
            {{"status", "ready"}, {"content", "\u2022 First\n\n   \u2022   Second   "}});
        QVERIFY(bulleted.isBulletedContent());
        QCOMPARE(bulleted.bulletLines(),
                 (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
        const PeriodActivityReport mixed =
            PeriodActivityReport::fromJson({{"content", "\u2022 First\nSecond"}});
        QVERIFY(!mixed.isBulletedContent());
        QVERIFY(mixed.bulletLines().isEmpty());
        QVERIFY(!PeriodActivityReport::fromJson({{"content", "  "}}).isBulletedContent());
        const PeriodActivityReport empty =
            PeriodActivityReport::emptyForWindow(QStringLiteral("yesterday"));
        QCOMPARE(empty.status(), PeriodReportStatus::empty);
        QCOMPARE(empty.scope(), PeriodReportScope::subject);
    }

    // Enumerations compare exactly; a number in "generatedAt" reads as none; a text field of
    // another type fails the read.
    void periodReportReading()
    {
        const PeriodActivityReport report =
            PeriodActivityReport::fromJson({{"status", "Ready"},
                                            {"scope", "Subject"},
                                            {"generatedAt", 5},
                                            {"window", "yesterday"}});
        QCOMPARE(report.status(), PeriodReportStatus::empty);
        QCOMPARE(report.scope(), PeriodReportScope::global);
        QVERIFY(!report.generatedAt());
        for (const char* key :
             {"status", "scope", "content", "title", "subjectName", "window", "periodLabel"}) {
            QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                     (void)PeriodActivityReport::fromJson({{key, 1}}));
        }
    }

    void auditReport()
    {
        const AuditReport pending = AuditReport::fromJson({{"id", "a1"}});
        QVERIFY(pending.isProcessing());
        const AuditReport lower = AuditReport::fromJson({{"status", "completed"}});
        QVERIFY(!lower.isCompleted() && !lower.isProcessing() && !lower.isFailed());
        const AuditReport dated = AuditReport::fromJson({{"startDate", "2025-03-05T10:00:00Z"},
                                                         {"endDate", "2025-04-12T10:00:00Z"},
                                                         {"dashboardTeaser", ""},
                                                         {"executiveBriefing", "Brief"},
                                                         {"auditedUsers", {{"u1", 7}}}});
        QCOMPARE(dated.dateRangeLabel(), QStringLiteral("3/5/2025 - 4/12/2025"));
        QCOMPARE(dated.displaySummary().value_or(QString()), QStringLiteral("Brief"));
        QCOMPARE(dated.fields().auditedUsers.value(QStringLiteral("u1")), QStringLiteral("7"));
        QVERIFY(!AuditReport::fromJson({{"dashboardTeaser", ""}, {"executiveBriefing", ""}})
                     .displaySummary());
        QCOMPARE(AuditReport::fromJson(ordered_json::object()).fields().userCount, 1);
        QVERIFY_THROWS_EXCEPTION(JsonReadError, (void)AuditReport::fromJson({{"userCount", 2.0}}));
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 (void)AuditReport::fromJson({{"startDate", "soon"}}));
    }
};

KELD_TEST(TestQueueRulesAndPeriodReports);
#include "tst_queue_rules_and_period_reports.moc"
