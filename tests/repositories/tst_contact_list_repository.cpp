#include "support/message_capture.h"
#include "support/test_registry.h"
#include "tst_repository_support.h"

#include "models/contact_list.h"
#include "models/contact_list_member.h"
#include "repositories/contact_list_repository.h"
#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"

#include <QTest>

#include <memory>

using namespace RepositoryTest;

namespace {

Json listJson(const char* id, const char* name)
{
    return Json{{"id", id}, {"name", name}, {"type", "PUBLIC"}};
}

// Runs one operation by name with the given ids; the result is dropped.
QCoro::Task<void> runOperation(ContactListRepository& repository, QString operation, QString listId,
                               QString contactId)
{
    const PaginationParams request;
    if (operation == QLatin1String("getMyContactLists")) {
        (void)co_await repository.getMyContactLists(request);
    } else if (operation == QLatin1String("getPublicContactLists")) {
        (void)co_await repository.getPublicContactLists(request);
    } else if (operation == QLatin1String("getCombinedContactLists")) {
        (void)co_await repository.getCombinedContactLists(request);
    } else if (operation == QLatin1String("getContactList")) {
        (void)co_await repository.getContactList(listId);
    } else if (operation == QLatin1String("createContactList")) {
        (void)co_await repository.createContactList(ContactListType::Public,
                                                    QStringLiteral("Team"));
    } else if (operation == QLatin1String("deleteContactList")) {
        co_await repository.deleteContactList(listId);
    } else if (operation == QLatin1String("getContactListMembers")) {
        (void)co_await repository.getContactListMembers(listId, request);
    } else if (operation == QLatin1String("addContactToList")) {
        (void)co_await repository.addContactToList(listId, contactId);
    } else if (operation == QLatin1String("removeContactFromList")) {
        co_await repository.removeContactFromList(listId, contactId);
    } else if (operation == QLatin1String("addContactsToListBulk")) {
        co_await repository.addContactsToListBulk(listId, QStringList(contactId));
    } else if (operation == QLatin1String("removeContactsFromListBulk")) {
        co_await repository.removeContactsFromListBulk(listId, QStringList(contactId));
    } else {
        qFatal("unknown operation");
    }
}

struct Operation {
    const char* name;
    const char* method;
    // With the list id "l1" and the contact id "c1".
    const char* path;
    const char* line;
    enum Reads { page, object, nothing } reads;
};

const Operation kOperations[] = {
    {"getMyContactLists", "GET", "/contact-lists/mine", "Error getting my contact lists",
     Operation::page},
    {"getPublicContactLists", "GET", "/contact-lists/public", "Error getting public contact lists",
     Operation::page},
    {"getCombinedContactLists", "GET", "/contact-lists/combined",
     "Error getting combined contact lists", Operation::page},
    {"getContactList", "GET", "/contact-lists/l1", "Error getting contact list", Operation::object},
    {"createContactList", "POST", "/contact-lists", "Error creating contact list",
     Operation::object},
    {"deleteContactList", "DELETE", "/contact-lists/l1", "Error deleting contact list",
     Operation::nothing},
    {"getContactListMembers", "GET", "/contact-lists/l1/members",
     "Error getting contact list members", Operation::page},
    {"addContactToList", "POST", "/contact-lists/l1/members", "Error adding contact to list",
     Operation::object},
    {"removeContactFromList", "DELETE", "/contact-lists/l1/members/c1",
     "Error removing contact from list", Operation::nothing},
    {"addContactsToListBulk", "POST", "/contact-lists/l1/members/bulk",
     "Error bulk-adding contacts to list", Operation::nothing},
    {"removeContactsFromListBulk", "POST", "/contact-lists/l1/members/bulk/remove",
     "Error bulk-removing contacts from list", Operation::nothing},
};

} // namespace

