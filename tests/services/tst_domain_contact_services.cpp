#include "support/test_registry.h"

#include "services/domain_service_support.h"

#include "repositories/contact_list_repository.h"
#include "services/net/dio_client.h"
#include "services/stores/preferences_store.h"
#include "state/domain_services/contact_list_service.h"
#include "state/domain_services/contact_service.h"
#include "utils/contact_validation.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace DomainServiceTest;

namespace {

const Json kContactServicesContact = {{"id", "c1"}, {"name", "Ana"}};

QCoro::Task<QString> contactServicesUpdate(QString id, ContactService::ContactUpdate update)
{
    const ContactService service;
    const Contact contact = co_await service.updateContact(id, update);
    co_return contact.name();
}

QCoro::Task<QString> contactServicesBulk(QString listId, QStringList ids, bool adding)
{
    ContactListRepository repository(DioClient::instance());
    ContactListService service(repository);
    if (adding) {
        co_await service.addContactsToListBulk(listId, ids);
    } else {
        co_await service.removeContactsFromListBulk(listId, ids);
    }
    co_return QStringLiteral("done");
}

} // namespace

Q_DECLARE_METATYPE(ContactService::ContactUpdate)

// The contact and contact-list services and the recipient checks.
class TestDomainContactServices final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dialablePhones_data()
    {
        QTest::addColumn<bool>("given");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dialable");
        QTest::newRow("nothing") << false << "" << false;
        QTest::newRow("empty") << true << "" << false;
        QTest::newRow("ten digits from 9 with blanks and dashes")
            << true << "98765 - 43210" << true;
        QTest::newRow("ten digits from 6 in brackets and dots") << true << "(600) 123.4567" << true;
        QTest::newRow("ten digits from 5") << true << "5876543210" << false;
        QTest::newRow("zero and ten digits") << true << "09876543210" << true;
        QTest::newRow("plus 91 and ten digits") << true << "+91 98765 43210" << true;
        QTest::newRow("91 and ten digits") << true << "919876543210" << true;
        QTest::newRow("plus and twelve digits") << true << "+441234567890" << true;
        QTest::newRow("plus and nine digits") << true << "+123456789" << false;
        QTest::newRow("plus and sixteen digits") << true << "+1234567890123456" << false;
        QTest::newRow("letters") << true << "98765abcde" << false;
        QTest::newRow("non-ASCII digits") << true << QString::fromUtf8("٩٨٧٦٥٤٣٢١٠") << false;
    }

    void dialablePhones()
    {
        QFETCH(bool, given);
        QFETCH(QString, text);
        QFETCH(bool, dialable);
        QCOMPARE(isDialablePhone(given ? std::optional<QString>(text) : std::nullopt), dialable);
    }

    void recipientEmails_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("plain") << "ana@example.com" << true;
        QTest::newRow("blank inside the name") << "ana maria @example.com" << true;
        QTest::newRow("surrounding blanks") << "  ana@example.com  " << true;
        QTest::newRow("no dot after the at") << "ana@example" << false;
        QTest::newRow("two at signs") << "ana@b@example.com" << false;
        QTest::newRow("nothing before the at") << "@example.com" << false;
        QTest::newRow("ends in a dot") << "ana@example." << false;
    }

    void recipientEmails()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidRecipientEmail(text), valid);
    }

    void updateContact_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<ContactService::ContactUpdate>("update");
        // The sent body, or empty when nothing may be sent.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        ContactService::ContactUpdate trimmed;
        trimmed.email = QStringLiteral(" ana@example.com ");
        trimmed.phone = QStringLiteral(" 98765 43210 ");
        trimmed.name = QStringLiteral(" Ana ");
        trimmed.tags = QStringList{QStringLiteral(" vip "), QStringLiteral("  ")};
        trimmed.metadata = JsonObject(Json{{"source", "card"}});
        QTest::newRow("trimmed, in the repository's order")
            << " c1 " << trimmed
            << QByteArray(R"({"name":"Ana","email":"ana@example.com","phone":"98765 43210",)"
                          R"("tags":["vip"],"metadata":{"source":"card"}})")
            << "Ana";
        ContactService::ContactUpdate emptyEmail;
        emptyEmail.email = QString();
        QTest::newRow("empty e-mail passes")
            << "c1" << emptyEmail << QByteArray(R"({"email":""})") << "Ana";
        QTest::newRow("blank id") << "  " << ContactService::ContactUpdate{} << QByteArray()
                                  << "raised: Contact ID cannot be empty";
        ContactService::ContactUpdate badEmail;
        badEmail.email = QStringLiteral("ana@example");
        QTest::newRow("bad e-mail")
            << "c1" << badEmail << QByteArray() << "raised: Invalid email format";
        ContactService::ContactUpdate blankName;
        blankName.name = QStringLiteral(" ");
        blankName.email = QStringLiteral("bad");
        QTest::newRow("blank name first")
            << "c1" << blankName << QByteArray() << "raised: Contact name cannot be empty";
        ContactService::ContactUpdate slashId;
        slashId.phone = QStringLiteral("1");
        QTest::newRow("id with a slash")
            << "a/b" << slashId << QByteArray(R"({"phone":"1"})") << "Ana";
    }

    void updateContact()
    {
        QFETCH(QString, id);
        QFETCH(ContactService::ContactUpdate, update);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        const QString path = QStringLiteral("/contacts/") +
                             (id == QLatin1String("a/b") ? QStringLiteral("a%2Fb") : id.trimmed());
        fixture.host.fake.on("PUT", path, Reply::json({{"data", kContactServicesContact}}));
        MessageCapture capture;
        QCOMPARE(outcomeOf([=] { return contactServicesUpdate(id, update); }), outcome);
        if (body.isEmpty()) {
            QCOMPARE(fixture.host.fake.requests().size(), 0);
            QVERIFY(
                logged(capture.lines, QStringLiteral("[ContactService] Error updating contact: ") +
                                          outcome.mid(8)));
        } else {
            QCOMPARE(onlyBody(fixture.host.fake, "PUT", path), body);
        }
    }

    void createContactChecksNameFirst()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        ContactService::NewContact values;
        values.name = QStringLiteral("  ");
        values.description = QString();
        const QString outcome = outcomeOf([values]() -> QCoro::Task<QString> {
            const ContactService service;
            const Contact contact = co_await service.createContact(values);
            co_return contact.name();
        });
        QCOMPARE(outcome, QStringLiteral("raised: Contact name cannot be empty"));
        QCOMPARE(fixture.host.fake.requests().size(), 0);
    }

    void deleteClearsContactCaches_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("204") << 204 << true;
        QTest::newRow("200 without a body") << 200 << true;
        QTest::newRow("500") << 500 << false;
    }

    void deleteClearsContactCaches()
    {
        QFETCH(int, status);
        QFETCH(bool, cleared);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        auto& prefs = PreferencesStore::instance();
        const QStringList keys = {
            QStringLiteral("contacts_combined_data"), QStringLiteral("contacts_public_data"),
            QStringLiteral("contacts_private_data"), QStringLiteral("contact_a/b_data")};
        for (const QString& key : keys) {
            prefs.setString(key, QStringLiteral("{}"));
        }
        prefs.setString(QStringLiteral("contact_other_data"), QStringLiteral("{}"));
        fixture.host.fake.on("DELETE", QStringLiteral("/contacts/a%2Fb"), Reply::empty(status));
        MessageCapture capture;
        const QString outcome = outcomeOf([]() -> QCoro::Task<QString> {
            const ContactService service;
            co_await service.deleteContact(QStringLiteral(" a/b "));
            co_return QStringLiteral("deleted");
        });
        QCOMPARE(outcome == QLatin1String("deleted"), cleared);
        for (const QString& key : keys) {
            QCOMPARE(prefs.getString(key).has_value(), !cleared);
        }
        QVERIFY(prefs.getString(QStringLiteral("contact_other_data")).has_value());
        QCOMPARE(logged(capture.lines,
                        QStringLiteral("[ContactService] Cleared contact caches after deletion")),
                 cleared);
    }

    void bulkFallback_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<int>("bulkStatus");
        QTest::addColumn<QString>("outcome");
        // The single requests, in order, as "method path".
        QTest::addColumn<QStringList>("singles");
        QTest::addColumn<QString>("line");
        const QStringList adds = {QStringLiteral("POST /contact-lists/l%2F1/members"),
                                  QStringLiteral("POST /contact-lists/l%2F1/members")};
        const QStringList removes = {QStringLiteral("DELETE /contact-lists/l%2F1/members/c1"),
                                     QStringLiteral("DELETE /contact-lists/l%2F1/members/c%202")};
        QTest::newRow("add 405 falls back")
            << true << 405 << "done" << adds
            << "[ContactListService] Bulk add not available (status 405). Falling back to "
               "sequential adds.";
        QTest::newRow("add 404 falls back")
            << true << 404 << "done" << adds
            << "[ContactListService] Bulk add not available (status 404).";
        QTest::newRow("add 500 fails")
            << true << 500 << "raised: " << QStringList()
            << "[ContactListService] Error bulk adding contacts to list: ";
        QTest::newRow("remove 405 falls back")
            << false << 405 << "done" << removes
            << "[ContactListService] Bulk remove not available (status 405). Falling back to "
               "sequential removes.";
        QTest::newRow("bulk works") << true << 200 << "done" << QStringList() << QString();
    }

    void bulkFallback()
    {
        QFETCH(bool, adding);
        QFETCH(int, bulkStatus);
        QFETCH(QString, outcome);
        QFETCH(QStringList, singles);
        QFETCH(QString, line);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        const QString bulkPath = adding
                                     ? QStringLiteral("/contact-lists/l%2F1/members/bulk")
                                     : QStringLiteral("/contact-lists/l%2F1/members/bulk/remove");
        fixture.host.fake.on("POST", bulkPath, Reply::json({{"status", "x"}}, bulkStatus));
        fixture.host.fake.on("POST", QStringLiteral("/contact-lists/l%2F1/members"),
                             Reply::json({{"id", "m1"}, {"contactId", "c1"}}));
        fixture.host.fake.on("DELETE", QStringLiteral("/contact-lists/l%2F1/members/*"),
                             Reply::empty(204));
        MessageCapture capture;
        const QString got = outcomeOf([adding] {
            return contactServicesBulk(
                QStringLiteral(" l/1 "),
                {QStringLiteral(" c1 "), QStringLiteral(""), QStringLiteral("c 2")}, adding);
        });
        QVERIFY2(got.startsWith(outcome), qPrintable(got));
        const auto& requests = fixture.host.fake.requests();
        QVERIFY(!requests.isEmpty());
        QCOMPARE(requests.first().path, bulkPath);
        QCOMPARE(requests.first().body, QByteArray(R"({"contactIds":["c1","c 2"]})"));
        QStringList sent;
        for (qsizetype i = 1; i < requests.size(); ++i) {
            sent.append(QString::fromLatin1(requests.at(i).method) + QLatin1Char(' ') +
                        requests.at(i).path);
        }
        QCOMPARE(sent, singles);
        if (adding && !singles.isEmpty()) {
            QCOMPARE(requests.at(1).body, QByteArray(R"({"contactId":"c1"})"));
            QCOMPARE(requests.at(2).body, QByteArray(R"({"contactId":"c 2"})"));
        }
        if (!line.isEmpty()) {
            QVERIFY(logged(capture.lines, line));
        }
    }

    void bulkStopsAtFirstFailedSingle()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("POST", QStringLiteral("/contact-lists/l1/members/bulk"),
                             Reply::json({}, 405));
        fixture.host.fake.on("POST", QStringLiteral("/contact-lists/l1/members"),
                             QList<Reply>{Reply::json({{"id", "m1"}}), Reply::json({}, 500),
                                          Reply::json({{"id", "m3"}})});
        const QString got = outcomeOf([] {
            return contactServicesBulk(
                QStringLiteral("l1"),
                {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, true);
        });
        QVERIFY(got.startsWith(QStringLiteral("raised: ")));
        QCOMPARE(fixture.host.fake.count("POST", QStringLiteral("/contact-lists/l1/members")), 2);
    }

    void bulkWithoutIds_data()
    {
        QTest::addColumn<QString>("listId");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("all blank") << "l1" << QStringList{QStringLiteral(" "), QString()}
                                   << "raised: At least one contact ID is required";
        QTest::newRow("blank list") << " " << QStringList{QStringLiteral("c1")}
                                    << "raised: Contact list ID cannot be empty";
    }

    void bulkWithoutIds()
    {
        QFETCH(QString, listId);
        QFETCH(QStringList, ids);
        QFETCH(QString, outcome);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        QCOMPARE(outcomeOf([=] { return contactServicesBulk(listId, ids, true); }), outcome);
        QCOMPARE(fixture.host.fake.requests().size(), 0);
    }
};

KELD_TEST(TestDomainContactServices);
#include "tst_domain_contact_services.moc"
