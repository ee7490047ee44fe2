#include "chat_rest_test_host.h"
#include "support/test_registry.h"

#include "services/rest/chat/file_upload_service.h"
#include "state/attachment_intake.h"
#include "state/attachment_staging_controller.h"
#include "state/duplicate_upload_resolver.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ChatRestTest;

namespace {

// A staged duplicate of the stored document "doc 1/a" (an id that must travel encoded).
Attachment stagedDuplicate(const QString& status = QStringLiteral("ready"))
{
    return Attachment::fromLocalFile(QStringLiteral("menu.pdf"), QStringLiteral("local-1"),
                                     QStringLiteral("/tmp/menu.pdf"),
                                     QStringLiteral("application/pdf"), 10)
        .copyWith({.duplicateOf = ExistingDocumentMatch(
                       {.id = QStringLiteral("doc 1/a"),
                        .fileName = QStringLiteral("Menu.pdf"),
                        .fetchUrl = QStringLiteral("https://files.example/doc1"),
                        .processingStatus = status}),
                   .uploadProgress = 100,
                   .uploadStatus = UploadStatus::Duplicate});
}

} // namespace

class TestDuplicateUploadResolver final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choicesResolveTheStagedRecord_data();
    void choicesResolveTheStagedRecord();
    void failedCallsLeaveTheRecord_data();
    void failedCallsLeaveTheRecord();
    void intakeKeepsTheLimits();
    void choicesPrint();
};

void TestDuplicateUploadResolver::choicesResolveTheStagedRecord_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("use existing makes no request")
        << int(DuplicateResolutionChoice::useExisting) << QString() << QByteArray() << "doc 1/a"
        << "https://files.example/doc1"
        << "Menu.pdf";
    QTest::newRow("add separately takes the copy")
        << int(DuplicateResolutionChoice::addSeparately) << "/documents/doc%201%2Fa/clone"
        << QByteArray(
               R"({"data":{"id":"doc2","url":"https://files.example/doc2","fileName":"Menu (2).pdf"}})")
        << "doc2"
        << "https://files.example/doc2"
        << "Menu (2).pdf";
    QTest::newRow("a copy without url and name keeps the stored ones")
        << int(DuplicateResolutionChoice::addSeparately) << "/documents/doc%201%2Fa/clone"
        << QByteArray(R"({"data":{"id":"doc3"}})") << "doc3"
        << "https://files.example/doc1"
        << "Menu.pdf";
    QTest::newRow("read again reprocesses the stored one")
        << int(DuplicateResolutionChoice::readAgain) << "/documents/doc%201%2Fa/reprocess"
        << QByteArray(R"({"status":"queued"})") << "doc 1/a"
        << "https://files.example/doc1"
        << "Menu.pdf";
}

void TestDuplicateUploadResolver::choicesResolveTheStagedRecord()
{
    QFETCH(int, choice);
    QFETCH(QString, path);
    QFETCH(QByteArray, reply);
    QFETCH(QString, id);
    QFETCH(QString, url);
    QFETCH(QString, fileName);
    ChatRestTestHost host;
    QVERIFY(host.isListening());
    if (!path.isEmpty()) {
        host.fake.on("POST", path, replyOf(200, reply));
    }
    AttachmentStagingController staging;
    const Attachment staged = stagedDuplicate();
    staging.add(staged);
    TestAwait::awaitTask(DuplicateUploadResolver::resolve(
        staged, static_cast<DuplicateResolutionChoice>(choice), &staging));
    QCOMPARE(host.fake.requests().size(), path.isEmpty() ? 0 : 1);
    if (!path.isEmpty()) {
        QCOMPARE(host.fake.requests().first().path, path);
    }
    const Attachment resolved = staging.attachments().first();
    QCOMPARE(resolved.id(), id);
    QCOMPARE(resolved.url(), std::optional<QString>(url));
    QCOMPARE(resolved.fileName(), fileName);
    QCOMPARE(resolved.uploadStatus(), UploadStatus::Success);
    QCOMPARE(resolved.uploadProgress(), 100);
    QVERIFY(!staging.hasActiveUploads());
}

