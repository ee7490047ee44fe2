#include "support/test_registry.h"
#include "support/test_metatypes.h"
#include "widgets/settle_wait.h"

#include "state/attachment_staging_controller.h"
#include "state/duplicate_upload_resolver.h"
#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/toast_titles.h"
#include "theme/ui/elegant/elegant_radio_row.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toast_log.h"
#include "widgets/chat/attachment_drop_overlay.h"
#include "widgets/chat/attachment_drop_region.h"
#include "widgets/chat/composer_text_edit.h"
#include "widgets/chat/duplicate_upload_card.h"
#include "widgets/chat/duplicate_upload_prompt.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

FakeService::Reply replyOf(int status, const QByteArray& body)
{
    return FakeService::Reply::bytes(body, status, "application/json");
}

ExistingDocumentMatch match(QString fetchUrl, std::optional<QString> status = {})
{
    return ExistingDocumentMatch({.id = QStringLiteral("doc1"),
                                  .fileName = QStringLiteral("Menu.pdf"),
                                  .fetchUrl = std::move(fetchUrl),
                                  .processingStatus = std::move(status)});
}

// An upload that answers at once: a duplicate for names starting with "dup", else success.
FileUploadService::Upload instantUpload(QString fetchUrl = QStringLiteral("https://f/doc1"))
{
    return [fetchUrl](Attachment a, FileUploadService::Progress) {
        return [](Attachment a, QString fetchUrl) -> QCoro::Task<Attachment> {
            if (a.fileName().startsWith(QStringLiteral("dup"))) {
                co_return a.copyWith({.duplicateOf = match(fetchUrl),
                                      .uploadProgress = 100,
                                      .uploadStatus = UploadStatus::Duplicate});
            }
            co_return a.copyWith({.uploadProgress = 100,
                                  .uploadStatus = UploadStatus::Success,
                                  .url = QStringLiteral("https://f/new")});
        }(std::move(a), fetchUrl);
    };
}

QString touch(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("data");
    return path;
}

QString folder(const QTemporaryDir& dir, const QString& name)
{
    QDir(dir.path()).mkdir(name);
    return dir.filePath(name);
}

} // namespace

class TestAttachmentDrop final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ToastLog::clear(); }

    void foldersAreSkippedWithAWarning_data();
    void foldersAreSkippedWithAWarning();
    void dragShowsTheOverlayOnlyWhileEnabled();
    void filesDraggedOverTheTextFieldReachTheRegion_data();
    void filesDraggedOverTheTextFieldReachTheRegion();
    void duplicateOpensTheCardOnlyWithAFetchUrl_data();
    void duplicateOpensTheCardOnlyWithAFetchUrl();
    void cardOffersReadAgainOnlyAfterAFailedRead_data();
    void cardOffersReadAgainOnlyAfterAFailedRead();
    void confirmCallsTheChosenEndpoint_data();
    void confirmCallsTheChosenEndpoint();
    void failedConfirmKeepsTheSheetOpen();
};

void TestAttachmentDrop::foldersAreSkippedWithAWarning_data()
{
    QTest::addColumn<int>("folders");
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("staged");
    const QString folderHint = QStringLiteral("Drop individual files instead.");
    QTest::newRow("three folders and two files")
        << 3 << 2 << "Skipped 3 folders" << folderHint << 2;
    QTest::newRow("a folder alone") << 1 << 0 << "Skipped a folder" << folderHint << 0;
    QTest::newRow("files only") << 0 << 2 << ""
                                << "" << 2;
    QTest::newRow("twelve files keep ten") << 0 << 12 << "Maximum 10 files allowed"
                                           << "Kept the first 10." << 10;
}

void TestAttachmentDrop::foldersAreSkippedWithAWarning()
{
    QFETCH(int, folders);
    QFETCH(int, files);
    QFETCH(QString, warning);
    QFETCH(QString, message);
    QFETCH(int, staged);
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < folders; ++i) {
        paths.append(folder(dir, QStringLiteral("folder%1").arg(i)));
    }
    for (int i = 0; i < files; ++i) {
        paths.append(touch(dir, QStringLiteral("file%1.txt").arg(i)));
    }
    AttachmentStagingController staging;
    auto* region = new AttachmentDropRegion(new QWidget, &staging, true, instantUpload());
    std::unique_ptr<OverlayHost> window(openOverlayWindow(region, {600, 400}));
    QVERIFY(window);
    TestAwait::awaitTask(region->handleDroppedPaths(paths));
    if (warning.isEmpty()) {
        QVERIFY(ToastLog::entries().isEmpty());
    } else {
        QCOMPARE(shownToastTitles(), QStringList{warning});
        QCOMPARE(ToastLog::entries().first().message, message);
        QCOMPARE(ToastLog::entries().first().variant, ToastVariant::warning);
    }
    QCOMPARE(staging.attachments().size(), staged);
    for (const Attachment& staged : staging.attachments()) {
        QCOMPARE(staged.uploadStatus(), UploadStatus::Success);
    }
}

