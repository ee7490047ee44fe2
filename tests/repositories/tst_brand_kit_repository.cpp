#include "support/message_capture.h"
#include "support/test_clock.h"
#include "support/test_registry.h"
#include "tst_repository_support.h"

#include "repositories/brand_kit_repository.h"
#include "repositories/brand_kit_upload_exception.h"
#include "services/net/dio_client.h"
#include "utils/json_read.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace RepositoryTest;

namespace {

Json kitJson(const char* id)
{
    return Json{{"id", id}, {"name", "Kit"}};
}

BrandKitRepository::KitFields someFields()
{
    return {.isDefault = true};
}

// Runs one operation by name; its result as "raised", "none", "value", "true", "false",
// "empty" or "items".
QCoro::Task<QString> runOperation(QString operation, QString id)
{
    BrandKitRepository repository(DioClient::instance());
    try {
        if (operation == QLatin1String("list")) {
            const auto kits = co_await repository.list();
            co_return kits.isEmpty() ? QStringLiteral("empty") : QStringLiteral("items");
        }
        if (operation == QLatin1String("getDefault")) {
            const auto kit = co_await repository.getDefault();
            co_return kit ? QStringLiteral("value") : QStringLiteral("none");
        }
        if (operation == QLatin1String("create")) {
            (void)co_await repository.create(QStringLiteral("Kit"));
            co_return QStringLiteral("value");
        }
        if (operation == QLatin1String("update")) {
            (void)co_await repository.update(id, std::nullopt, someFields());
            co_return QStringLiteral("value");
        }
        if (operation == QLatin1String("remove")) {
            const bool removed = co_await repository.remove(id);
            co_return removed ? QStringLiteral("true") : QStringLiteral("false");
        }
    } catch (const std::exception&) {
        co_return QStringLiteral("raised");
    }
    qFatal("unknown operation");
    co_return QString();
}

} // namespace