void TestDuplicateUploadResolver::failedCallsLeaveTheRecord_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("clone 500") << int(DuplicateResolutionChoice::addSeparately)
                               << "/documents/doc%201%2Fa/clone" << 500
                               << QByteArray(R"({"message":"boom"})");
    QTest::newRow("clone reply without data")
        << int(DuplicateResolutionChoice::addSeparately) << "/documents/doc%201%2Fa/clone" << 200
        << QByteArray(R"({"ok":true})");
    QTest::newRow("clone reply not JSON")
        << int(DuplicateResolutionChoice::addSeparately) << "/documents/doc%201%2Fa/clone" << 200
        << QByteArray("{not json");
    QTest::newRow("reprocess 409")
        << int(DuplicateResolutionChoice::readAgain) << "/documents/doc%201%2Fa/reprocess" << 409
        << QByteArray(R"({"message":"busy"})");
}

void TestDuplicateUploadResolver::failedCallsLeaveTheRecord()
{
    QFETCH(int, choice);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    ChatRestTestHost host;
    host.fake.on("POST", path, FakeService::Reply::bytes(reply, status, "application/json"));
    AttachmentStagingController staging;
    const Attachment staged = stagedDuplicate();
    staging.add(staged);
    bool threw = false;
    try {
        TestAwait::awaitTask(DuplicateUploadResolver::resolve(
            staged, static_cast<DuplicateResolutionChoice>(choice), &staging));
    } catch (const std::exception&) {
        threw = true;
    }
    QVERIFY(threw);
    QCOMPARE(staging.attachments().first().uploadStatus(), UploadStatus::Duplicate);
    QCOMPARE(staging.attachments().first().id(), QStringLiteral("local-1"));
}

void TestDuplicateUploadResolver::intakeKeepsTheLimits()
{
    QTemporaryDir dir;
    QList<AttachmentIntake::File> files;
    for (int i = 0; i < 5; ++i) {
        const QString path = dir.filePath(QStringLiteral("f%1.txt").arg(i));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        files.append({path});
    }
    AttachmentStagingController staging;
    for (int i = 0; i < 7; ++i) {
        staging.add(Attachment::fromLocalFile(QStringLiteral("s"), QString::number(i),
                                              QStringLiteral("/s"), QStringLiteral("text/plain"),
                                              1));
    }
    QStringList warnings;
    int uploads = 0;
    const FileUploadService::Upload upload = [&uploads](Attachment a, FileUploadService::Progress) {
        ++uploads;
        return [](Attachment a) -> QCoro::Task<Attachment> {
            co_return a.copyWith({.uploadProgress = 100,
                                  .uploadStatus = UploadStatus::Success,
                                  .url = QStringLiteral("https://f/x")});
        }(std::move(a));
    };
    AttachmentIntake::Callbacks callbacks;
    callbacks.onWarning = [&warnings](const QString& title, const QString& message) {
        warnings.append(title + QStringLiteral(" | ") + message);
    };
    TestAwait::awaitTask(
        AttachmentIntake::addFiles(files, QStringLiteral("Test"), callbacks, &staging, upload));
    QCOMPARE(warnings, QStringList{"Maximum 10 files allowed | Kept the first 3."});
    QCOMPARE(uploads, 3);
    QCOMPARE(staging.attachments().size(), 10);
    QCOMPARE(staging.attachments().last().uploadStatus(), UploadStatus::Success);
    warnings.clear();
    TestAwait::awaitTask(AttachmentIntake::addFiles(files.first(1), QStringLiteral("Test"),
                                                    callbacks, &staging, upload));
    QCOMPARE(warnings, QStringList{"Maximum 10 files allowed | "});
    QCOMPARE(uploads, 3);
}

void TestDuplicateUploadResolver::choicesPrint()
{
    QCOMPARE(enumText(DuplicateResolutionChoice::readAgain),
             QStringLiteral("DuplicateResolutionChoice.readAgain"));
    QCOMPARE(choiceLabel(DuplicateResolutionChoice::addSeparately),
             QStringLiteral("Add it separately"));
}

KELD_TEST(TestDuplicateUploadResolver);
#include "tst_duplicate_upload_resolver.moc"
