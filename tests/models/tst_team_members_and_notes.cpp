#include "support/test_registry.h"

#include "models/note.h"
#include "models/team_member.h"
#include "support/json_test_support.h"
#include "utils/clock.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

using JsonTest::parsed;

const char kNoteTimes[] =
    R"("createdAt":"2024-05-01T10:00:00Z","updatedAt":"2024-05-01T10:00:00Z")";

// 2024-05-02T10:00:00Z
constexpr qint64 kTeamNotesNowMicros = 1714644000LL * 1000 * 1000;

} // namespace

class TestTeamMembersAndNotes final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Clock::setOverride({}); }

    void memberWithOnlyIdTakesDefaults()
    {
        Clock::setOverride([] { return kTeamNotesNowMicros; });
        const auto member = TeamMember::fromJson(parsed(R"({"id":"m1"})"));
        QCOMPARE(member.role(), QStringLiteral("MEMBER"));
        QCOMPARE(member.status(), QStringLiteral("ACTIVE"));
        QCOMPARE(member.onboardingStatus(), QStringLiteral("PENDING"));
        QVERIFY(!member.isPrimary());
        QCOMPARE(member.createdAt().toMicrosSinceEpoch(), kTeamNotesNowMicros);
        QCOMPARE(member.updatedAt().toMicrosSinceEpoch(), kTeamNotesNowMicros);
        QVERIFY(!member.createdAt().isUtc());
    }

    void memberWritesEveryKeyInOrder_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("written");
        QTest::newRow("absent joinedAt and smLinks written as null")
            << R"({"id":"m1","createdAt":"2024-05-01T10:00:00Z","updatedAt":"2024-05-01T10:00:00Z"})"
            << R"({"id":"m1","userId":"","name":"","email":"","phone":null,"avatar":null,)"
               R"("introduction":null,"smLinks":null,"languages":null,"onboardingStatus":"PENDING",)"
               R"("twitterId":null,"role":"MEMBER","isPrimary":false,"joinedAt":null,)"
               R"("status":"ACTIVE","createdAt":"2024-05-01T10:00:00.000Z",)"
               R"("updatedAt":"2024-05-01T10:00:00.000Z"})";
        QTest::newRow("every field as sent, role and status not normalised")
            << R"({"updatedAt":"2024-05-03T08:00:00","createdAt":"2024-05-01T10:00:00Z",)"
               R"("status":"suspended","joinedAt":"2024-05-02T09:30:00.5Z","isPrimary":true,)"
               R"("role":"admin","twitterId":"t1","onboardingStatus":"DONE","languages":["en",3],)"
               R"("smLinks":{"x":"https://x.example/a"},"introduction":"Hi","avatar":"a.png",)"
               R"("phone":"+1","email":"a@b.c","name":"Ann","userId":"u1","id":"m1","extra":1})"
            << R"({"id":"m1","userId":"u1","name":"Ann","email":"a@b.c","phone":"+1",)"
               R"("avatar":"a.png","introduction":"Hi","smLinks":{"x":"https://x.example/a"},)"
               R"("languages":["en",3],"onboardingStatus":"DONE","twitterId":"t1","role":"admin",)"
               R"("isPrimary":true,"joinedAt":"2024-05-02T09:30:00.500Z","status":"suspended",)"
               R"("createdAt":"2024-05-01T10:00:00.000Z","updatedAt":"2024-05-03T08:00:00.000"})";
    }

    void memberWritesEveryKeyInOrder()
    {
        QFETCH(QString, json);
        QFETCH(QString, written);
        const auto member = TeamMember::fromJson(parsed(json));
        QCOMPARE(QString::fromStdString(member.toJson().dump()), written);
        QCOMPARE(QString::fromStdString(TeamMember::fromJson(member.toJson()).toJson().dump()),
                 written);
    }

    void memberRejects_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key");
        QTest::newRow("isPrimary as text") << R"({"isPrimary":"true"})"
                                           << "isPrimary";
        QTest::newRow("name as number") << R"({"name":5})"
                                        << "name";
        QTest::newRow("smLinks as list") << R"({"smLinks":[]})"
                                         << "smLinks";
        QTest::newRow("languages as text") << R"({"languages":"en"})"
                                           << "languages";
        QTest::newRow("joinedAt unparsable") << R"({"joinedAt":"soon"})"
                                             << "joinedAt";
        QTest::newRow("createdAt as number") << R"({"createdAt":1})"
                                             << "createdAt";
        QTest::newRow("not an object") << R"([])"
                                       << "";
    }

    void memberRejects()
    {
        QFETCH(QString, json);
        QFETCH(QString, key);
        try {
            (void)TeamMember::fromJson(parsed(json));
            QFAIL("read a malformed team member");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.key(), key);
        }
    }

    void noteWritesEveryKeyInOrder()
    {
        const auto note = Note::fromJson(
            parsed(QStringLiteral(R"({"id":"n1","content":"c",%1})").arg(kNoteTimes)));
        QCOMPARE(QString::fromStdString(note.toJson().dump()),
                 QStringLiteral(R"({"id":"n1","title":"","content":"c","ownerId":"","userId":"",)"
                                R"("tags":[],"isPrivate":false,)"
                                R"("createdAt":"2024-05-01T10:00:00.000Z",)"
                                R"("updatedAt":"2024-05-01T10:00:00.000Z","playbookTags":[]})"));
        const auto tagged = Note::fromJson(
            parsed(QStringLiteral(R"({"tags":["a",""],"playbookTags":["p"],"isPrivate":true,%1})")
                       .arg(kNoteTimes)));
        QCOMPARE(tagged.tags(), QStringList({QStringLiteral("a"), QString()}));
        QCOMPARE(tagged.toJson()["playbookTags"].dump(), std::string(R"(["p"])"));
        QVERIFY(tagged.isPrivate());
    }

    void noteRejects_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key");
        QTest::newRow("createdAt missing") << R"({"updatedAt":"2024-05-01T10:00:00Z"})"
                                           << "createdAt";
        QTest::newRow("updatedAt null")
            << R"({"createdAt":"2024-05-01T10:00:00Z","updatedAt":null})"
            << "updatedAt";
        QTest::newRow("createdAt unparsable")
            << R"({"createdAt":"yesterday","updatedAt":"2024-05-01T10:00:00Z"})"
            << "createdAt";
        QTest::newRow("tag not text")
            << QStringLiteral(R"({"tags":["a",1],%1})").arg(kNoteTimes) << "tags[1]";
        QTest::newRow("isPrivate as number")
            << QStringLiteral(R"({"isPrivate":1,%1})").arg(kNoteTimes) << "isPrivate";
    }

    void noteRejects()
    {
        QFETCH(QString, json);
        QFETCH(QString, key);
        try {
            (void)Note::fromJson(parsed(json));
            QFAIL("read a malformed note");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.key(), key);
        }
    }

    void contentPreview_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("preview");
        QTest::newRow("101 characters cut to 100 and dots")
            << QString(101, u'a') << QString(100, u'a') + QStringLiteral("...");
        QTest::newRow("exactly 100 characters not cut") << QString(100, u'b') << QString(100, u'b');
        QTest::newRow("empty") << QString() << QString();
    }

    void contentPreview()
    {
        QFETCH(QString, content);
        QFETCH(QString, preview);
        Json json = parsed(QStringLiteral("{%1}").arg(kNoteTimes));
        json["content"] = content.toStdString();
        QCOMPARE(Note::fromJson(json).contentPreview(), preview);
    }

    void formattedCreatedAt_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("59m59s is minutes") << qint64(59 * 60 + 59) << "59m ago";
        QTest::newRow("60m is an hour") << qint64(60 * 60) << "1h ago";
        QTest::newRow("30s is just now") << qint64(30) << "Just now";
        QTest::newRow("36h is a day") << qint64(36 * 3600) << "1d ago";
        QTest::newRow("future is just now") << qint64(-2 * 3600) << "Just now";
    }

    void formattedCreatedAt()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(QString, text);
        // createdAt 2024-05-01T10:00:00Z
        const qint64 created = 1714557600LL * 1000 * 1000;
        Clock::setOverride([=] { return created + ageSeconds * 1000 * 1000; });
        const auto note = Note::fromJson(parsed(QStringLiteral("{%1}").arg(kNoteTimes)));
        QCOMPARE(note.formattedCreatedAt(), text);
    }
};

KELD_TEST(TestTeamMembersAndNotes);
#include "tst_team_members_and_notes.moc"
