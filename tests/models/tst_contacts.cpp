#include "support/test_registry.h"

#include "models/contact.h"
#include "models/contact_list_info.h"
#include "models/special_day.h"
#include "support/fixtures.h"
#include "support/json_test_support.h"
#include "utils/json_read.h"

#include <QRegularExpression>
#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>

using Json = nlohmann::ordered_json;

namespace {

using JsonTest::dumpOf;
using JsonTest::parsed;

QString contactsFixtureText(const char* name)
{
    return dumpOf(Fixtures::json(QStringLiteral("models/contacts/") + QLatin1String(name)));
}

// A contact object with the required keys and the given extra members ("" for none).
QString contactWith(const QString& members)
{
    return members.isEmpty() ? QStringLiteral(R"({"id":"c1","name":"Ann"})")
                             : QStringLiteral(R"({"id":"c1","name":"Ann",%1})").arg(members);
}

const QString kContactsAbsent = QStringLiteral("<absent>");

} // namespace

class TestContacts final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesEveryKeyInOrder_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("written");
        QTest::newRow("bare contact: PUBLIC, active, description empty text not null")
            << contactWith({})
            << R"({"id":"c1","ownerId":null,"createdBy":null,"type":"PUBLIC","name":"Ann",)"
               R"("description":"","email":null,"phone":null,"whatsappCc":null,"whatsapp":null,)"
               R"("organization":null,"title":null,"tags":[],"metadata":null,)"
               R"("recordStatus":"active","createdAt":null,"updatedAt":null,"specialDays":[]})";
        QTest::newRow("every field in order, lists never written, days by label")
            << contactsFixtureText("contact_full.json")
            << contactsFixtureText("contact_full_written.json");
        QTest::newRow("null values read as absent")
            << contactWith(R"("type":null,"description":null,"tags":null,"metadata":null,)"
                           R"("recordStatus":null,"lists":null,"specialDays":null)")
            << R"({"id":"c1","ownerId":null,"createdBy":null,"type":"PUBLIC","name":"Ann",)"
               R"("description":"","email":null,"phone":null,"whatsappCc":null,"whatsapp":null,)"
               R"("organization":null,"title":null,"tags":[],"metadata":null,)"
               R"("recordStatus":"active","createdAt":null,"updatedAt":null,"specialDays":[]})";
    }

    void writesEveryKeyInOrder()
    {
        QFETCH(QString, json);
        QFETCH(QString, written);
        const auto contact = Contact::fromJson(parsed(json));
        QCOMPARE(dumpOf(contact.toJson()), written);
        QCOMPARE(dumpOf(Contact::fromJson(contact.toJson()).toJson()), written);
    }

    void readsListsItBelongsTo()
    {
        const auto contact =
            Contact::fromJson(Fixtures::json(QStringLiteral("models/contacts/contact_full.json")));
        QCOMPARE(contact.lists().size(), 2);
        QCOMPARE(contact.lists().at(1).id(), QStringLiteral("l2"));
        QCOMPARE(contact.lists().at(1).name(), QStringLiteral("Donors"));
    }

    void readsEnumerationsExactly_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("status");
        QTest::newRow("absent type and status") << QString() << "ContactType.PUBLIC"
                                                << "RecordStatus.active";
        QTest::newRow("lower-case private is not PRIVATE") << R"("type":"private")"
                                                           << "ContactType.PUBLIC"
                                                           << "RecordStatus.active";
        QTest::newRow("PRIVATE") << R"("type":"PRIVATE")"
                                 << "ContactType.PRIVATE"
                                 << "RecordStatus.active";
        QTest::newRow("unknown type falls back") << R"("type":"SHARED")"
                                                 << "ContactType.PUBLIC"
                                                 << "RecordStatus.active";
        QTest::newRow("upper-case INACTIVE is not inactive") << R"("recordStatus":"INACTIVE")"
                                                             << "ContactType.PUBLIC"
                                                             << "RecordStatus.active";
        QTest::newRow("inactive") << R"("recordStatus":"inactive")"
                                  << "ContactType.PUBLIC"
                                  << "RecordStatus.inactive";
    }

    void readsEnumerationsExactly()
    {
        QFETCH(QString, members);
        QFETCH(QString, type);
        QFETCH(QString, status);
        const auto contact = Contact::fromJson(parsed(contactWith(members)));
        QCOMPARE(enumText(contact.type()), type);
        QCOMPARE(enumText(contact.recordStatus()), status);
    }

    void rejects_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("format");
        QTest::newRow("not an object") << "[]"
                                       << "" << false;
        QTest::newRow("id missing") << R"({"name":"Ann"})"
                                    << "id" << false;
        QTest::newRow("name missing") << R"({"id":"c1"})"
                                      << "name" << false;
        QTest::newRow("name null") << R"({"id":"c1","name":null})"
                                   << "name" << false;
        QTest::newRow("id as number") << R"({"id":1,"name":"Ann"})"
                                      << "id" << false;
        QTest::newRow("email as number") << contactWith(R"("email":5)") << "email" << false;
        QTest::newRow("type as number") << contactWith(R"("type":1)") << "type" << false;
        QTest::newRow("recordStatus as flag")
            << contactWith(R"("recordStatus":true)") << "recordStatus" << false;
        QTest::newRow("tags as text") << contactWith(R"("tags":"donor")") << "tags" << false;
        QTest::newRow("tag not text") << contactWith(R"("tags":["a",1])") << "tags[1]" << false;
        QTest::newRow("metadata as list") << contactWith(R"("metadata":[])") << "metadata" << false;
        QTest::newRow("metadata nested too deeply")
            << contactWith(QStringLiteral(R"("metadata":{"a":%1%2})")
                               .arg(QString(300, u'['), QString(300, u']')))
            << "metadata" << true;
        QTest::newRow("createdAt unparsable")
            << contactWith(R"("createdAt":"yesterday")") << "createdAt" << true;
        QTest::newRow("updatedAt as number")
            << contactWith(R"("updatedAt":1714557600)") << "updatedAt" << false;
        QTest::newRow("lists as object") << contactWith(R"("lists":{})") << "lists" << false;
        QTest::newRow("list element not an object")
            << contactWith(R"("lists":["l1"])") << "lists[0]" << false;
        QTest::newRow("list without name")
            << contactWith(R"("lists":[{"id":"l1","name":"A"},{"id":"l2"}])") << "lists[1].name"
            << false;
        QTest::newRow("list description as number")
            << contactWith(R"("lists":[{"id":"l1","name":"A","description":2}])")
            << "lists[0].description" << false;
        QTest::newRow("special day without date")
            << contactWith(R"("specialDays":[{"label":"Birthday"}])") << "specialDays[0].date"
            << false;
        QTest::newRow("special day date unparsable")
            << contactWith(R"("specialDays":[{"label":"Birthday","date":"14 July"}])")
            << "specialDays[0].date" << true;
        QTest::newRow("special day id as number")
            << contactWith(R"("specialDays":[{"id":7,"date":"2024-01-01"}])") << "specialDays[0].id"
            << false;
        QTest::newRow("special day label as number")
            << contactWith(R"("specialDays":[{"label":1,"date":"2024-01-01"}])")
            << "specialDays[0].label" << false;
    }

    void rejects()
    {
        QFETCH(QString, json);
        QFETCH(QString, key);
        QFETCH(bool, format);
        try {
            (void)Contact::fromJson(parsed(json));
            QFAIL("read a malformed contact");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.key(), key);
            QCOMPARE(e.kind(), format ? JsonReadError::Kind::Format : JsonReadError::Kind::Type);
        }
    }

    void specialDayRoundTrip_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("customLabel");
        QTest::addColumn<QString>("written");
        QTest::newRow("blanks around Birthday read as the standard day")
            << R"({"label":"  Birthday ","date":"1990-07-14"})"
            << "SpecialDayType.BIRTHDAY" << kContactsAbsent
            << R"({"label":"Birthday","date":"1990-07-14"})";
        QTest::newRow("lower-case label written with the standard label")
            << R"({"id":"d1","label":"work anniversary","date":"2015-09-01"})"
            << "SpecialDayType.WORK_ANNIVERSARY" << kContactsAbsent
            << R"({"label":"Work Anniversary","date":"2015-09-01"})";
        QTest::newRow("upper-case wedding anniversary")
            << R"({"label":"WEDDING ANNIVERSARY","date":"2010-06-19"})"
            << "SpecialDayType.WEDDING_ANNIVERSARY" << kContactsAbsent
            << R"({"label":"Wedding Anniversary","date":"2010-06-19"})";
        QTest::newRow("unknown label kept untrimmed as custom label")
            << R"({"label":" Name day ","date":"2024-03-02"})"
            << "SpecialDayType.OTHER"
            << " Name day "
            << R"({"label":" Name day ","date":"2024-03-02"})";
        QTest::newRow("empty label is Other without custom label")
            << R"({"label":"","date":"2024-03-02"})"
            << "SpecialDayType.OTHER" << kContactsAbsent
            << R"({"label":"Other","date":"2024-03-02"})";
        QTest::newRow("absent label is Other without custom label")
            << R"({"date":"2024-03-02"})"
            << "SpecialDayType.OTHER" << kContactsAbsent
            << R"({"label":"Other","date":"2024-03-02"})";
        QTest::newRow("local date-time keeps its day")
            << R"({"label":"Birthday","date":"2024-05-01T23:30:00"})"
            << "SpecialDayType.BIRTHDAY" << kContactsAbsent
            << R"({"label":"Birthday","date":"2024-05-01"})";
        QTest::newRow("UTC date-time keeps its UTC day")
            << R"({"label":"Birthday","date":"2024-05-01T23:30:00Z"})"
            << "SpecialDayType.BIRTHDAY" << kContactsAbsent
            << R"({"label":"Birthday","date":"2024-05-01"})";
        QTest::newRow("offset time is held as UTC")
            << R"({"label":"Birthday","date":"2024-05-01T01:30:00+02:00"})"
            << "SpecialDayType.BIRTHDAY" << kContactsAbsent
            << R"({"label":"Birthday","date":"2024-04-30"})";
        QTest::newRow("year padded to four digits")
            << R"({"label":"Birthday","date":"0099-03-04"})"
            << "SpecialDayType.BIRTHDAY" << kContactsAbsent
            << R"({"label":"Birthday","date":"0099-03-04"})";
    }

    void specialDayRoundTrip()
    {
        QFETCH(QString, json);
        QFETCH(QString, type);
        QFETCH(QString, customLabel);
        QFETCH(QString, written);
        const auto day = SpecialDay::fromJson(parsed(json));
        QCOMPARE(enumText(day.type()), type);
        QCOMPARE(day.customLabel().value_or(kContactsAbsent), customLabel);
        QCOMPARE(dumpOf(day.toJson()), written);
        QCOMPARE(dumpOf(SpecialDay::fromJson(day.toJson()).toJson()), written);
    }

    void detailLists_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<QString>("getter");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("logged");
        const Json details = Fixtures::json(QStringLiteral("models/contacts/contact_details.json"));
        const QString withDetails = QStringLiteral(R"("metadata":%1)").arg(dumpOf(details));
        for (const char* key :
             {"socialProfiles", "websites", "addresses", "additionalEmails", "additionalPhones"}) {
            QTest::addRow("%s copied in order", key)
                << withDetails << QString::fromLatin1(key) << dumpOf(details[key]) << false;
        }
        QTest::newRow("no metadata") << QString() << "websites"
                                     << "[]" << false;
        QTest::newRow("metadata without websites key")
            << R"("metadata":{"socialProfiles":[{"label":"X"}]})"
            << "websites"
            << "[]" << false;
        QTest::newRow("null under the key") << R"("metadata":{"addresses":null})"
                                            << "addresses"
                                            << "[]" << false;
        QTest::newRow("empty list") << R"("metadata":{"addresses":[]})"
                                    << "addresses"
                                    << "[]" << false;
        QTest::newRow("text under the key shows empty")
            << R"("metadata":{"websites":"https://blog.example"})"
            << "websites"
            << "[]" << true;
        QTest::newRow("element not an object shows empty")
            << R"("metadata":{"additionalPhones":[{"number":"1"},"2"]})"
            << "additionalPhones"
            << "[]" << true;
        QTest::newRow("malformed key leaves the others readable")
            << R"("metadata":{"websites":5,"additionalEmails":[{"address":"a@b.c"}]})"
            << "additionalEmails"
            << R"([{"address":"a@b.c"}])" << true;
    }

    void detailLists()
    {
        QFETCH(QString, members);
        QFETCH(QString, getter);
        QFETCH(QString, expected);
        QFETCH(bool, logged);
        if (logged) {
            QTest::ignoreMessage(QtDebugMsg,
                                 QRegularExpression(QStringLiteral("^\\[Contact\\] c1: metadata")));
        }
        const auto contact = Contact::fromJson(parsed(contactWith(members)));
        const std::map<QString, std::function<QList<JsonObject>()>> getters = {
            {QStringLiteral("socialProfiles"), [&] { return contact.socialProfiles(); }},
            {QStringLiteral("websites"), [&] { return contact.websites(); }},
            {QStringLiteral("addresses"), [&] { return contact.addresses(); }},
            {QStringLiteral("additionalEmails"), [&] { return contact.additionalEmails(); }},
            {QStringLiteral("additionalPhones"), [&] { return contact.additionalPhones(); }},
        };
        auto list = Json::array();
        for (const JsonObject& element : getters.at(getter)()) {
            list.push_back(element.json());
        }
        QCOMPARE(dumpOf(list), expected);
    }

    void derivedTexts_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<QString>("getter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("code and number joined by a blank")
            << R"("whatsappCc":"+44","whatsapp":"7700 900123")"
            << "fullWhatsapp"
            << "+44 7700 900123";
        QTest::newRow("code with empty number is absent") << R"("whatsappCc":"+44","whatsapp":"")"
                                                          << "fullWhatsapp" << kContactsAbsent;
        QTest::newRow("code without number is absent") << R"("whatsappCc":"+44")"
                                                       << "fullWhatsapp" << kContactsAbsent;
        QTest::newRow("empty code gives the bare number")
            << R"("whatsappCc":"","whatsapp":"5551234")"
            << "fullWhatsapp"
            << "5551234";
        QTest::newRow("parts not trimmed") << R"("whatsappCc":" 1","whatsapp":"555 ")"
                                           << "fullWhatsapp"
                                           << " 1 555 ";
        QTest::newRow("title at organization")
            << R"("title":"Editor","organization":"Daily Example")"
            << "displayTitle"
            << "Editor at Daily Example";
        QTest::newRow("title without organization is the title alone") << R"("title":"Editor")"
                                                                       << "displayTitle"
                                                                       << "Editor";
        QTest::newRow("title with empty organization is the title alone")
            << R"("title":"Editor","organization":"")"
            << "displayTitle"
            << "Editor";
        QTest::newRow("empty title gives the organization")
            << R"("title":"","organization":"Daily Example")"
            << "displayTitle"
            << "Daily Example";
        QTest::newRow("neither title nor organization is empty") << QString() << "displayTitle"
                                                                 << "";
        QTest::newRow("phone only has no separator") << R"("phone":"+1 555 0100")"
                                                     << "contactInfo"
                                                     << "+1 555 0100";
        QTest::newRow("email and phone joined by a bullet")
            << R"("email":"ann@example.org","phone":"+1 555 0100")"
            << "contactInfo" << QStringLiteral("ann@example.org \u2022 +1 555 0100");
        QTest::newRow("empty email left out") << R"("email":"","phone":"+1 555 0100")"
                                              << "contactInfo"
                                              << "+1 555 0100";
        QTest::newRow("neither email nor phone is empty") << QString() << "contactInfo"
                                                          << "";
    }

    void derivedTexts()
    {
        QFETCH(QString, members);
        QFETCH(QString, getter);
        QFETCH(QString, expected);
        const auto contact = Contact::fromJson(parsed(contactWith(members)));
        QString actual;
        if (getter == u"fullWhatsapp") {
            actual = contact.fullWhatsapp().value_or(kContactsAbsent);
        } else if (getter == u"displayTitle") {
            actual = contact.displayTitle();
        } else {
            actual = contact.contactInfo();
        }
        QCOMPARE(actual, expected);
    }
};

KELD_TEST(TestContacts);
#include "tst_contacts.moc"