void TestAttachmentDrop::dragShowsTheOverlayOnlyWhileEnabled()
{
    QTemporaryDir dir;
    AttachmentStagingController staging;
    auto* region = new AttachmentDropRegion(new QWidget, &staging, true, instantUpload());
    std::unique_ptr<OverlayHost> window(openOverlayWindow(region, {600, 400}));
    QVERIFY(window);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(touch(dir, QStringLiteral("a.txt")))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(region, &enter);
    QVERIFY(region->isDragging());
    QVERIFY(region->overlay()->isVisible());
    QVERIFY(region->overlay()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QDragLeaveEvent leave;
    QApplication::sendEvent(region, &leave);
    QVERIFY(!region->isDragging());
    QVERIFY(!region->overlay()->isVisible());

    QApplication::sendEvent(region, &enter);
    region->setEnabledForDrops(false);
    QVERIFY(!region->isDragging());
    QDragEnterEvent again(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(region, &again);
    QVERIFY(!region->isDragging());
}

void TestAttachmentDrop::filesDraggedOverTheTextFieldReachTheRegion_data()
{
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("regionTakesIt");
    QTest::newRow("a file attaches") << true << true;
    QTest::newRow("plain text goes into the field") << false << false;
}

// The composer's text field lies inside the region: a file dragged over it is the region's to
// attach (not text to insert); dragged text stays the field's.
void TestAttachmentDrop::filesDraggedOverTheTextFieldReachTheRegion()
{
    QFETCH(bool, file);
    QFETCH(bool, regionTakesIt);
    QTemporaryDir dir;
    AttachmentStagingController staging;
    TextController text;
    auto* field = new ComposerTextEdit(&text);
    auto* region = new AttachmentDropRegion(field, &staging, true, instantUpload());
    std::unique_ptr<OverlayHost> window(openOverlayWindow(region, {600, 400}));
    QVERIFY(window);
    QMimeData mime;
    if (file) {
        mime.setUrls({QUrl::fromLocalFile(touch(dir, QStringLiteral("a.txt")))});
    } else {
        mime.setText(QStringLiteral("hello"));
    }
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(field->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(region->isDragging(), regionTakesIt);
}

void TestAttachmentDrop::duplicateOpensTheCardOnlyWithAFetchUrl_data()
{
    QTest::addColumn<QString>("fetchUrl");
    QTest::addColumn<bool>("card");
    QTest::newRow("with a fetch url") << "https://f/doc1" << true;
    QTest::newRow("without one the attachment stays a duplicate") << "" << false;
}

void TestAttachmentDrop::duplicateOpensTheCardOnlyWithAFetchUrl()
{
    QFETCH(QString, fetchUrl);
    QFETCH(bool, card);
    QTemporaryDir dir;
    AttachmentStagingController staging;
    auto* region = new AttachmentDropRegion(new QWidget, &staging, true, instantUpload(fetchUrl));
    std::unique_ptr<OverlayHost> window(openOverlayWindow(region, {700, 600}));
    QVERIFY(window);
    TestAwait::awaitTask(region->handleDroppedPaths({touch(dir, QStringLiteral("dup.pdf"))}));
    if (card) {
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<DuplicateUploadCard*>(), 1000);
    } else {
        SettleWait::handlePending(window.get());
        QVERIFY(!window->findChild<DuplicateUploadCard*>());
    }
    QCOMPARE(staging.attachments().first().uploadStatus(), UploadStatus::Duplicate);
}

void TestAttachmentDrop::cardOffersReadAgainOnlyAfterAFailedRead_data()
{
    QTest::addColumn<std::optional<QString>>("status");
    QTest::addColumn<int>("choices");
    QTest::newRow("FAILED in any case") << std::optional<QString>("FAILED") << 3;
    QTest::newRow("ready") << std::optional<QString>("ready") << 2;
    QTest::newRow("no status") << std::optional<QString>() << 2;
}

void TestAttachmentDrop::cardOffersReadAgainOnlyAfterAFailedRead()
{
    QFETCH(std::optional<QString>, status);
    QFETCH(int, choices);
    DuplicateUploadCard card(match(QStringLiteral("https://f/doc1"), status), {},
                             [](DuplicateResolutionChoice) -> QCoro::Task<void> { co_return; });
    QCOMPARE(card.offeredChoices().size(), choices);
    QCOMPARE(card.choiceRow(DuplicateResolutionChoice::readAgain) != nullptr, choices == 3);
    QCOMPARE(card.choice(), DuplicateResolutionChoice::useExisting);
    Q_EMIT card.choiceRow(DuplicateResolutionChoice::addSeparately)->tapped();
    QCOMPARE(card.choice(), DuplicateResolutionChoice::addSeparately);
    QVERIFY(card.choiceRow(DuplicateResolutionChoice::addSeparately)->isSelected());
    QVERIFY(!card.choiceRow(DuplicateResolutionChoice::useExisting)->isSelected());
}

void TestAttachmentDrop::confirmCallsTheChosenEndpoint_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("path");
    QTest::newRow("add separately clones")
        << int(DuplicateResolutionChoice::addSeparately) << "/documents/doc1/clone";
    QTest::newRow("read again reprocesses")
        << int(DuplicateResolutionChoice::readAgain) << "/documents/doc1/reprocess";
}

void TestAttachmentDrop::confirmCallsTheChosenEndpoint()
{
    QFETCH(int, choice);
    QFETCH(QString, path);
    LoopbackServiceHost host;
    host.fake.on("POST", "/documents/doc1/clone",
                 replyOf(200, R"({"data":{"id":"doc9","url":"https://f/doc9"}})"));
    host.fake.on("POST", "/documents/doc1/reprocess", replyOf(200, R"({"ok":true})"));
    AttachmentStagingController staging;
    const Attachment staged =
        Attachment::fromLocalFile(QStringLiteral("menu.pdf"), QStringLiteral("local"),
                                  QStringLiteral("/tmp/menu.pdf"),
                                  QStringLiteral("application/pdf"), 4)
            .copyWith(
                {.duplicateOf = match(QStringLiteral("https://f/doc1"), QStringLiteral("failed")),
                 .uploadStatus = UploadStatus::Duplicate});
    staging.add(staged);
    auto* page = new QWidget;
    std::unique_ptr<OverlayHost> window(openOverlayWindow(page, {700, 600}));
    QVERIFY(window);
    bool closed = false;
    auto watch = [&closed](QCoro::Task<void> task) -> QCoro::Task<void> {
        co_await std::move(task);
        closed = true;
    };
    auto prompt = watch(showDuplicateUploadPrompt(page, staged, &staging));
    DuplicateUploadCard* card = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((card = window->findChild<DuplicateUploadCard*>()), 1000);
    card->choose(static_cast<DuplicateResolutionChoice>(choice));
    QVERIFY(card->confirmButton()->isEnabled());
    card->confirmButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(closed, 3000);
    QCOMPARE(host.fake.count("POST", path), 1);
    QCOMPARE(host.fake.requests().size(), 1);
    QCOMPARE(staging.attachments().first().uploadStatus(), UploadStatus::Success);
}

void TestAttachmentDrop::failedConfirmKeepsTheSheetOpen()
{
    LoopbackServiceHost host;
    host.fake.on("POST", "/documents/doc1/clone", replyOf(500, R"({"message":"down"})"));
    AttachmentStagingController staging;
    const Attachment staged =
        Attachment::fromLocalFile(QStringLiteral("menu.pdf"), QStringLiteral("local"),
                                  QStringLiteral("/tmp/menu.pdf"),
                                  QStringLiteral("application/pdf"), 4)
            .copyWith({.duplicateOf = match(QStringLiteral("https://f/doc1")),
                       .uploadStatus = UploadStatus::Duplicate});
    staging.add(staged);
    auto* page = new QWidget;
    std::unique_ptr<OverlayHost> window(openOverlayWindow(page, {700, 600}));
    QVERIFY(window);
    bool closed = false;
    auto watch = [&closed](QCoro::Task<void> task) -> QCoro::Task<void> {
        co_await std::move(task);
        closed = true;
    };
    auto prompt = watch(showDuplicateUploadPrompt(page, staged, &staging));
    DuplicateUploadCard* card = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((card = window->findChild<DuplicateUploadCard*>()), 1000);
    card->choose(DuplicateResolutionChoice::addSeparately);
    TestAwait::awaitTask(card->confirm());
    QCOMPARE(card->error(), std::optional<QString>(DuplicateUploadCard::kConfirmError));
    QVERIFY(!card->isBusy());
    QVERIFY(card->confirmButton()->isEnabled());
    QVERIFY(card->cancelButton()->isEnabled());
    QVERIFY(!closed);
    QCOMPARE(staging.attachments().first().uploadStatus(), UploadStatus::Duplicate);
    card->cancelButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(closed, 2000);
}

KELD_TEST(TestAttachmentDrop);
#include "tst_attachment_drop.moc"
