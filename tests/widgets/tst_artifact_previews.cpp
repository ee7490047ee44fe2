#include "services/tst_dio_client_support.h"
#include "support/fixtures.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"
#include "widgets/settle_wait.h"

#include "services/artifacts/artifact_io.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "state/artifact_panel/xlsx_buffer.h"
#include "theme/ui/artifact_panel/panel_chrome.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/preview_web_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/toast_log.h"
#include "theme/ui/web_module.h"
#include "widgets/artifact_panel/formats/deck_artifact_view.h"
#include "widgets/artifact_panel/formats/deck_version_history.h"
#include "widgets/artifact_panel/formats/download_only_view.h"
#include "widgets/artifact_panel/formats/image_artifact_view.h"
#include "widgets/artifact_panel/formats/magazine_artifact_view.h"
#include "widgets/artifact_panel/formats/pdf_artifact_view.h"
#include "widgets/artifact_panel/formats/signed_download.h"
#include "widgets/artifact_panel/formats/signed_web_preview.h"
#include "widgets/artifact_panel/formats/xlsx_viewer.h"
#include "widgets/pdf_module.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using Reply = FakeService::Reply;
using namespace Qt::Literals::StringLiterals;

namespace artifactpreviewstest {

using Json = nlohmann::ordered_json;

// A small PDF of `pages` pages, made here.
QByteArray makePdf(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            writer.newPage();
        }
        painter.setFont(QFont(QStringLiteral("Inter"), 24));
        painter.drawText(QRect(200, 200, 6400, 800), Qt::AlignLeft,
                         QStringLiteral("Quarterly plan — page %1").arg(page + 1));
        painter.fillRect(QRect(200, 1200, 3000, 60), QColor(217, 117, 72));
    }
    painter.end();
    return bytes;
}

QByteArray pngBytes()
{
    QImage image(64, 40, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The version rows of a document whose link the controller refreshes to `fresh`.
Reply versionsWith(const QString& id, const QString& fresh)
{
    return Reply::json({{"data",
                         {{{"artifactId", id.toStdString()},
                           {"kind", "pdf"},
                           {"fileName", "v.pdf"},
                           {"downloadUrl", fresh.toStdString()}}}}});
}

// The save dialog: records what it was offered and answers `path` (none: cancelled).
struct SaveDialogProbe {
    QStringList offered;
    std::optional<QString> path;

    void install()
    {
        ArtifactIO::setSaveFileDialog(
            [this](ArtifactIO::SaveFileRequest request) -> QCoro::Task<std::optional<QString>> {
                offered << request.suggestedName + u"|"_s + request.extension;
                co_return path;
            });
    }
};

QStringList toastActionsOf(const QString& title)
{
    for (const ToastRecord& record : ToastLog::entries()) {
        if (record.title == title) {
            return record.actionLabels;
        }
    }
    return {};
}

bool webEngineAvailable()
{
    return WebModule::views() != nullptr;
}

// Whether the shown web view under `root` (if any) paints more than one colour: the engine draws
// the page on its own compositor some time after the page has answered, with nothing a widget
// could wait on.
bool webPagePainted(QWidget* root)
{
    auto* view = root->findChild<PreviewWebView*>();
    if (!view || !view->isVisible()) {
        return true;
    }
    const QImage image = view->grab().toImage();
    if (image.isNull()) {
        return false;
    }
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (image.pixel(x, y) != first) {
                return true;
            }
        }
    }
    return false;
}

} // namespace artifactpreviewstest

