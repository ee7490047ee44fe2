#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "models/confirm_support_request.h"
#include "models/enriched_supporter.h"
#include "models/morvesta_card.h"
#include "models/morvesta_card_leader_info.h"
#include "models/supporter_enums.h"
#include "models/supporter_relationship.h"
#include "models/supporter_user.h"
#include "models/update_supporter_status_request.h"
#include "support/fixtures.h"
#include "support/json_test_support.h"
#include "utils/clock.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

Q_DECLARE_METATYPE(SupportLevel)
Q_DECLARE_METATYPE(SupporterStatus)

namespace {

// 2024-05-02T10:00:00Z
constexpr qint64 kNowMicros = 1714644000LL * 1000 * 1000;

using JsonTest::parsed;

template <class T> QString supportersDumpOf(const T& record)
{
    return QString::fromStdString(record.toJson().dump());
}

// The time of reading under the scripted clock, as written.
QString nowText()
{
    return Timestamp::fromMicrosSinceEpoch(kNowMicros, false).toIso8601();
}

template <class T>
void checkReadingFails(const QString& input, JsonReadError::Kind kind, const QString& key)
{
    try {
        (void)T::fromJson(parsed(input));
        QFAIL("read without error");
    } catch (const JsonReadError& e) {
        QCOMPARE(e.kind(), kind);
        QCOMPARE(e.key(), key);
    }
}

} // namespace

