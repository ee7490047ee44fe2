#include "support/message_capture.h"
#include "support/test_registry.h"
#include "tst_repository_support.h"

#include "models/contact.h"
#include "repositories/contact_repository.h"
#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/repository_exception.h"

#include <QTest>

#include <memory>

using namespace RepositoryTest;

namespace {

Json contactJson(const char* id, const char* name)
{
    return Json{{"id", id}, {"name", name}};
}

QString metaText(const PaginationMeta& meta)
{
    return QStringLiteral("page %1, limit %2, total %3, pages %4, next %5, previous %6")
        .arg(meta.page())
        .arg(meta.limit())
        .arg(meta.total())
        .arg(meta.totalPages())
        .arg(meta.hasNext())
        .arg(meta.hasPrevious());
}

QCoro::Task<PaginatedResponse<Contact>> pageOf(ContactRepository& repository, QString which,
                                               PaginationParams request,
                                               std::optional<QString> search)
{
    if (which == QLatin1String("public")) {
        auto page = co_await repository.getPublicContacts(request, search);
        co_return page;
    }
    if (which == QLatin1String("combined")) {
        auto page = co_await repository.getCombinedContacts(request, search);
        co_return page;
    }
    auto page = co_await repository.getMyContacts(request, search);
    co_return page;
}

// Runs one operation by name against the id "c1"; the result is dropped.
QCoro::Task<void> runOperation(ContactRepository& repository, QString operation, QString id)
{
    if (operation == QLatin1String("getMyContacts")) {
        (void)co_await repository.getMyContacts(PaginationParams{});
    } else if (operation == QLatin1String("getContact")) {
        (void)co_await repository.getContact(id);
    } else if (operation == QLatin1String("createContact")) {
        (void)co_await repository.createContact({.name = QStringLiteral("Ada")});
    } else if (operation == QLatin1String("updateContact")) {
        (void)co_await repository.updateContact(id, {.name = QStringLiteral("Ada")});
    } else if (operation == QLatin1String("deleteContact")) {
        co_await repository.deleteContact(id);
    } else {
        qFatal("unknown operation");
    }
}

} // namespace

