#include "support/test_clock.h"
#include "support/test_registry.h"

#include "models/contact_list_member.h"
#include "services/rest/office/pipeline_service.h"
#include "state/people/people_rules.h"

#include <QDate>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

using Json = nlohmann::ordered_json;

ContactListMember member(const char* contactId, const char* embeddedId = nullptr)
{
    Json json{
        {"id", std::string("m-") + contactId}, {"contactListId", "l1"}, {"contactId", contactId}};
    if (embeddedId) {
        json["contact"] = Json{{"id", embeddedId}, {"name", embeddedId}};
    }
    return ContactListMember::fromJson(json);
}

qint64 localMicros(const QDate& day)
{
    return QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch() * 1000;
}

} // namespace

class TestPeopleRules final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tags_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("blank pieces and trailing commas") << u"a, ,b,,"_s << QStringList{"a", "b"};
        QTest::newRow("blanks only") << u"   "_s << QStringList{};
        QTest::newRow("case and duplicates kept")
            << u" Work ,work,  client"_s << QStringList{"Work", "work", "client"};
    }
    void tags()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, tags);
        QCOMPARE(PeopleRules::splitTags(text), tags);
    }

    void email_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString invalid = u"Invalid email format"_s;
        QTest::newRow("empty is not checked") << QString() << QString();
        QTest::newRow("no point after @") << u"x@y"_s << invalid;
        QTest::newRow("two @") << u"a@b@c.d"_s << invalid;
        QTest::newRow("blanks only") << u"  "_s << invalid;
        QTest::newRow("blanks around a good address") << u"  ann@ex.org "_s << QString();
    }
    void email()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QCOMPARE(PeopleRules::emailError(text), error);
    }

    // The countdown of a special day against an injected clock.
    void countdown_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("soon");
        const QDate today(2025, 6, 10);
        QTest::newRow("today") << today << QDate(1990, 6, 10) << 0 << u"Today!"_s << true;
        QTest::newRow("tomorrow") << today << QDate(1990, 6, 11) << 1 << u"Tomorrow"_s << true;
        QTest::newRow("a week") << today << QDate(1990, 6, 17) << 7 << u"In 7 days"_s << true;
        QTest::newRow("eight days") << today << QDate(1990, 6, 18) << 8 << u"In 8 days"_s << false;
        QTest::newRow("31 days, no badge")
            << today << QDate(1990, 7, 11) << 31 << QString() << false;
        QTest::newRow("past this year counts to next")
            << today << QDate(1990, 6, 9) << 364 << QString() << false;
        QTest::newRow("29 February in 2025 is 1 March")
            << QDate(2025, 2, 20) << QDate(2000, 2, 29) << 9 << u"In 9 days"_s << false;
    }
    void countdown()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, day);
        QFETCH(int, days);
        QFETCH(QString, badge);
        QFETCH(bool, soon);
        QCOMPARE(PeopleRules::daysUntilNextOccurrence(day, today), days);
        const auto countdown = PeopleRules::countdownBadge(days);
        QCOMPARE(countdown.has_value(), !badge.isEmpty());
        if (countdown) {
            QCOMPARE(countdown->text, badge);
            QCOMPARE(countdown->soon, soon);
        }
    }

    void social_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("glyph");
        using Tone = PeopleRules::SocialTone;
        QTest::newRow("a name with x: twitter colour, generic glyph")
            << u"Foo x"_s << int(Tone::twitter) << u"x"_s;
        QTest::newRow("an x inside a word: colour only")
            << u"Foxes"_s << int(Tone::twitter) << QString();
        QTest::newRow("LinkedIn") << u"LinkedIn"_s << int(Tone::linkedin) << u"linkedin"_s;
        QTest::newRow("telegram: glyph, no colour") << u"Telegram"_s << -1 << u"telegram"_s;
        QTest::newRow("unknown") << u"Mastodon"_s << -1 << QString();
    }
    void social()
    {
        QFETCH(QString, label);
        QFETCH(int, tone);
        QFETCH(QString, glyph);
        const auto found = PeopleRules::socialTone(label);
        QCOMPARE(found ? int(*found) : -1, tone);
        QCOMPARE(PeopleRules::socialGlyphKey(label), glyph);
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("blank") << u"   "_s << QString();
        QTest::newRow("one word") << u"leena"_s << u"L"_s;
        QTest::newRow("three words: first and last") << u"ann b kerr"_s << u"AK"_s;
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(PeopleRules::initials(name), initials);
    }

    // The page read again after a removal: the previous one when the shown page empties.
    void pageAfterRemoval_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("target");
        QTest::newRow("the only member of page 3") << 3 << 1 << 1 << 2;
        QTest::newRow("the only member of page 1") << 1 << 1 << 1 << 1;
        QTest::newRow("one of two") << 3 << 2 << 1 << 3;
        QTest::newRow("more than the page, gathered elsewhere") << 2 << 3 << 5 << 1;
    }
    void pageAfterRemoval()
    {
        QFETCH(int, page);
        QFETCH(int, shown);
        QFETCH(int, removed);
        QFETCH(int, target);
        QCOMPARE(PeopleRules::pageAfterRemoval(page, shown, removed), target);
    }

    // Two members of one contact give one row; a member without a contact is its contactId.
    void distinctMembers()
    {
        const QList<ContactListMember> rows = PeopleRules::distinctMembers(
            {member("c1", "c1"), member("c2"), member("c1-dup", "c1"), member("c2")});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(PeopleRules::memberKey(rows[0]), u"c1"_s);
        QCOMPARE(PeopleRules::memberName(rows[1]), u"c2"_s);
    }

    // The meta line of a prospect card against an injected clock.
    void prospectMeta()
    {
        TestClock clock(localMicros(QDate(2025, 3, 5)));
        const PipelineProspect yesterday = PipelineProspect::fromRow(
            Json{{"name", "Acme"}, {"company", "Acme Ltd"}, {"next_follow_up", "2025-03-04"}});
        QVERIFY(yesterday.isOverdue());
        QCOMPARE(PeopleRules::prospectMetaLine(yesterday),
                 u"Acme Ltd \u00B7 Follow up was Yesterday"_s);
        const PipelineProspect today =
            PipelineProspect::fromRow(Json{{"name", "Bolt"}, {"next_follow_up", "2025-03-05"}});
        QVERIFY(!today.isOverdue());
        QCOMPARE(PeopleRules::prospectMetaLine(today), u"Follow up Today"_s);
        QCOMPARE(PeopleRules::prospectMetaLine(PipelineProspect::fromRow(Json{{"name", "Nil"}})),
                 QString());
    }
};

KELD_TEST(TestPeopleRules);
#include "tst_people_rules.moc"