class TestSupporters final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        Clock::setOverride([] { return kNowMicros; });
    }
    void cleanup() { Clock::setOverride({}); }

    void supportLevelFromApiValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<SupportLevel>("level");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("diagnostic");
        QTest::newRow("upper case") << "SENSITIVE" << SupportLevel::sensitive << "SENSITIVE"
                                    << "SupportLevel.sensitive";
        QTest::newRow("lower case is upper-cased") << "full" << SupportLevel::full << "FULL"
                                                   << "SupportLevel.full";
        QTest::newRow("mixed case") << "Regular" << SupportLevel::regular << "REGULAR"
                                    << "SupportLevel.regular";
        QTest::newRow("unknown falls back to regular")
            << "PLATINUM" << SupportLevel::regular << "REGULAR"
            << "SupportLevel.regular";
        QTest::newRow("padded text is unknown") << " FULL" << SupportLevel::regular << "REGULAR"
                                                << "SupportLevel.regular";
        QTest::newRow("empty falls back to regular") << "" << SupportLevel::regular << "REGULAR"
                                                     << "SupportLevel.regular";
    }

    void supportLevelFromApiValue()
    {
        QFETCH(QString, text);
        QFETCH(SupportLevel, level);
        QFETCH(QString, wire);
        QFETCH(QString, diagnostic);
        const SupportLevel read = SupportLevelExtension::fromApiValue(text);
        QCOMPARE(read, level);
        QCOMPARE(supportLevelWire(read), wire);
        QCOMPARE(enumText(read), diagnostic);
    }

    void supporterStatusFromApiValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<SupporterStatus>("status");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("diagnostic");
        QTest::newRow("lower case terminated")
            << "terminated" << SupporterStatus::terminated << "TERMINATED"
            << "SupporterStatus.terminated";
        QTest::newRow("confirmed") << "CONFIRMED" << SupporterStatus::confirmed << "CONFIRMED"
                                   << "SupporterStatus.confirmed";
        QTest::newRow("declined") << "Declined" << SupporterStatus::declined << "DECLINED"
                                  << "SupporterStatus.declined";
        QTest::newRow("suspended") << "suspended" << SupporterStatus::suspended << "SUSPENDED"
                                   << "SupporterStatus.suspended";
        QTest::newRow("unknown ARCHIVED falls back to pending")
            << "ARCHIVED" << SupporterStatus::pending << "PENDING"
            << "SupporterStatus.pending";
    }

    void supporterStatusFromApiValue()
    {
        QFETCH(QString, text);
        QFETCH(SupporterStatus, status);
        QFETCH(QString, wire);
        QFETCH(QString, diagnostic);
        const SupporterStatus read = SupporterStatusExtension::fromApiValue(text);
        QCOMPARE(read, status);
        QCOMPARE(supporterStatusWire(read), wire);
        QCOMPARE(enumText(read), diagnostic);
    }

    void relationshipWritesEveryKeyInOrder_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        QTest::newRow("empty object takes defaults, absent values as null")
            << "{}"
            << QStringLiteral(
                   R"({"id":"","leaderId":"","supporterId":"","status":"PENDING",)"
                   R"("supportLevel":"REGULAR","subcategory":null,"message":null,"skills":null,)"
                   R"("availability":null,"confirmedAt":null,"createdAt":"%1","updatedAt":"%1"})")
                   .arg(nowText());
        QTest::newRow("lower-case enums written upper-case, empty skills kept as a list")
            << R"({"status":"terminated","supportLevel":"full","skills":[],)"
               R"("createdAt":"2024-03-01","updatedAt":"2024-03-01T08:00:00+02:00"})"
            << R"({"id":"","leaderId":"","supporterId":"","status":"TERMINATED",)"
               R"("supportLevel":"FULL","subcategory":null,"message":null,"skills":[],)"
               R"("availability":null,"confirmedAt":null,"createdAt":"2024-03-01T00:00:00.000",)"
               R"("updatedAt":"2024-03-01T06:00:00.000Z"})";
        QTest::newRow("null values read as absent, unknown texts fall back")
            << R"({"id":null,"status":"ARCHIVED","supportLevel":"GOLD","skills":null,)"
               R"("message":null,"confirmedAt":null,"createdAt":"2024-03-01T08:00:00Z",)"
               R"("updatedAt":"2024-03-01T08:00:00Z"})"
            << R"({"id":"","leaderId":"","supporterId":"","status":"PENDING",)"
               R"("supportLevel":"REGULAR","subcategory":null,"message":null,"skills":null,)"
               R"("availability":null,"confirmedAt":null,"createdAt":"2024-03-01T08:00:00.000Z",)"
               R"("updatedAt":"2024-03-01T08:00:00.000Z"})";
    }

    void relationshipWritesEveryKeyInOrder()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        const auto relationship = SupporterRelationship::fromJson(parsed(input));
        QCOMPARE(supportersDumpOf(relationship), written);
        QCOMPARE(supportersDumpOf(SupporterRelationship::fromJson(relationship.toJson())), written);
    }

    void relationshipDefaultTimesAreLocalTimeOfReading()
    {
        const auto relationship = SupporterRelationship::fromJson(Json::object());
        QCOMPARE(relationship.createdAt().toMicrosSinceEpoch(), kNowMicros);
        QVERIFY(!relationship.createdAt().isUtc());
        QCOMPARE(relationship.updatedAt(), relationship.createdAt());
        QVERIFY(!relationship.skills().has_value());
    }

    void enrichedSupporterReadsFullFixture()
    {
        const auto supporter = EnrichedSupporter::fromJson(
            Fixtures::json(QStringLiteral("models/supporters/enriched_supporter_full.json")));
        const QString written = QStringLiteral(
            R"({"id":"rel-1","leaderId":"leader-7","supporterId":"user-3","status":"CONFIRMED",)"
            R"("supportLevel":"FULL","subcategory":"volunteer",)"
            R"("message":"Happy to help with events","skills":["design","writing"],)"
            R"("availability":"weekends","confirmedAt":"2024-03-02T09:15:00.250Z",)"
            R"("createdAt":"2024-03-01T08:00:00.000Z","updatedAt":"2024-03-02T09:15:00.250123Z",)"
            R"("supporter":{"id":"user-3","name":"Ada Park","email":"ada@example.org",)"
            R"("phone":"+44 20 7946 0000","twitterId":"adapark"},"tags":["core","events"]})");
        QCOMPARE(supportersDumpOf(supporter), written);
        QCOMPARE(supporter.relationship().status(), SupporterStatus::confirmed);
        QCOMPARE(supporter.relationship().supportLevel(), SupportLevel::full);
        QCOMPARE(supportersDumpOf(EnrichedSupporter::fromJson(supporter.toJson())), written);
    }

    void enrichedSupporterWithoutSupporterOrTags()
    {
        const auto supporter = EnrichedSupporter::fromJson(
            parsed(R"({"id":"rel-2","createdAt":"2024-03-01T08:00:00Z",)"
                   R"("updatedAt":"2024-03-01T08:00:00Z","supporter":null})"));
        QCOMPARE(supporter.supporter().id(), QString());
        QCOMPARE(supporter.supporter().name(), QString());
        QCOMPARE(supporter.supporter().email(), QString());
        QCOMPARE(supporter.toJson()["supporter"].dump(),
                 std::string(R"({"id":"","name":"","email":"","phone":null,"twitterId":null})"));
        QCOMPARE(supporter.toJson()["tags"].dump(), std::string("[]"));
        QCOMPARE(supporter.toJson()["skills"].dump(), std::string("null"));
    }

    void rejectsMalformedRelationships_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<JsonReadError::Kind>("kind");
        QTest::addColumn<QString>("key");
        QTest::newRow("supportLevel as number")
            << R"({"supportLevel":2})" << JsonReadError::Kind::Type << "supportLevel";
        QTest::newRow("status as boolean")
            << R"({"status":true})" << JsonReadError::Kind::Type << "status";
        QTest::newRow("id as number") << R"({"id":7})" << JsonReadError::Kind::Type << "id";
        QTest::newRow("message as object")
            << R"({"message":{}})" << JsonReadError::Kind::Type << "message";
        QTest::newRow("skills as text")
            << R"({"skills":"design"})" << JsonReadError::Kind::Type << "skills";
        QTest::newRow("skill not text")
            << R"({"skills":["design",3]})" << JsonReadError::Kind::Type << "skills[1]";
        QTest::newRow("confirmedAt unparsable")
            << R"({"confirmedAt":"yesterday"})" << JsonReadError::Kind::Format << "confirmedAt";
        QTest::newRow("createdAt as number")
            << R"({"createdAt":1709280000})" << JsonReadError::Kind::Type << "createdAt";
        QTest::newRow("supporter as text")
            << R"({"supporter":"user-3"})" << JsonReadError::Kind::Type << "supporter";
        QTest::newRow("supporter email as number")
            << R"({"supporter":{"email":1}})" << JsonReadError::Kind::Type << "supporter.email";
        QTest::newRow("supporter phone as list")
            << R"({"supporter":{"phone":[]}})" << JsonReadError::Kind::Type << "supporter.phone";
        QTest::newRow("tags as object") << R"({"tags":{}})" << JsonReadError::Kind::Type << "tags";
        QTest::newRow("not an object") << "[]" << JsonReadError::Kind::Type << "";
    }

    void rejectsMalformedRelationships()
    {
        QFETCH(QString, input);
        QFETCH(JsonReadError::Kind, kind);
        QFETCH(QString, key);
        checkReadingFails<EnrichedSupporter>(input, kind, key);
        if (!key.startsWith(QStringLiteral("supporter")) && key != QStringLiteral("tags")) {
            checkReadingFails<SupporterRelationship>(input, kind, key);
        }
    }

    void cardReadsFullFixture()
    {
        const auto card = MorvestaCard::fromJson(
            Fixtures::json(QStringLiteral("models/supporters/card_full.json")));
        QCOMPARE(
            supportersDumpOf(card),
            QStringLiteral(
                R"({"id":"card-db-1","cardId":"MV-2024-0042","leaderId":"leader-7",)"
                R"("supportLink":"https://support.example.org/c/MV-2024-0042",)"
                R"("qrCode":"iVBORw0KGgo=","qrCodeDataUrl":"data:image/png;base64,iVBORw0KGgo=",)"
                R"("isActive":false,"createdAt":"2024-02-10T12:00:00.000Z",)"
                R"("updatedAt":"2024-02-11T12:30:00.000"})"));
        QVERIFY(card.leader().has_value());
        QCOMPARE(card.leader()->name(), QStringLiteral("Jo Rivers"));
        QCOMPARE(card.leader()->avatarUrl(),
                 std::optional<QString>(QStringLiteral("https://cdn.example.org/jo.png")));
        QCOMPARE(card.leader()->introduction(),
                 std::optional<QString>(QStringLiteral("Councillor for the north ward")));
    }

    void minimalCardIsActiveWithNullLeaderId()
    {
        const auto card = MorvestaCard::fromJson(parsed(R"({"cardId":"MV-1"})"));
        QVERIFY(card.isActive());
        QVERIFY(!card.leader().has_value());
        QCOMPARE(supportersDumpOf(card),
                 QStringLiteral(R"({"id":"","cardId":"MV-1","leaderId":null,"supportLink":"",)"
                                R"("qrCode":"","qrCodeDataUrl":null,"isActive":true,)"
                                R"("createdAt":"%1","updatedAt":"%1"})")
                     .arg(nowText()));
    }

    void leaderAvatar_data()
    {
        QTest::addColumn<QString>("leader");
        QTest::addColumn<QString>("avatar");
        QTest::newRow("avatarUrl wins over avatar")
            << R"({"avatarUrl":"new.png","avatar":"old.png"})"
            << "new.png";
        QTest::newRow("avatar alone") << R"({"avatar":"old.png"})"
                                      << "old.png";
        QTest::newRow("null avatarUrl falls back to avatar")
            << R"({"avatarUrl":null,"avatar":"old.png"})"
            << "old.png";
        QTest::newRow("neither") << R"({"name":"Jo"})"
                                 << "(absent)";
    }

    void leaderAvatar()
    {
        QFETCH(QString, leader);
        QFETCH(QString, avatar);
        const auto info = MorvestaCardLeaderInfo::fromJson(parsed(leader));
        QCOMPARE(info.avatarUrl().value_or(QStringLiteral("(absent)")), avatar);
    }

    void rejectsMalformedCards_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<JsonReadError::Kind>("kind");
        QTest::addColumn<QString>("key");
        QTest::newRow("isActive as text")
            << R"({"isActive":"yes"})" << JsonReadError::Kind::Type << "isActive";
        QTest::newRow("qrCode as number")
            << R"({"qrCode":0})" << JsonReadError::Kind::Type << "qrCode";
        QTest::newRow("updatedAt unparsable")
            << R"({"updatedAt":"2024-13-45"})" << JsonReadError::Kind::Format << "updatedAt";
        QTest::newRow("leader as list")
            << R"({"leader":[]})" << JsonReadError::Kind::Type << "leader";
        QTest::newRow("leader id as number, though not kept")
            << R"({"leader":{"id":7,"name":"Jo"}})" << JsonReadError::Kind::Type << "leader.id";
        QTest::newRow("avatarUrl as number is not replaced by avatar")
            << R"({"leader":{"avatarUrl":1,"avatar":"old.png"}})" << JsonReadError::Kind::Type
            << "leader.avatarUrl";
        QTest::newRow("avatar as number when avatarUrl is absent")
            << R"({"leader":{"avatar":false}})" << JsonReadError::Kind::Type << "leader.avatar";
    }

    void rejectsMalformedCards()
    {
        QFETCH(QString, input);
        QFETCH(JsonReadError::Kind, kind);
        QFETCH(QString, key);
        checkReadingFails<MorvestaCard>(input, kind, key);
    }

    void confirmRequestWritesEveryKey_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("written");
        QTest::newRow("without message, skills or availability")
            << "bare"
            << R"({"cardId":"MV-1","supportLevel":"SENSITIVE","subcategory":"donor",)"
               R"("message":null,"skills":null,"availability":null})";
        QTest::newRow("every field")
            << "full"
            << R"({"cardId":"MV-1","supportLevel":"FULL","subcategory":null,)"
               R"("message":"Count me in","skills":["design"],"availability":"evenings"})";
        QTest::newRow("empty skills list stays a list")
            << "emptySkills"
            << R"({"cardId":"MV-1","supportLevel":"REGULAR","subcategory":null,)"
               R"("message":null,"skills":[],"availability":null})";
    }

    void confirmRequestWritesEveryKey()
    {
        QFETCH(QString, built);
        QFETCH(QString, written);
        ConfirmSupportRequest::Fields fields{.cardId = QStringLiteral("MV-1")};
        if (built == u"bare") {
            fields.supportLevel = SupportLevel::sensitive;
            fields.subcategory = QStringLiteral("donor");
        } else if (built == u"full") {
            fields.supportLevel = SupportLevel::full;
            fields.message = QStringLiteral("Count me in");
            fields.skills = QStringList{QStringLiteral("design")};
            fields.availability = QStringLiteral("evenings");
        } else {
            fields.skills = QStringList();
        }
        QCOMPARE(supportersDumpOf(ConfirmSupportRequest(fields)), written);
    }

    void statusRequestWritesTheWireValue()
    {
        QCOMPARE(supportersDumpOf(UpdateSupporterStatusRequest(SupporterStatus::terminated)),
                 QStringLiteral(R"({"status":"TERMINATED"})"));
    }
};

KELD_TEST(TestSupporters);
#include "tst_supporters.moc"