class TestContactRepository final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(startHost(m_host)); }
    void cleanup() { m_host.reset(); }

    void readsPages_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("meta");

        const Json derived = {{"status", "success"},
                              {"data",
                               {{"items", {contactJson("c1", "Ada"), contactJson("c2", "Bo")}},
                                {"page", 2},
                                {"limit", 10},
                                {"total", 25}}}};
        const QString derivedMeta =
            QStringLiteral("page 2, limit 10, total 25, pages 3, next 1, previous 1");
        QTest::newRow("mine: pagination derived from page, limit and total")
            << "mine"
            << "/contacts/mine" << QByteArray::fromStdString(derived.dump()) << 2 << derivedMeta;
        QTest::newRow("public: pagination derived")
            << "public"
            << "/contacts/public" << QByteArray::fromStdString(derived.dump()) << 2 << derivedMeta;
        QTest::newRow("combined: pagination derived")
            << "combined"
            << "/contacts/combined" << QByteArray::fromStdString(derived.dump()) << 2
            << derivedMeta;

        const Json given = {{"status", "success"},
                            {"data",
                             {{"items", {contactJson("c1", "Ada")}},
                              {"pagination",
                               {{"page", 1},
                                {"limit", 20},
                                {"total", 1},
                                {"totalPages", 1},
                                {"hasMore", false}}}}}};
        QTest::newRow("pagination object read as sent")
            << "mine"
            << "/contacts/mine" << QByteArray::fromStdString(given.dump()) << 1
            << QStringLiteral("page 1, limit 20, total 1, pages 1, next 0, previous 0");

        const QString emptyMeta =
            QStringLiteral("page 3, limit 5, total 0, pages 0, next 0, previous 0");
        QTest::newRow("status other than success is the empty page of the request")
            << "mine"
            << "/contacts/mine"
            << QByteArray::fromStdString(
                   Json{{"status", "error"}, {"data", {{"items", {contactJson("c1", "Ada")}}}}}
                       .dump())
            << 0 << emptyMeta;
        QTest::newRow("no body is the empty page of the request")
            << "public"
            << "/contacts/public" << QByteArray() << 0 << emptyMeta;
    }
    void readsPages()
    {
        QFETCH(QString, which);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, items);
        QFETCH(QString, meta);
        m_host->fake.on("GET", path, replyOf(200, body, "application/json"));
        ContactRepository repository(DioClient::instance());
        MessageCapture capture;

        const auto page = TestAwait::awaitTask(
            pageOf(repository, which, PaginationParams{.page = 3, .limit = 5}, std::nullopt));

        QCOMPARE(page.items().size(), items);
        QCOMPARE(metaText(page.pagination()), meta);
        QVERIFY(!page.metadata());
        QCOMPARE(linesStartingWith(capture.lines, QStringLiteral("[ContactRepository]")),
                 QStringList());
    }

    void sendsPageQuery_data()
    {
        QTest::addColumn<std::optional<QString>>("search");
        QTest::addColumn<QString>("query");

        QTest::newRow("no search") << std::optional<QString>() << "page=2&limit=10";
        QTest::newRow("empty search sends no search key")
            << std::optional<QString>(QString()) << "page=2&limit=10";
        QTest::newRow("search sent with its blanks")
            << std::optional<QString>(QStringLiteral(" ada ")) << "page=2&limit=10&search= ada ";
    }
    void sendsPageQuery()
    {
        QFETCH(std::optional<QString>, search);
        QFETCH(QString, query);
        m_host->fake.on(
            "GET", "/contacts/mine",
            Reply::json(Json{{"status", "success"}, {"data", {{"items", Json::array()}}}}));
        ContactRepository repository(DioClient::instance());

        (void)TestAwait::awaitTask(
            repository.getMyContacts(PaginationParams{.page = 2, .limit = 10}, search));

        QCOMPARE(m_host->fake.requests().size(), 1);
        QCOMPARE(m_host->fake.requests().first().query.toString(QUrl::FullyDecoded), query);
    }

    void writesCreateBody_data()
    {
        using NewContact = ContactRepository::NewContact;
        QTest::addColumn<NewContact>("values");
        QTest::addColumn<QString>("body");

        QTest::newRow("empty email, no phone, no tags: neither sent")
            << NewContact{.type = ContactType::Private,
                          .name = QStringLiteral("  Ada  "),
                          .description = QStringLiteral(" friend "),
                          .email = QString()}
            << dumpOf(Json{{"type", "PRIVATE"}, {"name", "Ada"}, {"description", "friend"}});
        QTest::newRow("every value, in order, trimmed")
            << NewContact{.type = ContactType::Public,
                          .name = QStringLiteral("Ada"),
                          .description = QString(),
                          .email = QStringLiteral(" a@x.org "),
                          .phone = QStringLiteral("+1 555"),
                          .organization = QStringLiteral("Org "),
                          .title = QStringLiteral(" CTO"),
                          .tags = {QStringLiteral("vip"), QStringLiteral(" b ")},
                          .specialDays = QList<SpecialDay>{SpecialDay(
                              {.type = SpecialDayType::Birthday,
                               .date = *Timestamp::parseIso8601(QStringLiteral("1990-04-02"))})}}
            << dumpOf(Json{{"type", "PUBLIC"},
                           {"name", "Ada"},
                           {"description", ""},
                           {"email", "a@x.org"},
                           {"phone", "+1 555"},
                           {"organization", "Org"},
                           {"title", "CTO"},
                           {"tags", {"vip", " b "}},
                           {"specialDays", {{{"label", "Birthday"}, {"date", "1990-04-02"}}}}});
        QTest::newRow("blank email is sent, trimmed to empty; empty special days are not")
            << NewContact{.name = QStringLiteral("Ada"),
                          .email = QStringLiteral("  "),
                          .specialDays = QList<SpecialDay>{}}
            << dumpOf(
                   Json{{"type", "PUBLIC"}, {"name", "Ada"}, {"description", ""}, {"email", ""}});
    }
    void writesCreateBody()
    {
        QFETCH(ContactRepository::NewContact, values);
        QFETCH(QString, body);
        m_host->fake.on("POST", "/contacts", Reply::json(contactJson("c1", "Ada"), 201));
        ContactRepository repository(DioClient::instance());

        const Contact contact = TestAwait::awaitTask(repository.createContact(values));

        QCOMPARE(contact.id(), QStringLiteral("c1"));
        QCOMPARE(onlyBody(m_host->fake), body);
    }

    void writesUpdateBody_data()
    {
        using Changes = ContactRepository::ContactChanges;
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<QString>("body");

        QTest::newRow("only a name: one trimmed key")
            << Changes{.name = QStringLiteral("  Ada  ")} << dumpOf(Json{{"name", "Ada"}});
        QTest::newRow("nothing given: empty object") << Changes{} << "{}";
        QTest::newRow("every value, in order; empty texts sent as empty")
            << Changes{.type = ContactType::Private,
                       .name = QStringLiteral("Ada"),
                       .description = QString(),
                       .email = QString(),
                       .phone = QStringLiteral(" 1 "),
                       .organization = QStringLiteral("O"),
                       .title = QStringLiteral("T"),
                       .tags = QStringList{},
                       .metadata = JsonObject(Json{{"k", 1}}),
                       .specialDays = QList<SpecialDay>{}}
            << dumpOf(Json{{"type", "PRIVATE"},
                           {"name", "Ada"},
                           {"description", ""},
                           {"email", ""},
                           {"phone", "1"},
                           {"organization", "O"},
                           {"title", "T"},
                           {"tags", Json::array()},
                           {"metadata", {{"k", 1}}},
                           {"specialDays", Json::array()}});
    }
    void writesUpdateBody()
    {
        QFETCH(ContactRepository::ContactChanges, changes);
        QFETCH(QString, body);
        m_host->fake.on("PUT", "/contacts/c1", Reply::json(contactJson("c1", "Ada")));
        ContactRepository repository(DioClient::instance());

        (void)TestAwait::awaitTask(repository.updateContact(QStringLiteral("c1"), changes));

        QCOMPARE(onlyBody(m_host->fake), body);
    }

    void readsSingleContact_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name");

        QTest::newRow("inner object under data")
            << QByteArray::fromStdString(Json{{"data", contactJson("c1", "Inner")}}.dump())
            << "Inner";
        QTest::newRow("bare contact object")
            << QByteArray::fromStdString(contactJson("c1", "Bare").dump()) << "Bare";
        QTest::newRow("no status is tested")
            << QByteArray::fromStdString(
                   Json{{"status", "error"}, {"data", contactJson("c1", "Kept")}}.dump())
            << "Kept";
    }
    void readsSingleContact()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, name);
        m_host->fake.on("GET", "/contacts/c1", Reply::bytes(body, 200, "application/json"));
        ContactRepository repository(DioClient::instance());

        const Contact contact = TestAwait::awaitTask(repository.getContact(QStringLiteral("c1")));

        QCOMPARE(contact.name(), name);
    }

    void encodesIdsInPaths_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");

        QTest::newRow("getContact") << "getContact" << QByteArray("GET");
        QTest::newRow("updateContact") << "updateContact" << QByteArray("PUT");
        QTest::newRow("deleteContact") << "deleteContact" << QByteArray("DELETE");
    }
    void encodesIdsInPaths()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        m_host->fake.on(method, "/contacts/*", Reply::json(contactJson("c1", "Ada")));
        ContactRepository repository(DioClient::instance());

        TestAwait::awaitTask(runOperation(repository, operation, QStringLiteral("a/b c")));

        QCOMPARE(m_host->fake.requests().size(), 1);
        QCOMPARE(m_host->fake.requests().first().method, method);
        QCOMPARE(m_host->fake.requests().first().path, QStringLiteral("/contacts/a%2Fb%20c"));
    }

    void refusesUnusableIds_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("line");

        QTest::newRow("getContact, empty id") << "getContact"
                                              << ""
                                              << "[ContactRepository] Error getting contact: ";
        QTest::newRow("updateContact, dot id") << "updateContact"
                                               << "."
                                               << "[ContactRepository] Error updating contact: ";
        QTest::newRow("deleteContact, dot-dot id")
            << "deleteContact"
            << ".."
            << "[ContactRepository] Error deleting contact: ";
    }
    void refusesUnusableIds()
    {
        QFETCH(QString, operation);
        QFETCH(QString, id);
        QFETCH(QString, line);
        m_host->fake.on([](const FakeService::RecordedRequest&) { return true; },
                        [](const FakeService::RecordedRequest&) {
                            return Reply::json(contactJson("c1", "Ada"));
                        });
        ContactRepository repository(DioClient::instance());
        MessageCapture capture;

        const auto error = errorOf(runOperation(repository, operation, id));

        QCOMPARE(error, std::optional<QString>(
                            QStringLiteral("Exception: Not a usable id for a request path")));
        QCOMPARE(m_host->fake.requests().size(), 0);
        QCOMPARE(
            linesStartingWith(capture.lines, line),
            QStringList{line + QStringLiteral("Exception: Not a usable id for a request path")});
    }

    void handlesFailures_data()
    {
        addFailureColumns<bool>("raises");

        const QByteArray malformed("{\"status\": \"success\", ");
        const QByteArray notSuccess("{\"success\": false}");
        const QByteArray list("[{\"id\": \"c1\", \"name\": \"Ada\"}]");
        struct Op {
            const char* name;
            const char* method;
            const char* path;
            const char* line;
        };
        const Op ops[] = {
            {"getMyContacts", "GET", "/contacts/mine", "Error getting my contacts"},
            {"getContact", "GET", "/contacts/c1", "Error getting contact"},
            {"createContact", "POST", "/contacts", "Error creating contact"},
            {"updateContact", "PUT", "/contacts/c1", "Error updating contact"},
            {"deleteContact", "DELETE", "/contacts/c1", "Error deleting contact"},
        };
        for (const Op& op : ops) {
            const QString line = QStringLiteral("[ContactRepository] ") + QLatin1String(op.line) +
                                 QStringLiteral(": ");
            const bool reads = QLatin1String(op.name) != QLatin1String("deleteContact");
            const bool readsContact =
                reads && QLatin1String(op.name) != QLatin1String("getMyContacts");
            QTest::addRow("%s: 500 raises", op.name) << op.name << QByteArray(op.method) << op.path
                                                     << 500 << QByteArray("{}") << true << line;
            QTest::addRow("%s: 404 raises", op.name) << op.name << QByteArray(op.method) << op.path
                                                     << 404 << QByteArray() << true << line;
            QTest::addRow("%s: malformed JSON", op.name)
                << op.name << QByteArray(op.method) << op.path << 200 << malformed << reads
                << (reads ? line : QString());
            // A page reply without "status": "success" is the empty page; a contact reply is
            // read without a status test, and {"success": false} holds no contact.
            QTest::addRow("%s: success false", op.name)
                << op.name << QByteArray(op.method) << op.path << 200 << notSuccess << readsContact
                << (readsContact ? line : QString());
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
        ContactRepository repository(DioClient::instance());
        MessageCapture capture;

        const auto error = errorOf(runOperation(repository, row.operation, QStringLiteral("c1")));

        QCOMPARE(error.has_value(), raises);
        // The line carries the error that the caller receives.
        const QStringList accepted =
            row.line.isEmpty() ? QStringList()
                               : QStringList{row.line + error.value_or(QString()),
                                             row.line + QStringLiteral("JsonReadError: ") +
                                                 error.value_or(QString())};
        const QString logged =
            loggedLineMismatch(capture.lines, QStringLiteral("[ContactRepository]"), accepted);
        QVERIFY2(logged.isEmpty(), qPrintable(logged));
    }

    void keepsHttpStatusForCaller()
    {
        m_host->fake.on("DELETE", "/contacts/c1", Reply::empty(404));
        ContactRepository repository(DioClient::instance());
        const std::optional<int> status = statusOf(repository.deleteContact(QStringLiteral("c1")));
        QCOMPARE(status, std::optional<int>(404));
    }

private:
    std::unique_ptr<RepositoryTestHost> m_host;
};

KELD_TEST(TestContactRepository);
#include "tst_contact_repository.moc"
