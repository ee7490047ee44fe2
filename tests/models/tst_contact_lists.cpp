#include "support/test_registry.h"

#include "models/contact_list.h"
#include "models/contact_list_member.h"
#include "support/fixtures.h"
#include "support/json_test_support.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

using JsonTest::dumpOf;
using JsonTest::parsed;

QString fixtureText(const char* name)
{
    return dumpOf(Fixtures::json(QStringLiteral("models/contacts/") + QLatin1String(name)));
}

const char kBareListWritten[] =
    R"({"id":"","ownerId":null,"createdBy":null,"type":"PRIVATE","name":"","description":null,)"
    R"("tags":[],"metadata":null,"memberCount":0,"recordStatus":"active","createdAt":null,)"
    R"("updatedAt":null})";

} // namespace

class TestContactLists final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listWritesEveryKeyInOrder_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("written");
        QTest::newRow("bare list: no id or name, PRIVATE, active, no members")
            << "{}" << kBareListWritten;
        QTest::newRow("every field in order, type in upper case")
            << fixtureText("contact_list_full.json")
            << fixtureText("contact_list_full_written.json");
        QTest::newRow("wrapped reply reads the inner object, outer keys ignored")
            << QStringLiteral(R"({"id":"outer","name":"Outer","data":%1})")
                   .arg(fixtureText("contact_list_full.json"))
            << fixtureText("contact_list_full_written.json");
        QTest::newRow("data holding a list is ignored")
            << R"({"data":[{"id":"inner"}],"id":"l2","name":"Outer"})"
            << R"({"id":"l2","ownerId":null,"createdBy":null,"type":"PRIVATE","name":"Outer",)"
               R"("description":null,"tags":[],"metadata":null,"memberCount":0,)"
               R"("recordStatus":"active","createdAt":null,"updatedAt":null})";
        QTest::newRow("data holding text is ignored")
            << R"({"data":"x","memberCount":1})"
            << R"({"id":"","ownerId":null,"createdBy":null,"type":"PRIVATE","name":"",)"
               R"("description":null,"tags":[],"metadata":null,"memberCount":1,)"
               R"("recordStatus":"active","createdAt":null,"updatedAt":null})";
        QTest::newRow("null values read as absent")
            << R"({"id":null,"name":null,"type":null,"tags":null,"memberCount":null,)"
               R"("recordStatus":null,"data":null})"
            << kBareListWritten;
    }

    void listWritesEveryKeyInOrder()
    {
        QFETCH(QString, json);
        QFETCH(QString, written);
        const auto list = ContactList::fromJson(parsed(json));
        QCOMPARE(dumpOf(list.toJson()), written);
        QCOMPARE(dumpOf(ContactList::fromJson(list.toJson()).toJson()), written);
    }

    void listReadsEnumerations_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("status");
        QTest::newRow("absent type is PRIVATE") << "{}"
                                                << "ContactListType.PRIVATE"
                                                << "RecordStatus.active";
        QTest::newRow("lower-case public is PUBLIC") << R"({"type":"public"})"
                                                     << "ContactListType.PUBLIC"
                                                     << "RecordStatus.active";
        QTest::newRow("PUBLIC") << R"({"type":"PUBLIC"})"
                                << "ContactListType.PUBLIC"
                                << "RecordStatus.active";
        QTest::newRow("mixed-case private") << R"({"type":"pRiVaTe"})"
                                            << "ContactListType.PRIVATE"
                                            << "RecordStatus.active";
        QTest::newRow("unknown type is PRIVATE") << R"({"type":"SHARED"})"
                                                 << "ContactListType.PRIVATE"
                                                 << "RecordStatus.active";
        QTest::newRow("inactive") << R"({"recordStatus":"inactive"})"
                                  << "ContactListType.PRIVATE"
                                  << "RecordStatus.inactive";
        QTest::newRow("upper-case INACTIVE is not inactive") << R"({"recordStatus":"INACTIVE"})"
                                                             << "ContactListType.PRIVATE"
                                                             << "RecordStatus.active";
    }

    void listReadsEnumerations()
    {
        QFETCH(QString, json);
        QFETCH(QString, type);
        QFETCH(QString, status);
        const auto list = ContactList::fromJson(parsed(json));
        QCOMPARE(enumText(list.type()), type);
        QCOMPARE(enumText(list.recordStatus()), status);
    }

    void listRejects_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("format");
        QTest::newRow("not an object") << "[]"
                                       << "" << false;
        QTest::newRow("type as number") << R"({"type":1})"
                                        << "type" << false;
        QTest::newRow("id as number") << R"({"id":1})"
                                      << "id" << false;
        QTest::newRow("name as list") << R"({"name":[]})"
                                      << "name" << false;
        QTest::newRow("description as number") << R"({"description":1})"
                                               << "description" << false;
        QTest::newRow("memberCount fractional even when whole") << R"({"memberCount":3.0})"
                                                                << "memberCount" << false;
        QTest::newRow("memberCount as text") << R"({"memberCount":"3"})"
                                             << "memberCount" << false;
        QTest::newRow("tags as text") << R"({"tags":"spring"})"
                                      << "tags" << false;
        QTest::newRow("tag not text") << R"({"tags":["a",null]})"
                                      << "tags[1]" << false;
        QTest::newRow("metadata as text") << R"({"metadata":"x"})"
                                          << "metadata" << false;
        QTest::newRow("metadata nested too deeply")
            << QStringLiteral(R"({"metadata":{"a":%1%2}})")
                   .arg(QString(300, u'['), QString(300, u']'))
            << "metadata" << true;
        QTest::newRow("recordStatus as number") << R"({"recordStatus":0})"
                                                << "recordStatus" << false;
        QTest::newRow("createdAt unparsable") << R"({"createdAt":"soon"})"
                                              << "createdAt" << true;
        QTest::newRow("updatedAt as number") << R"({"updatedAt":5})"
                                             << "updatedAt" << false;
        QTest::newRow("failure inside data named under data") << R"({"data":{"memberCount":"3"}})"
                                                              << "data.memberCount" << false;
    }

    void listRejects()
    {
        QFETCH(QString, json);
        QFETCH(QString, key);
        QFETCH(bool, format);
        try {
            (void)ContactList::fromJson(parsed(json));
            QFAIL("read a malformed contact list");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.key(), key);
            QCOMPARE(e.kind(), format ? JsonReadError::Kind::Format : JsonReadError::Kind::Type);
        }
    }

    void memberCountText_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent count") << "{}"
                                      << "No contacts";
        QTest::newRow("zero") << R"({"memberCount":0})"
                              << "No contacts";
        QTest::newRow("one is singular") << R"({"memberCount":1})"
                                         << "1 contact";
        QTest::newRow("two in digits") << R"({"memberCount":2})"
                                       << "2 contacts";
        QTest::newRow("negative is plural") << R"({"memberCount":-1})"
                                            << "-1 contacts";
        QTest::newRow("large count") << R"({"memberCount":1234567})"
                                     << "1234567 contacts";
    }

    void memberCountText()
    {
        QFETCH(QString, json);
        QFETCH(QString, text);
        QCOMPARE(ContactList::fromJson(parsed(json)).memberCountText(), text);
    }

    void memberWritesEveryKeyInOrder_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("written");
        QTest::newRow("bare member: empty ids, contact null")
            << "{}"
            << R"({"id":"","contactListId":"","contactId":"","contact":null,"addedAt":null,)"
               R"("addedBy":null})";
        QTest::newRow("embedded contact written without its lists")
            << fixtureText("contact_list_member_full.json")
            << fixtureText("contact_list_member_full_written.json");
    }

    void memberWritesEveryKeyInOrder()
    {
        QFETCH(QString, json);
        QFETCH(QString, written);
        const auto member = ContactListMember::fromJson(parsed(json));
        QCOMPARE(dumpOf(member.toJson()), written);
        QCOMPARE(dumpOf(ContactListMember::fromJson(member.toJson()).toJson()), written);
    }

    void memberRejects_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key");
        QTest::newRow("not an object") << "5"
                                       << "";
        QTest::newRow("contact without name") << R"({"id":"m1","contact":{"id":"c1"}})"
                                              << "contact.name";
        QTest::newRow("contact as text") << R"({"contact":"c1"})"
                                         << "contact";
        QTest::newRow("contactId as number") << R"({"contactId":1})"
                                             << "contactId";
        QTest::newRow("addedAt unparsable") << R"({"addedAt":"today"})"
                                            << "addedAt";
        QTest::newRow("addedBy as flag") << R"({"addedBy":false})"
                                         << "addedBy";
    }

    void memberRejects()
    {
        QFETCH(QString, json);
        QFETCH(QString, key);
        try {
            (void)ContactListMember::fromJson(parsed(json));
            QFAIL("read a malformed contact list member");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.key(), key);
        }
    }
};

KELD_TEST(TestContactLists);
#include "tst_contact_lists.moc"