class TestBrandKitRepository final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(startHost(m_host));
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("logo.png"));
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PNGDATA");
    }
    void cleanup() { m_host.reset(); }

    void readsKitRecords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("written");

        QTest::newRow("defaults; unparsable and missing times are the time of reading")
            << bodyOf(Json{{"createdAt", "soon"}})
            << dumpOf(Json{{"id", ""},
                           {"userId", ""},
                           {"name", ""},
                           {"isDefault", false},
                           {"status", "ACTIVE"},
                           {"createdAt", "NOW"},
                           {"updatedAt", "NOW"}});
        QTest::newRow("optional values written only when present, in order")
            << bodyOf(Json{{"designLanguage", "calm"},
                           {"fontFileIds", {"f1"}},
                           {"logoFileId", "l"},
                           {"isDefault", true},
                           {"fontLicenseAttested", false},
                           {"brandColors", {{"primary", "#000"}}},
                           {"status", "ARCHIVED"},
                           {"createdAt", "2025-03-04T05:06:07Z"}})
            << dumpOf(Json{{"id", ""},
                           {"userId", ""},
                           {"name", ""},
                           {"isDefault", true},
                           {"logoFileId", "l"},
                           {"fontFileIds", {"f1"}},
                           {"brandColors", {{"primary", "#000"}}},
                           {"fontLicenseAttested", false},
                           {"designLanguage", "calm"},
                           {"status", "ARCHIVED"},
                           {"createdAt", "2025-03-04T05:06:07.000Z"},
                           {"updatedAt", "NOW"}});
        QTest::newRow("a name of another type fails") << bodyOf(Json{{"name", 5}}) << "fails";
        QTest::newRow("a time that is no text fails") << bodyOf(Json{{"createdAt", 5}}) << "fails";
        QTest::newRow("font ids with a number fail")
            << bodyOf(Json{{"fontFileIds", {1}}}) << "fails";
        QTest::newRow("colours that are no object fail")
            << bodyOf(Json{{"brandColors", "red"}}) << "fails";
    }
    void readsKitRecords()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, written);
        const TestClock clock;
        QString made;
        try {
            made = dumpOf(BrandKit::fromJson(Json::parse(json.toStdString())).toJson());
        } catch (const JsonReadError&) {
            made = QStringLiteral("fails");
        }
        // The time of reading is local time, written without an offset.
        QCOMPARE(made, written.replace(QStringLiteral("NOW"), Timestamp::now().toIso8601()));
    }

    void readsKitLists_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("ids");

        QTest::newRow("data list needs no success or status")
            << bodyOf(Json{{"data", {kitJson("k1"), kitJson("k2")}}})
            << QStringList{QStringLiteral("k1"), QStringLiteral("k2")};
        QTest::newRow("success without data: the body is no list")
            << bodyOf(Json{{"success", true}}) << QStringList();
        QTest::newRow("no body") << QByteArray() << QStringList();
        QTest::newRow("payload an object")
            << bodyOf(Json{{"status", "success"}, {"data", {{"a", 1}}}}) << QStringList();
    }
    void readsKitLists()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, ids);
        m_host->fake.on("GET", "/brand-kits", replyOf(200, body, "application/json"));

        const auto kits = TestAwait::awaitTask(BrandKitRepository(DioClient::instance()).list());

        QStringList read;
        for (const BrandKit& kit : kits) {
            read.append(kit.id());
        }
        QCOMPARE(read, ids);
    }

    void readsDefaultKit_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("logged");

        QTest::newRow("404 is none without a line") << 404 << QByteArray() << "none" << false;
        QTest::newRow("500 raises after the line") << 500 << QByteArray() << "raised" << true;
        QTest::newRow("success with data null")
            << 200 << bodyOf(Json{{"success", true}, {"data", nullptr}}) << "none" << false;
        QTest::newRow("kit under data")
            << 200 << bodyOf(Json{{"data", kitJson("k1")}}) << "value" << false;
        QTest::newRow("data a list")
            << 200 << bodyOf(Json{{"data", Json::array()}}) << "none" << false;
    }
    void readsDefaultKit()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, result);
        QFETCH(bool, logged);
        m_host->fake.on("GET", "/brand-kits/default", replyOf(status, body, "application/json"));
        MessageCapture capture;

        QCOMPARE(TestAwait::awaitTask(runOperation(QStringLiteral("getDefault"), QString())),
                 result);
        QCOMPARE(
            linesStartingWith(capture.lines,
                              QStringLiteral("[BrandKitRepository] getDefault error: DioException"))
                .size(),
            logged ? 1 : 0);
    }

    void writesKitBodies_data()
    {
        QTest::addColumn<bool>("creating");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<BrandKitRepository::KitFields>("fields");
        QTest::addColumn<QString>("body");

        using Fields = BrandKitRepository::KitFields;
        QTest::newRow("create with only a name")
            << true << std::optional<QString>(QStringLiteral("Acme")) << Fields{}
            << dumpOf(Json{{"name", "Acme"}});
        QTest::newRow("create writes an empty name")
            << true << std::optional<QString>(QString()) << Fields{} << dumpOf(Json{{"name", ""}});
        QTest::newRow("update with nothing")
            << false << std::optional<QString>() << Fields{} << "{}";
        QTest::newRow("make default")
            << false << std::optional<QString>() << Fields{.isDefault = true}
            << dumpOf(Json{{"isDefault", true}});
        QTest::newRow("every field, in order")
            << false << std::optional<QString>(QStringLiteral("N"))
            << Fields{.isDefault = false,
                      .logoFileId = QStringLiteral("f1"),
                      .monogramFileId = QStringLiteral("f2"),
                      .letterheadTemplateFileId = QStringLiteral("f3"),
                      .deckTemplateFileId = QStringLiteral("f4"),
                      .watermarkFileId = QStringLiteral("f5"),
                      .fontFileIds = QStringList{QStringLiteral("f6")},
                      .brandColors = JsonObject(Json{{"primary", "#112233"}}),
                      .bodyFont = QStringLiteral("B"),
                      .headingFont = QStringLiteral("H"),
                      .legalFooter = QStringLiteral("L"),
                      .houseTone = QStringLiteral("T"),
                      .fontLicenseAttested = true,
                      .designLanguage = QStringLiteral("D")}
            << dumpOf(Json{{"name", "N"},
                           {"isDefault", false},
                           {"logoFileId", "f1"},
                           {"monogramFileId", "f2"},
                           {"letterheadTemplateFileId", "f3"},
                           {"deckTemplateFileId", "f4"},
                           {"watermarkFileId", "f5"},
                           {"fontFileIds", {"f6"}},
                           {"brandColors", {{"primary", "#112233"}}},
                           {"bodyFont", "B"},
                           {"headingFont", "H"},
                           {"legalFooter", "L"},
                           {"houseTone", "T"},
                           {"fontLicenseAttested", true},
                           {"designLanguage", "D"}});
        // A value the user cleared must reach the service as null, or it keeps the old one.
        QTest::newRow("cleared values are written as null")
            << false << std::optional<QString>(QStringLiteral("N"))
            << Fields{.isDefault = false,
                      .logoFileId = BrandKitRepository::KitValue<QString>::null(),
                      .fontFileIds = BrandKitRepository::KitValue<QStringList>::null(),
                      .brandColors = BrandKitRepository::KitValue<JsonObject>::null(),
                      .houseTone = BrandKitRepository::KitValue<QString>::null()}
            << dumpOf(Json{{"name", "N"},
                           {"isDefault", false},
                           {"logoFileId", nullptr},
                           {"fontFileIds", nullptr},
                           {"brandColors", nullptr},
                           {"houseTone", nullptr}});
    }
    void writesKitBodies()
    {
        QFETCH(bool, creating);
        QFETCH(std::optional<QString>, name);
        QFETCH(BrandKitRepository::KitFields, fields);
        QFETCH(QString, body);
        m_host->fake.on("POST", "/brand-kits", Reply::json(Json{{"data", kitJson("k1")}}, 201));
        m_host->fake.on("PATCH", "/brand-kits/k1", Reply::json(kitJson("k1")));
        BrandKitRepository repository(DioClient::instance());

        const BrandKit kit =
            creating ? TestAwait::awaitTask(repository.create(name.value_or(QString()), fields))
                     : TestAwait::awaitTask(repository.update(QStringLiteral("k1"), name, fields));

        QCOMPARE(kit.id(), QStringLiteral("k1"));
        QCOMPARE(onlyBody(m_host->fake), body);
    }

    void readsDeletion_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("logged");

        QTest::newRow("data alone is no success")
            << 200 << bodyOf(Json{{"data", Json::object()}}) << "false" << false;
        QTest::newRow("success true") << 200 << bodyOf(Json{{"success", true}}) << "true" << false;
        QTest::newRow("status success")
            << 200 << bodyOf(Json{{"status", "success"}}) << "true" << false;
        QTest::newRow("no body") << 204 << QByteArray() << "false" << false;
        QTest::newRow("500 is false after the line") << 500 << QByteArray() << "false" << true;
        QTest::newRow("a list body is false after the line")
            << 200 << QByteArray("[]") << "false" << true;
    }
    void readsDeletion()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, result);
        QFETCH(bool, logged);
        m_host->fake.on("DELETE", "/brand-kits/k1", replyOf(status, body, "application/json"));
        MessageCapture capture;

        QCOMPARE(TestAwait::awaitTask(runOperation(QStringLiteral("remove"), QStringLiteral("k1"))),
                 result);
        QCOMPARE(
            linesStartingWith(capture.lines, QStringLiteral("[BrandKitRepository] delete error: "))
                .size(),
            logged ? 1 : 0);
    }

    void uploadsFiles_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");

        const QString fallback = QStringLiteral("error: Upload failed. Please try again.");
        QTest::newRow("first successful upload")
            << 200
            << bodyOf(Json{{"data", {{"successful", {{{"id", "file-1"}}, {{"id", "file-2"}}}}}}})
            << "id: file-1";
        QTest::newRow("empty successful list")
            << 200 << bodyOf(Json{{"data", {{"successful", Json::array()}}}}) << fallback;
        QTest::newRow("successful first element no object")
            << 200 << bodyOf(Json{{"data", {{"successful", {"file-1"}}}}}) << fallback;
        QTest::newRow("data a list")
            << 200 << bodyOf(Json{{"data", {{{"id", "file-3"}}}}}) << "id: file-3";
        QTest::newRow("body a list") << 201 << bodyOf(Json{{{"id", "file-4"}}}) << "id: file-4";
        QTest::newRow("no id anywhere") << 200 << bodyOf(Json{{"ok", true}}) << fallback;
        QTest::newRow("no body") << 204 << QByteArray() << fallback;
        QTest::newRow("413 with a message")
            << 413 << bodyOf(Json{{"message", "That file is too large."}, {"error", "x"}})
            << "error: That file is too large.";
        QTest::newRow("500 with only an error")
            << 500 << bodyOf(Json{{"message", nullptr}, {"error", "Disk full"}})
            << "error: Disk full";
        QTest::newRow("400 with a numeric detail")
            << 400 << bodyOf(Json{{"detail", 42}}) << "error: 42";
        QTest::newRow("500 without a body") << 500 << QByteArray() << fallback;
    }
    void uploadsFiles()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        m_host->fake.on("POST", "/upload/multiple", replyOf(status, body, "application/json"));
        BrandKitRepository repository(DioClient::instance());
        MessageCapture capture;

        QString result;
        try {
            result = QStringLiteral("id: ") +
                     TestAwait::awaitTask(repository.uploadFile(m_file, QStringLiteral("logo.png"),
                                                                QStringLiteral("image/png")));
        } catch (const BrandKitUploadException& error) {
            result = QStringLiteral("error: ") + error.message();
        }

        QCOMPARE(result, outcome);
        QCOMPARE(linesStartingWith(capture.lines, QStringLiteral("[BrandKitRepository]")),
                 QStringList());
    }

    void sendsUploadForm()
    {
        m_host->fake.on("POST", "/upload/multiple",
                        Reply::json(Json{{"data", {{"successful", {{{"id", "f"}}}}}}}));

        (void)TestAwait::awaitTask(
            BrandKitRepository(DioClient::instance())
                .uploadFile(m_file, QStringLiteral("brand logo.png"), QStringLiteral("image/png")));

        QCOMPARE(m_host->fake.requests().size(), 1);
        const auto& request = m_host->fake.requests().first();
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data"));
        const QByteArray form = request.body;
        const qsizetype files = form.indexOf("name=\"files\"; filename=\"brand logo.png\"");
        const qsizetype type = form.indexOf("name=\"fileType\"");
        const qsizetype metadata = form.indexOf("name=\"metadata\"");
        QVERIFY2(files >= 0 && type > files && metadata > type, form.constData());
        QVERIFY(form.indexOf("image/png", files) > files);
        QVERIFY(form.indexOf("PNGDATA", files) > files);
        QVERIFY(form.indexOf("DOCUMENT", type) > type);
        QVERIFY(form.indexOf("{\"tags\":[\"brand-kit\"]}", metadata) > metadata);
    }

    // A file over the service's 25 MiB limit is refused with a message before anything is sent;
    // a quote or line break in a file name cannot break out of the part header.
    void refusesOversizedFilesAndEscapesNames()
    {
        m_host->fake.on("POST", "/upload/multiple",
                        Reply::json(Json{{"data", {{"successful", {{{"id", "f"}}}}}}}));
        const QString big = m_dir.filePath(QStringLiteral("big.png"));
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(26214401));
        }
        QString message;
        try {
            (void)TestAwait::awaitTask(
                BrandKitRepository(DioClient::instance())
                    .uploadFile(big, QStringLiteral("big.png"), QStringLiteral("image/png")));
        } catch (const BrandKitUploadException& error) {
            message = error.message();
        }
        QCOMPARE(message, QStringLiteral("File exceeds 25MB limit"));
        QCOMPARE(m_host->fake.requests().size(), 0);

        (void)TestAwait::awaitTask(BrandKitRepository(DioClient::instance())
                                       .uploadFile(m_file, QStringLiteral("a\"\r\nX-Evil: 1.png"),
                                                   QStringLiteral("image/png")));
        QCOMPARE(m_host->fake.requests().size(), 1);
        const QByteArray form = m_host->fake.requests().first().body;
        QVERIFY2(form.contains("filename=\"a%22%0D%0AX-Evil: 1.png\""), form.constData());
        QVERIFY(!form.contains("\r\nX-Evil"));
    }

    void refusesUnpreparedUploads_data()
    {
        QTest::addColumn<bool>("missingFile");
        QTest::addColumn<QString>("contentType");

        QTest::newRow("file that cannot be read") << true << "image/png";
        QTest::newRow("content type without a subtype") << false << "image";
        QTest::newRow("content type with a line break") << false << "image/png\r\nX-Evil: 1";
    }
    void refusesUnpreparedUploads()
    {
        QFETCH(bool, missingFile);
        QFETCH(QString, contentType);
        m_host->fake.on("POST", "/upload/multiple",
                        Reply::json(Json{{"data", {{"successful", {{{"id", "f"}}}}}}}));
        const QString path = missingFile ? m_dir.filePath(QStringLiteral("absent.png")) : m_file;

        std::optional<QString> kind;
        try {
            (void)TestAwait::awaitTask(
                BrandKitRepository(DioClient::instance())
                    .uploadFile(path, QStringLiteral("logo.png"), contentType));
        } catch (const BrandKitUploadException&) {
            kind = QStringLiteral("upload");
        } catch (const std::exception&) {
            kind = QStringLiteral("other");
        }

        QCOMPARE(kind, std::optional<QString>(QStringLiteral("other")));
        QCOMPARE(m_host->fake.requests().size(), 0);
    }

    void encodesIdsInPaths_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");

        QTest::newRow("update") << "update" << QByteArray("PATCH");
        QTest::newRow("remove") << "remove" << QByteArray("DELETE");
    }
    void encodesIdsInPaths()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        m_host->fake.on(method, "/brand-kits/*",
                        Reply::json(Json{{"success", true}, {"data", kitJson("k1")}}));
        MessageCapture capture;

        QCOMPARE(TestAwait::awaitTask(runOperation(operation, QStringLiteral("a/b c"))).size() > 0,
                 true);
        QCOMPARE(m_host->fake.requests().size(), 1);
        QCOMPARE(m_host->fake.requests().first().path, QStringLiteral("/brand-kits/a%2Fb%20c"));

        m_host->fake.clearRequests();
        const QString refused = TestAwait::awaitTask(runOperation(operation, QString()));
        QCOMPARE(refused, operation == QLatin1String("remove") ? QStringLiteral("false")
                                                               : QStringLiteral("raised"));
        QCOMPARE(m_host->fake.requests().size(), 0);
        QCOMPARE(
            linesStartingWith(capture.lines, QStringLiteral("[BrandKitRepository]")),
            QStringList{QStringLiteral("[BrandKitRepository] %1 error: Exception: Not a "
                                       "usable id for a request path")
                            .arg(operation == QLatin1String("remove") ? QStringLiteral("delete")
                                                                      : operation)});
    }

    void handlesFailures_data()
    {
        addFailureColumns<QString>("result");

        struct Op {
            const char* name;
            const char* method;
            const char* path;
            const char* line;
            const char* onFailure;
            const char* on404;
            const char* onNoSuccess;
        };
        // create and update test no success: {"success": false} is read as a kit.
        const Op ops[] = {
            {"list", "GET", "/brand-kits", "list error", "raised", "raised", "empty"},
            {"getDefault", "GET", "/brand-kits/default", "getDefault error", "raised", "none",
             "none"},
            {"create", "POST", "/brand-kits", "create error", "raised", "raised", "value"},
            {"update", "PATCH", "/brand-kits/k1", "update error", "raised", "raised", "value"},
            {"remove", "DELETE", "/brand-kits/k1", "delete error", "false", "false", "false"},
        };
        const QByteArray malformed("{\"data\": [");
        const QByteArray notSuccess("{\"success\": false}");
        for (const Op& op : ops) {
            const QString line = QStringLiteral("[BrandKitRepository] ") + QLatin1String(op.line) +
                                 QStringLiteral(": ");
            const bool logs404 = QLatin1String(op.name) != QLatin1String("getDefault");
            QTest::addRow("%s: 500", op.name) << op.name << QByteArray(op.method) << op.path << 500
                                              << QByteArray("{}") << op.onFailure << line;
            QTest::addRow("%s: 404", op.name)
                << op.name << QByteArray(op.method) << op.path << 404 << QByteArray() << op.on404
                << (logs404 ? line : QString());
            QTest::addRow("%s: malformed JSON", op.name)
                << op.name << QByteArray(op.method) << op.path << 200 << malformed << op.onFailure
                << line;
            QTest::addRow("%s: success false", op.name)
                << op.name << QByteArray(op.method) << op.path << 200 << notSuccess
                << op.onNoSuccess << QString();
            QTest::addRow("%s: a list body", op.name)
                << op.name << QByteArray(op.method) << op.path << 200 << QByteArray("[1]")
                << op.onFailure << line;
        }
    }
    void handlesFailures()
    {
        const FailureRow row = fetchFailureRow();
        QFETCH(QString, result);
        m_host->fake.on(row.method, row.path, replyOf(row.status, row.body, "application/json"));
        MessageCapture capture;

        QCOMPARE(TestAwait::awaitTask(runOperation(row.operation, QStringLiteral("k1"))), result);

        QCOMPARE(m_host->fake.count(row.method, row.path), 1);
        const QString logged = loggedLinePrefixMismatch(
            capture.lines, QStringLiteral("[BrandKitRepository]"), row.line);
        QVERIFY2(logged.isEmpty(), qPrintable(logged));
    }

private:
    std::unique_ptr<RepositoryTestHost> m_host;
    QTemporaryDir m_dir;
    QString m_file;
};

KELD_TEST(TestBrandKitRepository);
#include "tst_brand_kit_repository.moc"
