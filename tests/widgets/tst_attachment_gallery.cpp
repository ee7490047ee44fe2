#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "state/attachment_staging_controller.h"
#include "support/await_task.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/screenshot.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_radio_row.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"
#include "widgets/chat/attachment_drop_overlay.h"
#include "widgets/chat/attachment_drop_region.h"
#include "widgets/chat/duplicate_upload_card.h"
#include "widgets/chat/duplicate_upload_prompt.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// Something that looks like a conversation behind the overlay and the sheet.
QWidget* conversationPage()
{
    auto* page = new Gallery::Backdrop;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(48, 32, 48, 32);
    column->setSpacing(14);
    const auto primary = [](const QWidget* w) { return AppTheme::txtPrimary(w); };
    const auto secondary = [](const QWidget* w) { return AppTheme::txtSecondary(w); };
    column->addWidget(new StyledTextLabel(QStringLiteral("Spring menu planning"),
                                          AppTheme::headlineSmall, primary));
    column->addWidget(new StyledTextLabel(
        QStringLiteral("Here is the draft of the spring menu with the supplier prices from last "
                       "week. Attach the latest price list and I will update the margins."),
        AppTheme::bodyMedium, secondary));
    column->addWidget(new StyledTextLabel(
        QStringLiteral("The lamb dish is above the target cost; the two salads are well below."),
        AppTheme::bodyMedium, secondary));
    column->addStretch(1);
    return page;
}

Attachment failedReadDuplicate()
{
    return Attachment::fromLocalFile(QStringLiteral("Spring menu 2026.pdf"), QStringLiteral("l1"),
                                     QStringLiteral("/tmp/Spring menu 2026.pdf"),
                                     QStringLiteral("application/pdf"), 48213)
        .copyWith({.duplicateOf = ExistingDocumentMatch(
                       {.id = QStringLiteral("doc1"),
                        .fileName = QStringLiteral("Spring menu 2026 — supplier prices.pdf"),
                        .fetchUrl = QStringLiteral("https://files.example/doc1"),
                        .processingStatus = QStringLiteral("FAILED")}),
                   .uploadProgress = 100,
                   .uploadStatus = UploadStatus::Duplicate});
}

} // namespace

class TestAttachmentGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dropOverlay_data() { Gallery::addLookRows(); }
    void dropOverlay();
    void duplicatePrompt_data() { Gallery::addLookRows(); }
    void duplicatePrompt();
};

void TestAttachmentGallery::dropOverlay()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    AttachmentStagingController staging;
    // Nothing is dropped here, so nothing is uploaded.
    auto* region = new AttachmentDropRegion(conversationPage(), &staging, true, {});
    std::unique_ptr<OverlayHost> window(openOverlayWindow(region, {960, 600}));
    QVERIFY(window);
    Gallery::applyLook(window.get(), dark, zoom);
    QTemporaryDir dir;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("prices.xlsx")))});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(region, &enter);
    QVERIFY(region->overlay()->isVisible());
    QVERIFY(SettleWait::finished(window.get()));
    const QString file =
        Screenshot::save(window.get(), QStringLiteral("drop_overlay_") + Gallery::tag(dark, zoom),
                         QSize(int(960 * zoom), int(600 * zoom)), Gallery::folder());
    QVERIFY(QFileInfo::exists(file));
}

void TestAttachmentGallery::duplicatePrompt()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    LoopbackServiceHost host; // no routes: "Add it separately" fails and shows its error
    AttachmentStagingController staging;
    staging.add(failedReadDuplicate());
    QWidget* page = conversationPage();
    std::unique_ptr<OverlayHost> window(openOverlayWindow(page, {960, 720}));
    QVERIFY(window);
    Gallery::applyLook(window.get(), dark, zoom);
    AsyncErrors::detach(showDuplicateUploadPrompt(page, failedReadDuplicate(), &staging));
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<DuplicateUploadCard*>(), 1000);
    auto* card = window->findChild<DuplicateUploadCard*>();
    QCOMPARE(card->offeredChoices().size(), 3);
    QVERIFY(SettleWait::finished(window.get()));
    const QSize size(int(960 * zoom), int(720 * zoom));
    QVERIFY(QFileInfo::exists(Screenshot::save(
        window.get(), QStringLiteral("duplicate_prompt_") + Gallery::tag(dark, zoom), size,
        Gallery::folder())));
    card->choose(DuplicateResolutionChoice::addSeparately);
    TestAwait::awaitTask(card->confirm());
    QVERIFY(card->error().has_value());
    QCOMPARE(staging.attachments().first().uploadStatus(), UploadStatus::Duplicate);
    QVERIFY(SettleWait::settled(window.get()));
    // The sheet grew for the error line instead of squeezing the choices.
    for (ElegantRadioRow* row : card->findChildren<ElegantRadioRow*>()) {
        QVERIFY(row->height() >= row->heightForWidth(row->width()));
    }
    QVERIFY(QFileInfo::exists(Screenshot::save(
        window.get(), QStringLiteral("duplicate_prompt_error_") + Gallery::tag(dark, zoom), size,
        Gallery::folder())));
}

KELD_TEST(TestAttachmentGallery);
#include "tst_attachment_gallery.moc"