class TestContactListRepository final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(startHost(m_host)); }
    void cleanup() { m_host.reset(); }

    void writesCreateBody_data()
    {
        QTest::addColumn<std::optional<QString>>("description");
        QTest::addColumn<std::optional<QStringList>>("tags");
        QTest::addColumn<QString>("body");

        QTest::newRow("empty description and no tags: only type and name")
            << std::optional<QString>(QString()) << std::optional<QStringList>()
            << dumpOf(Json{{"type", "PRIVATE"}, {"name", "Team"}});
        QTest::newRow("empty tag list is not sent")
            << std::optional<QString>() << std::optional<QStringList>(QStringList{})
            << dumpOf(Json{{"type", "PRIVATE"}, {"name", "Team"}});
        QTest::newRow("description trimmed, tags unchanged, in order")
            << std::optional<QString>(QStringLiteral(" core  "))
            << std::optional<QStringList>(QStringList{QStringLiteral(" a "), QStringLiteral("b")})
            << dumpOf(Json{{"type", "PRIVATE"},
                           {"name", "Team"},
                           {"description", "core"},
                           {"tags", {" a ", "b"}}});
    }
    void writesCreateBody()
    {
        QFETCH(std::optional<QString>, description);
        QFETCH(std::optional<QStringList>, tags);
        QFETCH(QString, body);
        m_host->fake.on("POST", "/contact-lists", Reply::json(listJson("l1", "Team"), 201));
        ContactListRepository repository(DioClient::instance());

        (void)TestAwait::awaitTask(repository.createContactList(
            ContactListType::Private, QStringLiteral("  Team "), description, tags));

        QCOMPARE(onlyBody(m_host->fake), body);
    }

    void readsOneList_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name");

        QTest::newRow("list under data")
            << QByteArray::fromStdString(
                   Json{{"status", "success"}, {"data", listJson("l1", "Inner")}}.dump())
            << "Inner";
        QTest::newRow("bare list object")
            << QByteArray::fromStdString(listJson("l1", "Bare").dump()) << "Bare";
    }
    void readsOneList()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, name);
        m_host->fake.on("POST", "/contact-lists", Reply::bytes(body, 201, "application/json"));
        m_host->fake.on("GET", "/contact-lists/l1", Reply::bytes(body, 200, "application/json"));
        ContactListRepository repository(DioClient::instance());

        const ContactList created = TestAwait::awaitTask(
            repository.createContactList(ContactListType::Public, QStringLiteral("Team")));
        const ContactList fetched =
            TestAwait::awaitTask(repository.getContactList(QStringLiteral("l1")));

        QCOMPARE(created.name(), name);
        QCOMPARE(fetched.name(), name);
    }

    void readsAddedMemberAtTopLevel_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("ids");

        const Json member = {{"id", "m1"}, {"contactListId", "l1"}, {"contactId", "c1"}};
        QTest::newRow("member keys at the top level")
            << QByteArray::fromStdString(member.dump()) << "m1 l1 c1";
        QTest::newRow("member keys under data are not read")
            << QByteArray::fromStdString(Json{{"status", "success"}, {"data", member}}.dump())
            << "  ";
    }
    void readsAddedMemberAtTopLevel()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, ids);
        m_host->fake.on("POST", "/contact-lists/l1/members",
                        Reply::bytes(body, 201, "application/json"));
        ContactListRepository repository(DioClient::instance());

        const ContactListMember member = TestAwait::awaitTask(
            repository.addContactToList(QStringLiteral("l1"), QStringLiteral("c1")));

        QCOMPARE(member.id() + u' ' + member.contactListId() + u' ' + member.contactId(), ids);
        QCOMPARE(onlyBody(m_host->fake), dumpOf(Json{{"contactId", "c1"}}));
    }

    void readsMembersPage()
    {
        m_host->fake.on(
            "GET", "/contact-lists/l1/members",
            Reply::json(Json{{"status", "success"},
                             {"data",
                              {{"items", Json::array()},
                               {"pagination",
                                {{"page", 1}, {"limit", 20}, {"total", 0}, {"totalPages", 0}}}}}}));
        ContactListRepository repository(DioClient::instance());

        const auto page = TestAwait::awaitTask(repository.getContactListMembers(
            QStringLiteral("l1"), PaginationParams{.page = 4, .limit = 7}, QStringLiteral("ann")));

        QVERIFY(page.isEmpty());
        QCOMPARE(page.pagination(), PaginationMeta({.page = 1, .limit = 20}));
        QCOMPARE(m_host->fake.requests().first().query.toString(QUrl::FullyDecoded),
                 QStringLiteral("page=4&limit=7&search=ann"));
    }

    void sendsBulkIds_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("path");

        QTest::newRow("bulk add") << true << "/contact-lists/l1/members/bulk";
        QTest::newRow("bulk remove") << false << "/contact-lists/l1/members/bulk/remove";
    }
    void sendsBulkIds()
    {
        QFETCH(bool, adding);
        QFETCH(QString, path);
        m_host->fake.on("POST", path, Reply::empty(204));
        ContactListRepository repository(DioClient::instance());
        const QStringList ids{QStringLiteral("c1"), QStringLiteral("c2")};

        if (adding) {
            TestAwait::awaitTask(repository.addContactsToListBulk(QStringLiteral("l1"), ids));
        } else {
            TestAwait::awaitTask(repository.removeContactsFromListBulk(QStringLiteral("l1"), ids));
        }

        QCOMPARE(m_host->fake.count("POST", path), 1);
        QCOMPARE(onlyBody(m_host->fake), dumpOf(Json{{"contactIds", {"c1", "c2"}}}));
    }

    void bulkErrorKeepsItsStatus()
    {
        m_host->fake.on("POST", "/contact-lists/l1/members/bulk", Reply::empty(405));
        ContactListRepository repository(DioClient::instance());
        MessageCapture capture;

        const std::optional<int> status = statusOf(
            repository.addContactsToListBulk(QStringLiteral("l1"), {QStringLiteral("c1")}));

        QCOMPARE(status, std::optional<int>(405));
        QCOMPARE(linesStartingWith(capture.lines,
                                   QStringLiteral("[ContactListRepository] Error bulk-adding "
                                                  "contacts to list: DioException"))
                     .size(),
                 1);
    }

    void encodesIdsInPaths_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");

        const QString list = QStringLiteral("/contact-lists/a%2Fb%20c");
        QTest::newRow("getContactList") << "getContactList" << QByteArray("GET") << list;
        QTest::newRow("deleteContactList") << "deleteContactList" << QByteArray("DELETE") << list;
        QTest::newRow("getContactListMembers")
            << "getContactListMembers" << QByteArray("GET") << list + QStringLiteral("/members");
        QTest::newRow("addContactToList")
            << "addContactToList" << QByteArray("POST") << list + QStringLiteral("/members");
        QTest::newRow("removeContactFromList: both ids encoded")
            << "removeContactFromList" << QByteArray("DELETE")
            << list + QStringLiteral("/members/x%3Fy%23z");
        QTest::newRow("addContactsToListBulk") << "addContactsToListBulk" << QByteArray("POST")
                                               << list + QStringLiteral("/members/bulk");
        QTest::newRow("removeContactsFromListBulk")
            << "removeContactsFromListBulk" << QByteArray("POST")
            << list + QStringLiteral("/members/bulk/remove");
    }
    void encodesIdsInPaths()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        m_host->fake.on(method, "/contact-lists/*",
                        Reply::json(Json{{"status", "success"}, {"data", listJson("l1", "T")}}));
        ContactListRepository repository(DioClient::instance());

        TestAwait::awaitTask(
            runOperation(repository, operation, QStringLiteral("a/b c"), QStringLiteral("x?y#z")));

        QCOMPARE(m_host->fake.requests().size(), 1);
        QCOMPARE(m_host->fake.requests().first().method, method);
        QCOMPARE(m_host->fake.requests().first().path, path);
    }

    void refusesEmptyIds_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("listId");
        QTest::addColumn<QString>("contactId");
        QTest::addColumn<QString>("line");

        for (const Operation& op : kOperations) {
            const QString name = QLatin1String(op.name);
            if (!QByteArray(op.path).contains("l1")) {
                continue;
            }
            QTest::addRow("%s: empty list id", op.name)
                << name << QString() << QStringLiteral("c1")
                << QStringLiteral("[ContactListRepository] ") + QLatin1String(op.line) +
                       QStringLiteral(": Exception: Not a usable id for a request path");
        }
        QTest::newRow("removeContactFromList: empty contact id")
            << "removeContactFromList"
            << "l1"
            << ""
            << "[ContactListRepository] Error removing contact from list: Exception: Not a "
               "usable id for a request path";
    }
    void refusesEmptyIds()
    {
        QFETCH(QString, operation);
        QFETCH(QString, listId);
        QFETCH(QString, contactId);
        QFETCH(QString, line);
        m_host->fake.on([](const FakeService::RecordedRequest&) { return true; },
                        [](const FakeService::RecordedRequest&) { return Reply::empty(204); });
        ContactListRepository repository(DioClient::instance());
        MessageCapture capture;

        const auto error = errorOf(runOperation(repository, operation, listId, contactId));

        QVERIFY(error);
        QCOMPARE(m_host->fake.requests().size(), 0);
        QCOMPARE(linesStartingWith(capture.lines, QStringLiteral("[ContactListRepository]")),
                 QStringList{line});
    }

    void handlesFailures_data()
    {
        addFailureColumns<bool>("raises");

        const QByteArray malformed("{\"status\": ");
        const QByteArray notSuccess("{\"success\": false}");
        const QByteArray list("[1, 2]");
        for (const Operation& op : kOperations) {
            const QString line = QStringLiteral("[ContactListRepository] ") +
                                 QLatin1String(op.line) + QStringLiteral(": ");
            const bool reads = op.reads != Operation::nothing;
            QTest::addRow("%s: 500 raises", op.name) << op.name << QByteArray(op.method) << op.path
                                                     << 500 << QByteArray("{}") << true << line;
            QTest::addRow("%s: 404 raises", op.name) << op.name << QByteArray(op.method) << op.path
                                                     << 404 << QByteArray() << true << line;
            QTest::addRow("%s: malformed JSON", op.name)
                << op.name << QByteArray(op.method) << op.path << 200 << malformed << reads
                << (reads ? line : QString());
            // Pages: no success status is the empty page. Lists and members read defaults for
            // missing keys. Bodies of the other operations are not read.
            QTest::addRow("%s: success false", op.name)
                << op.name << QByteArray(op.method) << op.path << 200 << notSuccess << false
                << QString();
            QTest::addRow("%s: a list body", op.name)
                << op.name << QByteArray(op.method) << op.path << 200 << list << reads
                << (reads ? line : QString());
        }
    }
    void handlesFailures()
    {
        const FailureRow row = fetchFailureRow();
        QFETCH(bool, raises);
        m_host->fake.on(row.method, row.path, replyOf(row.status, row.body, "application/json"));
        ContactListRepository repository(DioClient::instance());
        MessageCapture capture;

        const auto error = errorOf(
            runOperation(repository, row.operation, QStringLiteral("l1"), QStringLiteral("c1")));

        QCOMPARE(m_host->fake.count(row.method, row.path), 1);
        QCOMPARE(error.has_value(), raises);
        // The line carries the error that the caller receives.
        const QStringList accepted =
            row.line.isEmpty() ? QStringList()
                               : QStringList{row.line + error.value_or(QString()),
                                             row.line + QStringLiteral("JsonReadError: ") +
                                                 error.value_or(QString())};
        const QString logged =
            loggedLineMismatch(capture.lines, QStringLiteral("[ContactListRepository]"), accepted);
        QVERIFY2(logged.isEmpty(), qPrintable(logged));
    }

private:
    std::unique_ptr<RepositoryTestHost> m_host;
};

KELD_TEST(TestContactListRepository);
#include "tst_contact_list_repository.moc"
