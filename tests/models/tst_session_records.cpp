#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "models/ai_consent_status.h"
#include "models/own_workspace.h"
#include "models/session_context.h"
#include "models/session_team_membership.h"
#include "models/supporter_of.h"
#include "models/team_member_permissions.h"
#include "models/user.h"
#include "support/json_test_support.h"
#include "utils/clock.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <ctime>

using Json = nlohmann::ordered_json;

namespace {

constexpr char kSessionRecordsZoneRule[] = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr qint64 kSessionReadingTime = 1714558830LL * 1000000 + 250000; // 2024-05-01T10:20:30.250Z
constexpr char kSessionReadingTimeLocal[] = "2024-05-01T12:20:30.250";

constexpr char kEmptyContext[] =
    R"({"userId":"","hasOwnWorkspace":false,"ownWorkspace":null,"supporterOf":[],)"
    R"("teamMemberships":null,"isDemoAccount":false,"personaLayoutId":null,"aiConsent":null})";

using JsonTest::parsed;

template <class T> QString sessionRecordsDumpOf(const T& record)
{
    return QString::fromStdString(record.toJson().dump());
}

QString allUnsetPermissions()
{
    return sessionRecordsDumpOf(TeamMemberPermissions());
}

} // namespace

class TestSessionRecords final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_hadZone = qEnvironmentVariableIsSet("TZ");
        m_savedZone = qgetenv("TZ");
        qputenv("TZ", kSessionRecordsZoneRule);
        tzset();
        Clock::setOverride([] { return kSessionReadingTime; });
    }

    void cleanupTestCase()
    {
        Clock::setOverride({});
        if (m_hadZone) {
            qputenv("TZ", m_savedZone);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

    void emptyContext()
    {
        const auto context = SessionContext::fromJson(Json::object());
        QCOMPARE(context.userId(), QString());
        QVERIFY(!context.hasOwnWorkspace());
        QVERIFY(!context.ownWorkspace());
        QVERIFY(context.supporterOf().isEmpty());
        QVERIFY(!context.teamMemberships());
        QVERIFY(context.teamMembershipsOrEmpty().isEmpty());
        QVERIFY(!context.isDemoAccount());
        QVERIFY(!context.personaLayoutId());
        QVERIFY(!context.aiConsent());
        QCOMPARE(sessionRecordsDumpOf(context), QString::fromLatin1(kEmptyContext));
        QCOMPARE(sessionRecordsDumpOf(SessionContext()), QString::fromLatin1(kEmptyContext));
    }

    void readsContext_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");

        const QString empty = QString::fromLatin1(kEmptyContext);
        const auto withConsent = [&](const char* consent) {
            return QString(empty).replace(QStringLiteral(R"("aiConsent":null)"),
                                          QStringLiteral(R"("aiConsent":)") +
                                              QLatin1String(consent));
        };

        QTest::newRow("empty membership list stays a list")
            << R"({"teamMemberships":[]})"
            << QString(empty).replace(QStringLiteral(R"("teamMemberships":null)"),
                                      QStringLiteral(R"("teamMemberships":[])"));
        QTest::newRow("null supporters give an empty list") << R"({"supporterOf":null})" << empty;
        QTest::newRow("consent as text is no consent") << R"({"aiConsent":"yes"})" << empty;
        QTest::newRow("consent as list is no consent") << R"({"aiConsent":[true]})" << empty;
        QTest::newRow("empty consent object")
            << R"({"aiConsent":{}})"
            << withConsent(
                   R"({"granted":false,"requiresConsent":true,"version":null,"grantedAt":null})");
        QTest::newRow("consent values of other types")
            << R"({"aiConsent":{"granted":"true","requiresConsent":"no",)"
               R"("version":2.5,"grantedAt":42}})"
            << withConsent(
                   R"({"granted":false,"requiresConsent":true,"version":null,"grantedAt":"42"})");
        QTest::newRow("consent one is not granted")
            << R"({"aiConsent":{"granted":1,"requiresConsent":false,"version":"2"}})"
            << withConsent(
                   R"({"granted":false,"requiresConsent":false,"version":null,"grantedAt":null})");
        QTest::newRow("granted consent keeps the time text as received")
            << R"({"aiConsent":{"grantedAt":"2024-05-01T10:00:00+02:00","version":3,)"
               R"("granted":true,"requiresConsent":false}})"
            << withConsent(R"({"granted":true,"requiresConsent":false,"version":3,)"
                           R"("grantedAt":"2024-05-01T10:00:00+02:00"})");
        QTest::newRow("every field, written in the documented order")
            << R"({"personaLayoutId":"campaign","extra":1,"isDemoAccount":true,)"
               R"("supporterOf":[{"operatorId":"op1"},{}],"userId":"u1",)"
               R"("ownWorkspace":{"onboardingStep":"BRAND","onboardingComplete":true},)"
               R"("hasOwnWorkspace":true})"
            << R"({"userId":"u1","hasOwnWorkspace":true,)"
               R"("ownWorkspace":{"onboardingComplete":true,"onboardingStep":"BRAND"},)"
               R"("supporterOf":[{"operatorId":"op1"},{"operatorId":""}],"teamMemberships":null,)"
               R"("isDemoAccount":true,"personaLayoutId":"campaign","aiConsent":null})";
        QTest::newRow("empty own workspace")
            << R"({"ownWorkspace":{"onboardingStep":null}})"
            << QString(empty).replace(
                   QStringLiteral(R"("ownWorkspace":null)"),
                   QStringLiteral(
                       R"("ownWorkspace":{"onboardingComplete":false,"onboardingStep":null})"));
    }

    void readsContext()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        const auto context = SessionContext::fromJson(parsed(input));
        QCOMPARE(sessionRecordsDumpOf(context), written);
        QCOMPARE(sessionRecordsDumpOf(SessionContext::fromJson(context.toJson())), written);
    }

    void contextReadingFails_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<JsonReadError::Kind>("kind");
        QTest::addColumn<QString>("key");
        using K = JsonReadError::Kind;

        QTest::newRow("not an object") << "[]" << K::Type << "";
        QTest::newRow("user id as number") << R"({"userId":5})" << K::Type << "userId";
        QTest::newRow("own-workspace flag as text")
            << R"({"hasOwnWorkspace":"true"})" << K::Type << "hasOwnWorkspace";
        QTest::newRow("demo flag as number")
            << R"({"isDemoAccount":0})" << K::Type << "isDemoAccount";
        QTest::newRow("persona layout as flag")
            << R"({"personaLayoutId":true})" << K::Type << "personaLayoutId";
        QTest::newRow("own workspace as list")
            << R"({"ownWorkspace":[]})" << K::Type << "ownWorkspace";
        QTest::newRow("onboarding step as number") << R"({"ownWorkspace":{"onboardingStep":3}})"
                                                   << K::Type << "ownWorkspace.onboardingStep";
        QTest::newRow("supporter that is not an object")
            << R"({"supporterOf":["x"]})" << K::Type << "supporterOf[0]";
        QTest::newRow("supporters as text") << R"({"supporterOf":"x"})" << K::Type << "supporterOf";
        QTest::newRow("supported operator id as number")
            << R"({"supporterOf":[{"operatorId":"a"},{"operatorId":7}]})" << K::Type
            << "supporterOf[1].operatorId";
        QTest::newRow("memberships as object")
            << R"({"teamMemberships":{}})" << K::Type << "teamMemberships";
        QTest::newRow("membership that is not an object")
            << R"({"teamMemberships":[{},3]})" << K::Type << "teamMemberships[1]";
        QTest::newRow("membership joined yesterday")
            << R"({"teamMemberships":[{"joinedAt":"yesterday"}]})" << K::Format
            << "teamMemberships[0].joinedAt";
        QTest::newRow("membership joined at a number")
            << R"({"teamMemberships":[{"joinedAt":1714558830}]})" << K::Type
            << "teamMemberships[0].joinedAt";
        QTest::newRow("permission flag as text")
            << R"({"teamMemberships":[{"permissions":{"task_view":"true"}}]})" << K::Type
            << "teamMemberships[0].permissions.task_view";
        QTest::newRow("permissions as text") << R"({"teamMemberships":[{"permissions":"all"}]})"
                                             << K::Type << "teamMemberships[0].permissions";
        QTest::newRow("operator id as number")
            << R"({"teamMemberships":[{"operatorId":5,"leaderId":"L1"}]})" << K::Type
            << "teamMemberships[0].operatorId";
        QTest::newRow("leader id as number beside an operator id")
            << R"({"teamMemberships":[{"operatorId":"O1","leaderId":5}]})" << K::Type
            << "teamMemberships[0].leaderId";
        QTest::newRow("leader id as number behind an empty operator id")
            << R"({"teamMemberships":[{"operatorId":"","leaderId":5}]})" << K::Type
            << "teamMemberships[0].leaderId";
        QTest::newRow("role as number")
            << R"({"teamMemberships":[{"role":1}]})" << K::Type << "teamMemberships[0].role";
        QTest::newRow("primary flag as text") << R"({"teamMemberships":[{"isPrimary":"yes"}]})"
                                              << K::Type << "teamMemberships[0].isPrimary";
        QTest::newRow("leader layout as list")
            << R"({"teamMemberships":[{"leaderPersonaLayoutId":[]}]})" << K::Type
            << "teamMemberships[0].leaderPersonaLayoutId";
    }

    void contextReadingFails()
    {
        QFETCH(QString, input);
        QFETCH(JsonReadError::Kind, kind);
        QFETCH(QString, key);
        try {
            (void)SessionContext::fromJson(parsed(input));
            QFAIL("read without error");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.kind(), kind);
            QCOMPARE(e.key(), key);
        }
        QString error;
        QVERIFY(!JsonRead::tryFromJson<SessionContext>(parsed(input), &error));
        QVERIFY(!error.isEmpty());
    }

    void membershipOperatorId_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("operatorId");
        QTest::newRow("empty operator id falls back to the leader")
            << R"({"operatorId":"","leaderId":"L1"})"
            << "L1";
        QTest::newRow("absent operator id falls back to the leader") << R"({"leaderId":"L1"})"
                                                                     << "L1";
        QTest::newRow("null operator id falls back to the leader")
            << R"({"operatorId":null,"leaderId":"L1"})"
            << "L1";
        QTest::newRow("operator id wins") << R"({"operatorId":"O1","leaderId":"L1"})"
                                          << "O1";
        QTest::newRow("neither gives empty text") << R"({"leaderId":null})"
                                                  << "";
    }

    void membershipOperatorId()
    {
        QFETCH(QString, input);
        QFETCH(QString, operatorId);
        QCOMPARE(SessionTeamMembership::fromJson(parsed(input)).operatorId(), operatorId);
    }

    void emptyMembership()
    {
        const auto membership = SessionTeamMembership::fromJson(Json::object());
        QCOMPARE(membership.operatorId(), QString());
        QCOMPARE(membership.role(), QStringLiteral("MEMBER"));
        QVERIFY(!membership.isPrimary());
        QCOMPARE(sessionRecordsDumpOf(membership.permissions()), allUnsetPermissions());
        QCOMPARE(membership.joinedAt().toMicrosSinceEpoch(), kSessionReadingTime);
        QVERIFY(!membership.joinedAt().isUtc());
        QCOMPARE(
            sessionRecordsDumpOf(membership),
            QStringLiteral(R"({"operatorId":"","leaderId":"","leaderName":"","leaderEmail":"",)"
                           R"("role":"MEMBER","isPrimary":false,"permissions":)") +
                allUnsetPermissions() + QStringLiteral(R"(,"joinedAt":")") +
                QLatin1String(kSessionReadingTimeLocal) +
                QStringLiteral(R"(","leaderIsDemoAccount":false,"leaderPersonaLayoutId":null})"));
    }

    void membershipWritesInOrderAndRoundTrips()
    {
        const auto membership = SessionTeamMembership::fromJson(parsed(QStringLiteral(
            R"({"leaderPersonaLayoutId":"lay","permissions":{"aiChat":true},"role":"ADMIN",)"
            R"("leaderEmail":"lead@example.com","leaderName":"Lea","leaderId":"L1",)"
            R"("joinedAt":"2024-05-01T10:00:00.5+02:00","isPrimary":true,)"
            R"("leaderIsDemoAccount":true})")));
        const QString permissions = allUnsetPermissions().replace(
            QStringLiteral(R"("ai_chat":null)"), QStringLiteral(R"("ai_chat":true)"));
        const QString written =
            QStringLiteral(R"({"operatorId":"L1","leaderId":"L1","leaderName":"Lea",)"
                           R"("leaderEmail":"lead@example.com","role":"ADMIN","isPrimary":true,)"
                           R"("permissions":)") +
            permissions +
            QStringLiteral(R"(,"joinedAt":"2024-05-01T08:00:00.500Z","leaderIsDemoAccount":true,)"
                           R"("leaderPersonaLayoutId":"lay"})");
        QCOMPARE(sessionRecordsDumpOf(membership), written);
        QVERIFY(membership.permissions().hasPermission(QStringLiteral("ai_chat")));
        const auto again = SessionTeamMembership::fromJson(membership.toJson());
        QCOMPARE(sessionRecordsDumpOf(again), written);
        QCOMPARE(again.joinedAt(), membership.joinedAt());
        QVERIFY(again.joinedAt().isUtc());
    }

    void copyWithAiConsentSharesMemberships()
    {
        const auto context = SessionContext::fromJson(
            parsed(QStringLiteral(R"({"userId":"u1","teamMemberships":[)"
                                  R"({"leaderId":"L1","permissions":{"task_view":true}},)"
                                  R"({"leaderId":"L2"}],"aiConsent":{"granted":false}})")));
        const AiConsentStatus consent(
            {.granted = true, .requiresConsent = false, .version = 4, .grantedAt = "now"});
        const SessionContext copy = context.copyWithAiConsent(consent);

        QVERIFY(copy.teamMemberships());
        QCOMPARE(copy.teamMemberships().get(), context.teamMemberships().get());
        for (qsizetype i = 0; i < context.teamMemberships()->size(); ++i) {
            QCOMPARE(copy.teamMemberships()->at(i).sharedPermissions().get(),
                     context.teamMemberships()->at(i).sharedPermissions().get());
        }
        QVERIFY(copy.aiConsent()->granted());
        QVERIFY(!context.aiConsent()->granted());

        Json expected = context.toJson();
        expected["aiConsent"] = consent.toJson();
        QCOMPARE(sessionRecordsDumpOf(copy), QString::fromStdString(expected.dump()));
    }

    void copyOfAContextWithoutMembershipsHasNone()
    {
        const SessionContext copy = SessionContext().copyWithAiConsent(AiConsentStatus());
        QVERIFY(!copy.teamMemberships());
        QCOMPARE(
            sessionRecordsDumpOf(copy),
            QString::fromLatin1(kEmptyContext)
                .replace(QStringLiteral(R"("aiConsent":null)"),
                         QStringLiteral(R"("aiConsent":{"granted":false,"requiresConsent":true,)"
                                        R"("version":null,"grantedAt":null})")));
    }

    void readsUser_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        QTest::newRow("every field, written in the documented order")
            << R"({"updatedAt":"2024-05-02T08:00:00","createdAt":"2024-05-01T10:20:30.123456Z",)"
               R"("onboardingStatus":"COMPLETED","phoneVerified":false,"emailVerified":true,)"
               R"("status":"ACTIVE","role":"OPERATOR","avatar":"https://cdn.example.com/a.png",)"
               R"("phone":"+4912345","name":"Ada","email":"ada@example.com","id":"u1","x":[]})"
            << R"({"id":"u1","email":"ada@example.com","name":"Ada","phone":"+4912345",)"
               R"("avatar":"https://cdn.example.com/a.png","role":"OPERATOR","status":"ACTIVE",)"
               R"("emailVerified":true,"phoneVerified":false,"onboardingStatus":"COMPLETED",)"
               R"("createdAt":"2024-05-01T10:20:30.123456Z",)"
               R"("updatedAt":"2024-05-02T08:00:00.000"})";
        QTest::newRow("null creation time reads as none")
            << R"({"id":"u1","email":"e@example.com","createdAt":null})"
            << R"({"id":"u1","email":"e@example.com","name":null,"phone":null,"avatar":null,)"
               R"("role":null,"status":null,"emailVerified":null,"phoneVerified":null,)"
               R"("onboardingStatus":null,"createdAt":null,"updatedAt":null})";
        QTest::newRow("offset time is written in utc")
            << R"({"id":"u1","email":"e","createdAt":"2024-05-01T00:30:00-01:00"})"
            << R"({"id":"u1","email":"e","name":null,"phone":null,"avatar":null,"role":null,)"
               R"("status":null,"emailVerified":null,"phoneVerified":null,)"
               R"("onboardingStatus":null,"createdAt":"2024-05-01T01:30:00.000Z",)"
               R"("updatedAt":null})";
    }

    void readsUser()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        const User user = User::fromJson(parsed(input));
        QCOMPARE(sessionRecordsDumpOf(user), written);
        // The stored form: the text is kept and read back later.
        const auto stored = JsonRead::tryFromJson<User>(parsed(written));
        QVERIFY(stored);
        QCOMPARE(sessionRecordsDumpOf(*stored), written);
        QCOMPARE(stored->createdAt(), user.createdAt());
        QCOMPARE(stored->createdAt().has_value() && stored->createdAt()->isUtc(),
                 user.createdAt().has_value() && user.createdAt()->isUtc());
    }

    void userReadingFails_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<JsonReadError::Kind>("kind");
        QTest::addColumn<QString>("key");
        using K = JsonReadError::Kind;
        QTest::newRow("no email") << R"({"id":"u1"})" << K::Type << "email";
        QTest::newRow("null email") << R"({"id":"u1","email":null})" << K::Type << "email";
        QTest::newRow("no id") << R"({"email":"e"})" << K::Type << "id";
        QTest::newRow("id as number") << R"({"id":1,"email":"e"})" << K::Type << "id";
        QTest::newRow("name as number")
            << R"({"id":"u","email":"e","name":1})" << K::Type << "name";
        QTest::newRow("verified flag as text")
            << R"({"id":"u","email":"e","emailVerified":"yes"})" << K::Type << "emailVerified";
        QTest::newRow("creation time unparsable")
            << R"({"id":"u","email":"e","createdAt":"yesterday"})" << K::Format << "createdAt";
        QTest::newRow("update time as number")
            << R"({"id":"u","email":"e","updatedAt":1714558830})" << K::Type << "updatedAt";
        QTest::newRow("not an object") << R"("u1")" << K::Type << "";
    }

    void userReadingFails()
    {
        QFETCH(QString, input);
        QFETCH(JsonReadError::Kind, kind);
        QFETCH(QString, key);
        try {
            (void)User::fromJson(parsed(input));
            QFAIL("read without error");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.kind(), kind);
            QCOMPARE(e.key(), key);
        }
    }

    void smallRecordsConstructAndWrite()
    {
        QCOMPARE(sessionRecordsDumpOf(OwnWorkspace(true, QStringLiteral("PERSONA"))),
                 QStringLiteral(R"({"onboardingComplete":true,"onboardingStep":"PERSONA"})"));
        QCOMPARE(sessionRecordsDumpOf(SupporterOf(QStringLiteral("op9"))),
                 QStringLiteral(R"({"operatorId":"op9"})"));
        QCOMPARE(
            sessionRecordsDumpOf(AiConsentStatus::fromJson(Json::array())),
            QStringLiteral(
                R"({"granted":false,"requiresConsent":true,"version":null,"grantedAt":null})"));
    }

private:
    QByteArray m_savedZone;
    bool m_hadZone = false;
};

KELD_TEST(TestSessionRecords);
#include "tst_session_records.moc"
