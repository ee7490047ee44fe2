#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "models/pending_action_record.h"
#include "models/pending_action_texts.h"
#include "utils/clock.h"
#include "utils/timestamp.h"

#include <QTest>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;
namespace Texts = PendingActionTexts;
namespace Record = PendingActionRecord;

namespace {

const QString kMinus = QStringLiteral("\u2212");

QString chipText(const Texts::Chip& chip)
{
    static const char* tones[] = {"critical", "warning", "success", "info", "neutral"};
    return chip.label + QLatin1Char(' ') + QLatin1String(tones[int(chip.tone)]);
}

} // namespace

class TestPendingActionTexts final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Clock::setOverride({}); }

    void formatBudget_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("cents and thousands") << "USD" << 1234.5 << "$1,234.50/day";
        QTest::newRow("other currency: no prefix") << "EUR" << 50.0 << "50/day";
        QTest::newRow("negative") << "USD" << -20.0 << "$-20/day";
        QTest::newRow("a million") << "USD" << 1000000.0 << "$1,000,000/day";
        QTest::newRow("tiny fraction dropped") << "USD" << 12.0004 << "$12/day";
        QTest::newRow("five cents") << "USD" << 12.05 << "$12.05/day";
        QTest::newRow("lower-case code") << "usd" << 7.0 << "$7/day";
    }

    void formatBudget()
    {
        QFETCH(QString, currency);
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(Texts::formatBudget(currency, amount), text);
    }

    void changeChips_data()
    {
        QTest::addColumn<bool>("spend");
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("proposed");
        QTest::addColumn<QString>("chip");
        QTest::newRow("shift up") << false << 100.0 << 125.0 << "+25% success";
        QTest::newRow("shift down, minus sign") << false << 100.0 << 80.0 << kMinus + "20% warning";
        QTest::newRow("shift unchanged") << false << 100.0 << 100.0 << "+0% neutral";
        QTest::newRow("shift from nothing") << false << 0.0 << 40.0 << "+$40.00 success";
        QTest::newRow("spend 0 to 0") << true << 0.0 << 0.0 << "No change neutral";
        QTest::newRow("spend new") << true << 0.0 << 15.0 << "New success";
        QTest::newRow("spend rounds to nothing") << true << 200.0 << 200.4 << "No change neutral";
        QTest::newRow("spend up") << true << 30.0 << 45.0 << "+50% success";
        QTest::newRow("spend down") << true << 100.0 << 80.0 << kMinus + "20% warning";
    }

    void changeChips()
    {
        QFETCH(bool, spend);
        QFETCH(double, current);
        QFETCH(double, proposed);
        QFETCH(QString, chip);
        QCOMPARE(chipText(spend ? Texts::spendDeltaChip(current, proposed)
                                : Texts::shiftChip(current, proposed)),
                 chip);
    }

    void amountsAndNames()
    {
        QCOMPARE(Texts::toDouble(ordered_json("12.5")), 12.5);
        QCOMPARE(Texts::toDouble(ordered_json("lots")), 0.0);
        QCOMPARE(Texts::toDouble(ordered_json::array({1})), 0.0);
        QCOMPARE(Texts::adSetName({}, QStringLiteral("123456789")), QStringLiteral("Ad set 6789"));
        QCOMPARE(Texts::adSetName({}, QStringLiteral("12")), QStringLiteral("Ad set"));
        const QString eighty(80, QLatin1Char('a'));
        QCOMPARE(Texts::truncate(eighty), eighty);
        const QString longer = QString(78, QLatin1Char('a')) + QStringLiteral("  b");
        QCOMPARE(Texts::truncate(longer), QString(78, QLatin1Char('a')) + QStringLiteral("…"));
        QCOMPARE(Texts::adPlatformLabel(QStringLiteral("META")), QStringLiteral("Meta Ads"));
        QCOMPARE(Texts::shiftKindLabel({}), QStringLiteral("Budget shift"));
    }

    void stringifyPayload_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << ""
                                << "(no payload)";
        QTest::newRow("text kept with its line breaks") << "\"a\\nb\""
                                                        << "a\nb";
        QTest::newRow("5.0 stays 5.0") << "{\"amount\": 5.0, \"count\": 5}"
                                       << "amount: 5.0\ncount: 5";
        QTest::newRow("nested object in brace form")
            << "{\"a\": \"x\", \"b\": {\"c\": [1, \"d\"], \"e\": null}}"
            << "a: x\nb: {c: [1, d], e: null}";
        QTest::newRow("a list") << "[true, 2.5]"
                                << "[true, 2.5]";
    }

    void stringifyPayload()
    {
        QFETCH(QString, payload);
        QFETCH(QString, text);
        if (payload.isEmpty()) {
            QCOMPARE(Texts::stringifyPayload(nullptr), text);
            return;
        }
        const ordered_json value = ordered_json::parse(payload.toStdString());
        QCOMPARE(Texts::stringifyPayload(&value), text);
    }

    void humanizeReviewDate_data()
    {
        QTest::addColumn<qint64>("agoSeconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("future") << qint64(-3600) << "just now";
        QTest::newRow("seconds") << qint64(30) << "just now";
        QTest::newRow("minutes") << qint64(5 * 60) << "5m ago";
        QTest::newRow("hours") << qint64(3 * 3600) << "3h ago";
        QTest::newRow("six days 23 hours") << qint64(6 * 86400 + 23 * 3600) << "6d ago";
    }

    void humanizeReviewDate()
    {
        QFETCH(qint64, agoSeconds);
        QFETCH(QString, text);
        const qint64 now =
            Timestamp::parseIso8601(QStringLiteral("2024-03-20T12:00:00Z"))->toMicrosSinceEpoch();
        Clock::setOverride([now] { return now; });
        const QString then =
            Timestamp::fromMicrosSinceEpoch(now - agoSeconds * 1000000, true).toIso8601();
        QCOMPARE(Texts::humanizeReviewDate(then), text);
        QCOMPARE(Texts::humanizeReviewDate(QStringLiteral("yesterday")),
                 QStringLiteral("yesterday"));
        const QString weekAgo =
            Timestamp::fromMicrosSinceEpoch(now - qint64(7) * 86400 * 1000000, false).toIso8601();
        QCOMPARE(Texts::humanizeReviewDate(weekAgo), QStringLiteral("2024-03-13"));
    }

    void mailAndReviewReaders()
    {
        QCOMPARE(Texts::humanizeEmailClassification(QStringLiteral("NEEDS_REPLY")),
                 QStringLiteral("Needs reply"));
        QCOMPARE(Texts::composeEmailSenderLine({}, QStringLiteral("Acme")), QStringLiteral("Acme"));
        QCOMPARE(Texts::composeEmailSenderLine(QStringLiteral("Ana"), QStringLiteral("Acme")),
                 QStringLiteral("Ana at Acme"));
        for (const ordered_json& one : {ordered_json(1), ordered_json("1"), ordered_json(1.9)}) {
            QCOMPARE(Texts::threadCountLine(&one).value_or(QString()),
                     QStringLiteral("1 earlier message in this thread"));
        }
        const ordered_json three(3);
        QCOMPARE(*Texts::threadCountLine(&three),
                 QStringLiteral("3 earlier messages in this thread"));
        const ordered_json junk("many");
        QVERIFY(!Texts::threadCountLine(&junk));
        const ordered_json high(1.7);
        QCOMPARE(*Texts::confidenceFromPayload(&high), 1.0);
        const ordered_json negative("-0.2");
        QCOMPARE(*Texts::confidenceFromPayload(&negative), 0.0);
        QCOMPARE(Texts::starLine(3), QStringLiteral("★★★☆☆"));
        QCOMPARE(Texts::starLine(7), QStringLiteral("★★★★★★★"));
        QCOMPARE(Texts::starLine(-1), QStringLiteral("☆☆☆☆☆☆"));
        QCOMPARE(Texts::starLine(std::nullopt), QStringLiteral("—"));
        QCOMPARE(Texts::humanizeReviewProvider({}), QStringLiteral("Review"));
        QCOMPARE(*Texts::surfaceLabel(QStringLiteral("IOS")), QStringLiteral("iOS"));
        QCOMPARE(Texts::commentAuthorLine(QStringLiteral("Ana"), QStringLiteral("12345")),
                 QStringLiteral("Ana"));
        QCOMPARE(Texts::commentAuthorLine({}, QStringLiteral("ana")), QStringLiteral("@ana"));
        QCOMPARE(Texts::commentAuthorLine(QStringLiteral("Ana"), QStringLiteral("ana_l")),
                 QStringLiteral("Ana · @ana_l"));
    }

    void calendarReaders()
    {
        const ordered_json payload = ordered_json::parse(R"({
            "title": "Board sync", "organizer": "lee@example.com", "when": "Tue 9:00",
            "conflictsWith": [{"organizer": "Kim"}, "Lunch", 5]})");
        const Texts::CalendarEvent fresh = Texts::conflictEvent(payload, QStringLiteral("x"));
        QCOMPARE(fresh.title, QStringLiteral("Board sync"));
        QCOMPARE(fresh.when, QStringLiteral("Tue 9:00"));
        QCOMPARE(Texts::existingConflictEvent(payload).title, QStringLiteral("Existing event"));
        QCOMPARE(Texts::conflictTitles(&payload["conflictsWith"]),
                 (QStringList{QStringLiteral("(untitled)"), QStringLiteral("Lunch")}));
        QCOMPARE(*Texts::conflictChipLabel({QStringLiteral("A"), QStringLiteral("B")}),
                 QStringLiteral("Conflicts with 2 events"));
        QCOMPARE(chipText(Texts::suggestedActionChip(QStringLiteral("tentative"))),
                 QStringLiteral("Tentatively accept neutral"));
        QCOMPARE(chipText(Texts::suggestedActionChip({})),
                 QStringLiteral("Awaiting your call neutral"));
        const ordered_json attendees = ordered_json::parse(R"(["a", "", null, 3])");
        QCOMPARE(Texts::asStringList(&attendees), (QStringList{"a", "3"}));
    }

    void recordReaders()
    {
        const ordered_json record = ordered_json::parse(R"({
            "actionType": "comment_reply", "status": "pending",
            "payload": {"draftText": "ok", "recipients": ["a"]},
            "platform": "instagram"})");
        QCOMPARE(Record::contentKindOf(record), Record::ContentKind::commentReply);
        // Plain texts in "recipients" do not switch to the recipients review but do hide the
        // composer.
        QVERIFY(!Record::composerEligible(record));
        QCOMPARE(*Record::replyDraft(record), QStringLiteral("ok"));
        QVERIFY(!Record::isProcessed(ordered_json{{"status", "approved"}}));
        QCOMPARE(Record::platformName(record), QStringLiteral("INSTAGRAM"));
        QCOMPARE(Record::platformName(ordered_json::object()), QStringLiteral("Platform"));
        QVERIFY(!Record::supportsApiPosting(
            ordered_json{{"platformConfig", {{"supportsApiPosting", "true"}}}}));
        QCOMPARE(Record::broadcastTitle(ordered_json{{"leaderName", ""}, {"invokingUserId", "u"}}),
                 QStringLiteral("Approval requested"));
        const ordered_json merged = Record::mergeRegenerated(
            ordered_json{{"status", "PENDING"}, {"updatedAt", "u1"}, {"title", "T"}},
            ordered_json{
                {"status", nullptr}, {"title", "other"}, {"payload", {{"draftText", "n"}}}});
        QCOMPARE(
            QString::fromStdString(merged.dump()),
            QStringLiteral(
                R"({"status":"PENDING","updatedAt":"u1","title":"T","payload":{"draftText":"n"}})"));
        const ordered_json whatsapp = ordered_json::parse(R"({"actionType": "DM_REPLY",
            "status": "PENDING", "payload": {"platform": "WhatsApp",
            "messageMode": "template-required"}})");
        QVERIFY(!Record::composerEligible(whatsapp));
    }
};

KELD_TEST(TestPendingActionTexts);
#include "tst_pending_action_texts.moc"