// The previews of stored documents in the artifact panel: downloads from signed links, the PDF,
// deck and magazine previews with their expired-link refresh, the version history, images and
// workbooks, and their pictures.
class TestArtifactPreviews final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        ToastLog::clear();
        m.setUp();
        QVERIFY(m.ok());
        m.storeTokens(u"preview-access"_s, u"preview-refresh"_s, 48LL * 3600 * 1000);
        QVERIFY(m_storage.listen());
        m_dir = std::make_unique<QTemporaryDir>();
        m_probe = {};
        m_probe.install();
    }

    void cleanup()
    {
        ArtifactIO::setSaveFileDialog({});
        m_storage.close();
        m_storage.clearRoutes();
        m_storage.clearRequests();
        m.tearDown();
    }

    void downloadsRefreshAnExpiredLinkOnce_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("pptx");
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<int>("freshStatus");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("refreshed link saves, colon made safe")
            << "Slides: draft" << true << 403 << 200 << QStringList{"Saved"}
            << QStringList{"Slides_ draft.pptx|pptx"} << 1;
        QTest::newRow("the title loses everything from its last point")
            << "v1.2 notes" << false << 410 << 200 << QStringList{"Saved"}
            << QStringList{"v1.docx|docx"} << 1;
        QTest::newRow("a second expiry offers Retry")
            << "Slides: draft" << true << 403 << 403 << QStringList{"This link timed out"}
            << QStringList{} << 1;
        QTest::newRow("a 404 fails without a refresh")
            << "Slides: draft" << true << 404 << 200 << QStringList{"Couldn't download the file"}
            << QStringList{} << 0;
    }

    void downloadsRefreshAnExpiredLinkOnce()
    {
        QFETCH(QString, title);
        QFETCH(bool, pptx);
        QFETCH(int, firstStatus);
        QFETCH(int, freshStatus);
        QFETCH(QStringList, toasts);
        QFETCH(QStringList, offered);
        QFETCH(int, refreshes);
        m_probe.path = m_dir->filePath(u"out.bin"_s);
        m_storage.on("GET", u"/f/old"_s, Reply::bytes("expired", firstStatus));
        m_storage.on("GET", u"/f/new"_s, Reply::bytes("PK-bytes", freshStatus));
        m.fake().on("GET", u"/documents/d1/versions"_s,
                    artifactpreviewstest::versionsWith(
                        u"d1"_s, m_storage.url(u"/f/new?sig=SECRET"_s).toString()));
        ArtifactPanelController controller;
        auto* page = new QWidget;
        const QString url = m_storage.url(u"/f/old?sig=OLD"_s).toString();
        QWidget* view = pptx ? static_cast<QWidget*>(
                                   new PptxArtifactView(&controller, url, title, u"d1"_s, page))
                             : new DocxArtifactView(&controller, url, title, u"d1"_s, page);
        view->resize(480, 400);
        const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 600)));
        QVERIFY(host);
        auto* card = view->findChild<DownloadOnlyArtifactView*>();
        QVERIFY(card);
        card->download()->start();
        QVERIFY(card->download()->isBusy());
        // A second press while the first runs starts nothing.
        card->download()->start();
        QTRY_VERIFY(!card->download()->isBusy());
        QCOMPARE(shownToastTitles(), toasts);
        QCOMPARE(m_probe.offered, offered);
        QCOMPARE(m.fake().count("GET", u"/documents/d1/versions"_s), refreshes);
        if (toasts.first() == u"This link timed out"_s) {
            QCOMPARE(artifactpreviewstest::toastActionsOf(toasts.first()), QStringList{u"Retry"_s});
        }
        for (const auto& request : m_storage.requests()) {
            QVERIFY(!request.hasHeader("Authorization"));
        }
        QCOMPARE(m_storage.count("GET", u"/f/old"_s), 1);
    }

    void aCancelledSaveShowsNothing()
    {
        m_storage.on("GET", u"/f/doc"_s, Reply::bytes("bytes"));
        ArtifactPanelController controller;
        auto* page = new QWidget;
        auto* view = new DocxArtifactView(&controller, m_storage.url(u"/f/doc"_s).toString(),
                                          u"Plan"_s, std::nullopt, page);
        view->resize(480, 400);
        const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 600)));
        view->card()->download()->start();
        QTRY_VERIFY(!view->card()->download()->isBusy());
        QCOMPARE(m_probe.offered, QStringList{u"Plan.docx|docx"_s});
        QCOMPARE(shownToastTitles(), QStringList());
        QCOMPARE(view->card()->button()->text(), u"Download"_s);
    }

    void pdfPreviewRefreshesOnceAndFails_data()
    {
        QTest::addColumn<bool>("withId");
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<int>("freshStatus");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("403 refreshes into a fresh canvas") << true << 403 << 200 << "" << 1;
        QTest::newRow("a second 403 times out")
            << true << 403 << 403 << "This preview timed out. Refresh to reload it." << 1;
        QTest::newRow("404 fails")
            << true << 404 << 200 << "Couldn't load this PDF. Try again." << 0;
        QTest::newRow("no document id times out at once")
            << false << 403 << 200 << "This preview timed out. Refresh to reload it." << 0;
        QTest::newRow("bytes that are no PDF fail")
            << true << 200 << 200 << "Couldn't load this PDF. Try again." << 0;
    }

    void pdfPreviewRefreshesOnceAndFails()
    {
        QFETCH(bool, withId);
        QFETCH(int, firstStatus);
        QFETCH(int, freshStatus);
        QFETCH(QString, message);
        QFETCH(int, refreshes);
        m_storage.on("GET", u"/p/old.pdf"_s,
                     Reply::bytes(firstStatus == 200 ? QByteArray("not a pdf") : QByteArray("no"),
                                  firstStatus));
        m_storage.on(
            "GET", u"/p/new.pdf"_s,
            Reply::bytes(artifactpreviewstest::makePdf(2), freshStatus, "application/pdf"));
        m.fake().on("GET", u"/documents/d1/versions"_s,
                    artifactpreviewstest::versionsWith(
                        u"d1"_s, m_storage.url(u"/p/new.pdf?sig=S"_s).toString()));
        ArtifactPanelController controller;
        auto pdf = std::make_shared<PdfArtifact>(m_storage.url(u"/p/old.pdf?sig=O"_s).toString());
        PdfArtifactView view(&controller, pdf, u"Plan.pdf"_s,
                             withId ? std::optional(u"d1"_s) : std::nullopt);
        view.resize(480, 600);
        view.show();
        QTRY_VERIFY_WITH_TIMEOUT(!view.preview().isLoading(), 10000);
        QCOMPARE(view.messageText(), message);
        QCOMPARE(m.fake().count("GET", u"/documents/d1/versions"_s), refreshes);
        if (message.isEmpty()) {
            QVERIFY(view.canvas());
            QCOMPARE(view.canvas()->pageCount(), 2);
            QCOMPARE(view.preview().generation(), 1);
            // "Copy link" copies the refreshed link.
            QVERIFY(view.preview().currentUrl().contains(u"/p/new.pdf"_s));
        } else {
            QVERIFY(!view.canvas());
        }
        if (withId && firstStatus == 403 && freshStatus == 403) {
            // "Try again" re-arms the one refresh.
            view.retry();
            QTRY_VERIFY_WITH_TIMEOUT(view.preview().isTimedOut(), 10000);
            QCOMPARE(m.fake().count("GET", u"/documents/d1/versions"_s), 2);
        }
        for (const auto& request : m_storage.requests()) {
            QVERIFY(!request.hasHeader("Authorization"));
        }
    }

    void deckAddressesAndCounters_data()
    {
        QTest::addColumn<QString>("counter");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("forward");
        QTest::newRow("middle slide") << "3/12" << true << true;
        QTest::newRow("first slide hides back") << "1/12" << false << true;
        QTest::newRow("last slide hides forward") << "12/12" << true << false;
        QTest::newRow("not exactly digits/digits is ignored") << "3 / 12" << true << true;
        QTest::newRow("no counter keeps both") << "" << true << true;
    }

    void deckAddressesAndCounters()
    {
        QFETCH(QString, counter);
        QFETCH(bool, back);
        QFETCH(bool, forward);
        QCOMPARE(DeckArtifactView::presentUrl(u"https://s/d.sorel.html?sig=1"_s),
                 u"https://s/d.sorel.html?sig=1#present"_s);
        QCOMPARE(DeckArtifactView::presentUrl(u"https://s/d.sorel.html#slide-2"_s),
                 u"https://s/d.sorel.html#slide-2"_s);
        ArtifactPanelController controller;
        auto deck = std::make_shared<DeckArtifact>(
            u"d1"_s, u"Deck"_s, m_storage.url(u"/d/none"_s).toString(), std::nullopt);
        DeckArtifactView view(&controller, deck);
        view.applyCounterResult(counter.isEmpty() ? std::nullopt : std::optional(counter));
        QCOMPARE(view.backZone()->isZoneEnabled(), back);
        QCOMPARE(view.forwardZone()->isZoneEnabled(), forward);
    }

    void deckPreviewRefreshesOnceIntoANewWebView()
    {
        if (!artifactpreviewstest::webEngineAvailable()) {
            QSKIP("The web module is not available here.");
        }
        m_storage.on("GET", u"/d/old.sorel.html"_s,
                     Reply::bytes("<h1>gone</h1>", 403, "text/html"));
        m_storage.on("GET", u"/d/new.sorel.html"_s,
                     Reply::bytes("<h1>gone</h1>", 403, "text/html"));
        m.fake().on("GET", u"/documents/d1/versions"_s,
                    artifactpreviewstest::versionsWith(
                        u"d1"_s, m_storage.url(u"/d/new.sorel.html?sig=S"_s).toString()));
        ArtifactPanelController controller;
        auto deck = std::make_shared<DeckArtifact>(
            u"d1"_s, u"Deck"_s, m_storage.url(u"/d/old.sorel.html?sig=O"_s).toString(),
            std::nullopt);
        DeckArtifactView view(&controller, deck);
        view.resize(640, 400);
        view.show();
        SignedWebPreview* preview = view.preview();
        QTRY_VERIFY_WITH_TIMEOUT(preview->state().isTimedOut(), 20000);
        QCOMPARE(preview->messageText(), u"This preview timed out. Refresh to reload it."_s);
        QCOMPARE(preview->viewsMade(), 2);
        QCOMPARE(m.fake().count("GET", u"/documents/d1/versions"_s), 1);
        QCOMPARE(m_storage.count("GET", u"/d/old.sorel.html"_s), 1);
        QVERIFY(!preview->webView());
        QVERIFY(!view.zonesShown());
        preview->retry();
        QTRY_VERIFY_WITH_TIMEOUT(preview->state().isTimedOut() && preview->viewsMade() == 4, 20000);
        QCOMPARE(m.fake().count("GET", u"/documents/d1/versions"_s), 2);
    }

    void deckPreviewShowsAPageAndReadsItsCounter()
    {
        if (!artifactpreviewstest::webEngineAvailable()) {
            QSKIP("The web module is not available here.");
        }
        // A picture of the page answers 403: only the page itself counts.
        m_storage.on("GET", u"/d/ok.sorel.html"_s,
                     Reply::bytes("<html><body><div id='sorel-splash'>splash</div>"
                                  "<img src='/d/pic.png'><div class='slide-number-a'>1 / 12</div>"
                                  "</body></html>",
                                  200, "text/html"));
        m_storage.on("GET", u"/d/pic.png"_s, Reply::bytes("no", 403));
        m_storage.on("GET", u"/d/missing.sorel.html"_s,
                     Reply::bytes("<h1>no</h1>", 404, "text/html"));
        ArtifactPanelController controller;
        auto deck = std::make_shared<DeckArtifact>(
            u"d1"_s, u"Deck"_s, m_storage.url(u"/d/ok.sorel.html"_s).toString(), std::nullopt);
        DeckArtifactView view(&controller, deck);
        view.resize(640, 400);
        view.show();
        QTRY_VERIFY_WITH_TIMEOUT(view.slideCount().has_value(), 20000);
        QCOMPARE(view.slideIndex(), std::optional(1));
        QCOMPARE(view.slideCount(), std::optional(12));
        QVERIFY(view.zonesShown());
        QVERIFY(!view.backZone()->isZoneEnabled());
        QVERIFY(view.forwardZone()->isZoneEnabled());
        QVERIFY(view.preview()->state().showsPage());
        QCOMPARE(m.fake().count("GET", u"/documents/d1/versions"_s), 0);

        auto missing = std::make_shared<MagazineArtifact>(
            u"m1"_s, u"Issue"_s, m_storage.url(u"/d/missing.sorel.html"_s).toString(),
            std::nullopt);
        MagazineArtifactView issue(&controller, missing);
        issue.resize(640, 400);
        issue.show();
        QTRY_VERIFY_WITH_TIMEOUT(issue.preview()->state().hasFailed(), 20000);
        QCOMPARE(issue.preview()->messageText(), u"Couldn't load this issue. Try again."_s);
        QCOMPARE(m.fake().count("GET", u"/documents/m1/versions"_s), 0);
    }

    void deckExportNotReadyClearsTheFlag()
    {
        m.fake().on("POST", u"/documents/deck/d1/export"_s,
                    Reply::json({{"message", "Slides as images are coming soon."}}, 501));
        ArtifactPanelController controller;
        auto deck =
            std::make_shared<DeckArtifact>(u"d1"_s, u"Deck"_s, u"https://s/d.html"_s, std::nullopt);
        auto* page = new QWidget;
        auto* actions = new DeckHeaderActions(&controller, deck, u"Deck"_s, page);
        const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 600)));
        actions->exportAs(u"png"_s, 2);
        QVERIFY(actions->isExporting());
        actions->exportAs(u"pdf"_s);
        QTRY_VERIFY(!actions->isExporting());
        QCOMPARE(shownToastTitles(), QStringList{u"That export isn't ready yet"_s});
        QCOMPARE(ToastLog::entries().first().message, u"Slides as images are coming soon."_s);
        const auto posts = m.fake().requestsTo("POST", u"/documents/deck/d1/export"_s);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().query.query(), u"format=png&scale=2"_s);
    }

    // In a narrow header the deck's actions keep to their room: icons alone, side by side, each
    // with its label as the tooltip; with room again they show their labels.
    void deckActionsFitANarrowHeader()
    {
        ArtifactPanelController controller;
        auto deck =
            std::make_shared<DeckArtifact>(u"d1"_s, u"Deck"_s, u"https://s/d.html"_s, std::nullopt);
        QWidget header;
        auto* actions = new DeckHeaderActions(&controller, deck, u"Deck"_s, &header);
        header.show();
        const int full = actions->sizeHint().width();
        QVERIFY(actions->minimumSizeHint().width() < full);
        const auto buttons =
            actions->findChildren<PanelTextActionButton*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(buttons.size(), 3);
        const auto overlapping = [&buttons] {
            for (int i = 1; i < buttons.size(); ++i) {
                if (buttons.at(i - 1)->geometry().right() >= buttons.at(i)->geometry().left()) {
                    return true;
                }
            }
            return false;
        };

        actions->resize(actions->minimumSizeHint().width(), 32);
        QCoreApplication::processEvents();
        for (const PanelTextActionButton* button : buttons) {
            QVERIFY(button->isCompact());
            QCOMPARE(button->toolTip(), button->label());
        }
        QVERIFY(!overlapping());
        QVERIFY(buttons.last()->geometry().right() < actions->width());

        actions->resize(full, 32);
        QCoreApplication::processEvents();
        for (const PanelTextActionButton* button : buttons) {
            QVERIFY(!button->isCompact());
        }
        QVERIFY(!overlapping());
    }

    void versionHistoryListsNewestFirstAndReverts()
    {
        m.fake().on(
            "GET", u"/documents/d1/versions"_s,
            Reply::json({{"data",
                          {{{"artifactId", "v1"},
                            {"fileName", "Deck v1.sorel.html"},
                            {"downloadUrl", m_storage.url(u"/d/v1"_s).toString().toStdString()},
                            {"boundAt", "2024-01-01T10:00:00Z"}},
                           {{"artifactId", "d1"},
                            {"fileName", "Deck.sorel.html"},
                            {"downloadUrl", m_storage.url(u"/d/v2"_s).toString().toStdString()},
                            {"boundAt", "2024-02-01T10:00:00Z"}}}}}));
        m.fake().on(
            "POST", u"/documents/deck/d1/revert/v1"_s,
            Reply::json({{"data",
                          {{"fileId", "d3"},
                           {"downloadUrl", m_storage.url(u"/d/v3"_s).toString().toStdString()},
                           {"fingerprint", "fp3"},
                           {"fileName", "Deck v3.sorel.html"}}}}));
        ArtifactPanelController controller;
        auto deck = std::make_shared<DeckArtifact>(u"d1"_s, u"Deck"_s,
                                                   m_storage.url(u"/d/v2"_s).toString(), u"fp2"_s);
        auto* page = new QWidget;
        auto* body = new DeckVersionHistoryBody(&controller, deck, page, u"Deck"_s, page);
        body->resize(460, 400);
        const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 600)));
        QTRY_COMPARE(body->loadState(), DeckVersionHistoryBody::LoadState::loaded);
        QCOMPARE(body->versions().size(), 2);
        QCOMPARE(body->versions().first().artifactId, u"d1"_s);
        const auto chips = body->findChildren<ElegantToneChip*>();
        QCOMPARE(chips.size(), 1);
        body->revertToVersion(body->versions().at(1));
        QCOMPARE(body->revertingId(), std::optional(u"v1"_s));
        // One revert at a time.
        body->revertToVersion(body->versions().at(1));
        QTRY_VERIFY(controller.openRecord().has_value());
        QCOMPARE(m.fake().count("POST", u"/documents/deck/d1/revert/v1"_s), 1);
        const OpenArtifact& open = *controller.openRecord();
        QCOMPARE(open.backendArtifactId, std::optional(u"d3"_s));
        QCOMPARE(open.title, u"Deck v3.sorel.html"_s);
        auto opened = std::dynamic_pointer_cast<DeckArtifact>(open.artifact);
        QVERIFY(opened);
        QCOMPARE(opened->contentFingerprint(), std::optional(u"fp3"_s));
        QTRY_COMPARE(shownToastTitles(), QStringList{u"Reverted"_s});
    }

    void previousVersionsNumberNewestFirst()
    {
        m.fake().on(
            "GET", u"/documents/b/versions"_s,
            Reply::json(
                {{"data",
                  {{{"artifactId", "a"}, {"kind", "pdf"}, {"downloadUrl", "https://s/a"}},
                   {{"artifactId", "b"}, {"kind", "pdf"}, {"downloadUrl", "https://s/b"}},
                   {{"artifactId", "c"}, {"kind", "pdf"}, {"downloadUrl", "https://s/c"}}}}}));
        m.fake().on("GET", u"/documents/lonely/versions"_s,
                    Reply::json({{"data", {{{"artifactId", "lonely"}, {"kind", "pdf"}}}}}));
        ArtifactPanelController controller;
        PreviousVersionsButton button(&controller, u"b"_s, std::nullopt);
        QTRY_COMPARE(button.versions().size(), 3);
        QCOMPARE(button.menuLabels(),
                 (QStringList{u"Version 3"_s, u"Version 2 (current)"_s, u"Version 1"_s}));
        QVERIFY(!button.isHidden());
        button.setDocumentId(u"lonely"_s);
        QVERIFY(button.isHidden());
        QTRY_COMPARE(button.versions().size(), 1);
        QVERIFY(button.isHidden());
    }

    void imagesLoadAndNameTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QString>("extension");
        QTest::newRow("png") << QByteArray("PNG") << "png";
        QTest::newRow("jpeg is saved as jpg") << QByteArray("JPEG") << "jpg";
        QTest::newRow("unknown bytes fall back to png") << QByteArray() << "png";
    }

    void imagesLoadAndNameTheirBytes()
    {
        QFETCH(QByteArray, format);
        QFETCH(QString, extension);
        QByteArray bytes("not an image");
        if (!format.isEmpty()) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::red);
            bytes.clear();
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, format.constData());
        }
        QCOMPARE(ImageHeaderActions::extensionOfBytes(bytes), extension);
        m_probe.path = m_dir->filePath(u"pic"_s);
        m_storage.on("GET", u"/i/holiday.jpg"_s, Reply::bytes(bytes, 200, "image/jpeg"));
        auto image = std::make_shared<ImageArtifact>(m_storage.url(u"/i/holiday.jpg"_s).toString());
        auto* page = new QWidget;
        auto* actions =
            new ImageHeaderActions(image, std::nullopt, u"holiday.jpg"_s, std::nullopt, page);
        const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 600)));
        QVERIFY(!actions->editButton()->isActionable());
        actions->download();
        QVERIFY(actions->isBusy());
        QTRY_VERIFY(!actions->isBusy());
        QCOMPARE(m_probe.offered, QStringList{u"holiday."_s + extension + u"|"_s + extension});
        QCOMPARE(shownToastTitles(), QStringList{u"Saved"_s});
    }

    void anImageThatFailsShowsItsMessage()
    {
        m_storage.on("GET", u"/i/ok.png"_s,
                     Reply::bytes(artifactpreviewstest::pngBytes(), 200, "image/png"));
        m_storage.on("GET", u"/i/gone.png"_s, Reply::bytes("no", 404));
        ImageArtifactView shown(
            std::make_shared<ImageArtifact>(m_storage.url(u"/i/ok.png"_s).toString()));
        ImageArtifactView failed(
            std::make_shared<ImageArtifact>(m_storage.url(u"/i/gone.png"_s).toString()));
        QCOMPARE(shown.state(), ImageArtifactView::State::loading);
        QTRY_COMPARE(shown.state(), ImageArtifactView::State::shown);
        QTRY_COMPARE(failed.state(), ImageArtifactView::State::failed);
        shown.canvas()->setScale(10);
        QCOMPARE(shown.canvas()->scale(), 6.0);
        shown.canvas()->setScale(0.1);
        QCOMPARE(shown.canvas()->scale(), 0.5);
        for (const auto& request : m_storage.requests()) {
            QVERIFY(!request.hasHeader("Authorization"));
        }
    }

    // While the picture arrives the ring shows the share loaded when the server gives the size,
    // and turns without end when it does not (a chunked reply).
    void theRingShowsTheShareLoaded_data()
    {
        QTest::addColumn<bool>("sized");
        QTest::newRow("size given: the ring shows the fraction") << true;
        QTest::newRow("no size: the ring turns") << false;
    }
    void theRingShowsTheShareLoaded()
    {
        QFETCH(bool, sized);
        const QByteArray png = artifactpreviewstest::pngBytes();
        const qsizetype half = png.size() / 2;
        // Trickled: the client reports progress at most every 100 ms, so the first half comes in
        // several pieces, then the reply stops short.
        Reply reply = sized ? Reply::bytes(png, 200, "image/png")
                            : Reply::stream({{png.left(half)}, {png.mid(half)}}, 200, "image/png");
        m_storage.on(
            "GET", u"/i/slow.png"_s,
            reply.withTrickle(int(png.size()) * 2).withCutAfter(half, FakeService::Cut::hang));
        ImageArtifactView view(
            std::make_shared<ImageArtifact>(m_storage.url(u"/i/slow.png"_s).toString()));
        view.resize(400, 400);
        view.show();
        auto* ring = view.findChild<CircularLoader*>(u"ImageProgressRing"_s);
        QVERIFY(ring);
        QCOMPARE(ring->fraction(), std::optional<double>());
        QVERIFY(ring->isAnimating());
        if (sized) {
            QTRY_VERIFY(view.fraction().has_value());
            QTRY_COMPARE(ring->fraction(), view.fraction());
            QVERIFY(*ring->fraction() > 0 && *ring->fraction() < 1);
            QVERIFY(!ring->isAnimating());
        } else {
            QTRY_COMPARE(m_storage.count("GET", u"/i/slow.png"_s), 1);
            QTRY_COMPARE(m_storage.repliesUnderWay(), 0);
            QCOMPARE(ring->fraction(), std::optional<double>());
            QVERIFY(ring->isAnimating());
        }
        QCOMPARE(view.state(), ImageArtifactView::State::loading);
    }

    void workbooksShowOneSheetAtATime()
    {
        auto buffer = std::make_shared<XlsxBuffer>(
            QByteArray("x"), QList<XlsxSheet>{{u"Q1"_s,
                                               {{u"Name"_s, u"City"_s, QString()},
                                                {u"Ana"_s, u"Oslo"_s, u"1"_s, u"cut"_s},
                                                {u"Bo"_s}}},
                                              {u"Only titles"_s, {{u"a"_s, u"b"_s}}}});
        XlsxViewer viewer(buffer);
        QCOMPARE(buffer->activeSheetName(), std::optional(u"Q1"_s));
        QCOMPARE(viewer.tabNames(), (QStringList{u"Q1"_s, u"Only titles"_s}));
        QStandardItemModel* model = viewer.model();
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), u"Column 3"_s);
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->item(0, 2)->text(), u"1"_s);
        QCOMPARE(model->item(1, 1)->text(), QString());
        viewer.selectSheet(u"Only titles"_s);
        QCOMPARE(buffer->activeSheetName(), std::optional(u"Only titles"_s));
        QCOMPARE(viewer.model()->rowCount(), 0);
        QCOMPARE(viewer.model()->columnCount(), 2);

        auto empty = std::make_shared<XlsxBuffer>(QByteArray("x"), QList<XlsxSheet>{});
        XlsxViewer none(empty);
        QCOMPARE(empty->activeSheetName(), std::optional(QString()));
        QVERIFY(none.tabNames().isEmpty());
        QVERIFY(none.findChild<QWidget*>(u"XlsxViewerEmpty"_s));
    }

    void gallery_data() { Gallery::addLookRows(); }

    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        const QString tag = Gallery::tag(dark, zoom);
        m_storage.on("GET", u"/p/plan.pdf"_s,
                     Reply::bytes(artifactpreviewstest::makePdf(3), 200, "application/pdf"));
        m_storage.on("GET", u"/i/pic.png"_s,
                     Reply::bytes(artifactpreviewstest::pngBytes(), 200, "image/png"));
        // The local service's deck: four slides with their counter.
        QFile deckPage(Fixtures::path(u"local-service/quarterly_review_deck.html"_s));
        QVERIFY(deckPage.open(QIODevice::ReadOnly));
        m_storage.on("GET", u"/d/deck.sorel.html"_s,
                     Reply::bytes(deckPage.readAll(), 200, "text/html; charset=utf-8"));
        m_storage.on("GET", u"/d/gone"_s, Reply::bytes("no", 403));
        m.fake().on("GET", u"/documents/d1/versions"_s,
                    Reply::json({{"data",
                                  {{{"artifactId", "v1"},
                                    {"fileName", "Deck v1.sorel.html"},
                                    {"downloadUrl", "https://s/v1"},
                                    {"boundAt", "2023-11-20T10:00:00Z"}},
                                   {{"artifactId", "d1"},
                                    {"fileName", "Deck.sorel.html"},
                                    {"downloadUrl", "https://s/v2"},
                                    {"boundAt", "2023-12-30T09:00:00Z"}}}}}));
        ArtifactPanelController controller;
        const QSize size(520, 520);
        const auto shoot = [&](const QString& name, QWidget* view,
                               const std::function<bool()>& ready) {
            auto* root = new Gallery::Backdrop;
            view->setParent(root);
            Gallery::applyLook(root, dark, zoom);
            view->setGeometry(QRect(QPoint(0, 0), size));
            root->resize(size);
            root->show();
            QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
            QVERIFY(SettleWait::finished(root));
            // Only the picture needs the page drawn: a view that never paints here is no fault.
            static_cast<void>(QTest::qWaitFor(
                [root] { return artifactpreviewstest::webPagePainted(root); }, 5000));
            QVERIFY(
                !Gallery::save(root, u"artifact_preview_"_s + name + u"_"_s + tag, size).isEmpty());
            delete root;
        };
        auto* pdf = new PdfArtifactView(
            &controller, std::make_shared<PdfArtifact>(m_storage.url(u"/p/plan.pdf"_s).toString()),
            u"Plan.pdf"_s, u"p1"_s);
        shoot(u"pdf"_s, pdf, [pdf] { return !pdf->preview().isLoading(); });
        auto* image = new ImageArtifactView(
            std::make_shared<ImageArtifact>(m_storage.url(u"/i/pic.png"_s).toString()));
        shoot(u"image"_s, image,
              [image] { return image->state() != ImageArtifactView::State::loading; });
        if (artifactpreviewstest::webEngineAvailable()) {
            auto* deck = new DeckArtifactView(
                &controller, std::make_shared<DeckArtifact>(
                                 u"d1"_s, u"Deck"_s,
                                 m_storage.url(u"/d/deck.sorel.html"_s).toString(), std::nullopt));
            shoot(u"deck"_s, deck, [deck] { return deck->slideCount().has_value(); });
        }
        auto* expired = new DeckArtifactView(
            &controller,
            std::make_shared<DeckArtifact>(u"d9"_s, u"Deck"_s,
                                           m_storage.url(u"/d/gone"_s).toString(), std::nullopt));
        shoot(u"deck_timed_out"_s, expired,
              [expired] { return !expired->preview()->state().showsPage(); });
        auto* pptx = new PptxArtifactView(&controller, u"https://s/x.pptx"_s, u"Board review: Q3"_s,
                                          u"x1"_s);
        shoot(u"pptx"_s, pptx, [] { return true; });
        auto* versions = new DeckVersionHistoryBody(
            &controller,
            std::make_shared<DeckArtifact>(u"d1"_s, u"Deck"_s, u"https://s/v2"_s, std::nullopt),
            nullptr, u"Deck"_s);
        auto* card = new ElegantDialogSurface(versions, 480);
        shoot(u"versions"_s, card, [versions] {
            return versions->loadState() == DeckVersionHistoryBody::LoadState::loaded;
        });
    }

private:
    DioTestSupport::Fixture m;
    FakeService m_storage;
    std::unique_ptr<QTemporaryDir> m_dir;
    artifactpreviewstest::SaveDialogProbe m_probe;
};

KELD_TEST(TestArtifactPreviews);
#include "tst_artifact_previews.moc"
