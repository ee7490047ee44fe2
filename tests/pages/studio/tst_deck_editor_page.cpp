#include "services/tst_dio_client_support.h"
#include "support/dialog_wait.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "pages/studio/deck_editor_page.h"
#include "pages/studio/studio_page_leave.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "theme/app_fonts.h"
#include "theme/ui/deck_editor_web_view.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/toast_log.h"
#include "theme/ui/web_module.h"
#include "utils/async_errors.h"

#include <QApplication>
#include <QClipboard>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace DeckEditorTest {

// The web engine answers slowly on a busy machine.
constexpr int kWebWait = 15000;

// A deck as the deck format serves it: the deck object, the chrome the editor hides, a text area
// and a record of the key presses that reached the page.
const char* const kDeckPage = R"html(<!doctype html>
<html><head><title>Deck</title></head><body>
<div id="sorel-splash">Loading</div>
<div class="ed-logo">Logo</div>
<textarea id="area"></textarea>
<script>
window.sorel = {doc: {title: 'Quarterly review', slides: [{id: 's1', text: 'Hello'}]}};
window.keys = [];
document.addEventListener('keydown', function (e) {
  window.keys.push(String(e.key).toLowerCase() + (e.ctrlKey ? '+ctrl' : ''));
});
</script></body></html>)html";

QVariant eval(DeckEditorWebView* view, const QString& script)
{
    QVariant result;
    bool done = false;
    view->runScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    [[maybe_unused]] const bool answered = QTest::qWaitFor([&done] { return done; }, kWebWait);
    return result;
}

Json saved(const std::string& fingerprint)
{
    return {{"data",
             {{"fileId", "d1"},
              {"downloadUrl", ""},
              {"fingerprint", fingerprint},
              {"fileName", "Quarterly review.sorel.html"}}}};
}

} // namespace DeckEditorTest

using namespace DeckEditorTest;

class TestDeckEditorPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        }
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
        }
        AppFonts::ensureLoaded();
        QVERIFY2(WebModule::get<DeckEditorViewFactory>(), qPrintable(WebModule::errorText()));
    }
    void init()
    {
        ToastLog::clear();
        m_left = 0;
        StudioPageLeave::setForTesting([this](QWidget*) { ++m_left; });
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_fixture.storeTokens(u"a"_s, u"r"_s, 3600'000);
        m_fixture.fake().on("GET", u"/deck.sorel.html"_s,
                            Reply::bytes(kDeckPage, 200, "text/html; charset=utf-8"));
    }
    void cleanup()
    {
        m_host.reset();
        StudioPageLeave::setForTesting({});
        m_fixture.tearDown();
    }

    void saveOnlyAfterAnEditAndWithTheExpectedHash();
    void aConflictThenReloadKeepsAHashCheck();
    void pdfExportUnavailableSaysSo();
    void pasteKeysAndClipboardReads();
    void aFailedLoadOffersTryAgain();
    void closingRightAfterTheLoadIsSafe();
    void gallery_data() { Gallery::addLookRows(); }
    void gallery();

private:
    DeckEditorPage* open(const QString& path = u"/deck.sorel.html"_s,
                         std::optional<QString> fingerprint = u"fp-1"_s);
    void edit(DeckEditorPage* page);

    DioTestSupport::Fixture m_fixture;
    std::unique_ptr<OverlayHost> m_host;
    std::shared_ptr<DeckArtifact> m_deck;
    int m_left = 0;
};

DeckEditorPage* TestDeckEditorPage::open(const QString& path, std::optional<QString> fingerprint)
{
    m_deck = std::make_shared<DeckArtifact>(u"d1"_s, u"Quarterly review"_s,
                                            m_fixture.fake().url(path).toString(), fingerprint);
    auto* page = new DeckEditorPage(m_deck);
    m_host.reset(openOverlayWindow(page, QSize(1000, 700)));
    return page;
}

void TestDeckEditorPage::edit(DeckEditorPage* page)
{
    eval(page->webView(), u"window.sorel.doc.title = 'Edited ' + Date.now(); true"_s);
    TestAwait::awaitTask(page->checkDirty());
    QVERIFY(page->isDirty());
}

void TestDeckEditorPage::saveOnlyAfterAnEditAndWithTheExpectedHash()
{
    m_fixture.fake().on("PUT", u"/documents/deck/d1"_s, Reply::json(saved("fp-2")));
    DeckEditorPage* page = open();
    QVERIFY(m_host);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWebWait);
    QTRY_VERIFY(page->dirtyPoll().isActive());
    QCOMPARE(page->dirtyPoll().interval(), 2000);
    TestAwait::awaitTask(page->checkDirty());
    QVERIFY(!page->isDirty());
    QVERIFY(!page->saveButton()->isEnabled());
    TestAwait::awaitTask(page->save());
    QCOMPARE(m_fixture.fake().requestsTo("PUT", u"/documents/deck/d1"_s).size(), 0);

    edit(page);
    QVERIFY(page->saveButton()->isEnabled());
    TestAwait::awaitTask(page->save());
    const auto puts = m_fixture.fake().requestsTo("PUT", u"/documents/deck/d1"_s);
    QCOMPARE(puts.size(), 1);
    QCOMPARE(puts.at(0).header("X-Expected-Hash"), QByteArray("fp-1"));
    QVERIFY(puts.at(0).json().at("docJson").at("title").get<std::string>().starts_with("Edited"));
    QCOMPARE(shownToastTitles(), QStringList{u"Saved"_s});
    QVERIFY(!page->isDirty());
    QCOMPARE(m_deck->contentFingerprint(), std::optional(u"fp-2"_s));
    // The saved content is the page's clean state now.
    TestAwait::awaitTask(page->checkDirty());
    QVERIFY(!page->isDirty());
}

void TestDeckEditorPage::aConflictThenReloadKeepsAHashCheck()
{
    m_fixture.fake().on("PUT", u"/documents/deck/d1"_s,
                        QList<Reply>{Reply::json({{"message", "Someone edited this deck."}}, 409),
                                     Reply::json(saved("fp-4"))});
    const std::string url = m_fixture.fake().url(u"/deck.sorel.html"_s).toString().toStdString();
    m_fixture.fake().on("GET", u"/documents/d1"_s,
                        Reply::json({{"status", "success"},
                                     {"data",
                                      {{"id", "d1"},
                                       {"jobId", "j"},
                                       {"fileName", "Quarterly review.sorel.html"},
                                       {"fileType", "html"},
                                       {"createdAt", "2026-12-01T10:00:00Z"},
                                       {"documentUrl", url},
                                       {"contentHash", "fp-3"}}}}));
    DeckEditorPage* page = open();
    QVERIFY(m_host);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWebWait);
    edit(page);
    AsyncErrors::detach(page->save());
    ElegantDialogSurface* surface = waitForShownDialog(m_host.get(), 3000);
    QVERIFY(surface);
    QTest::mouseClick(surface->findChild<QWidget*>(u"dialogConfirm"_s), Qt::LeftButton);
    QTRY_VERIFY(!page->isSaving());
    QVERIFY(!page->isDirty());
    QCOMPARE(m_deck->contentFingerprint(), std::optional(u"fp-3"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWebWait);
    edit(page);
    TestAwait::awaitTask(page->save());
    const auto puts = m_fixture.fake().requestsTo("PUT", u"/documents/deck/d1"_s);
    QCOMPARE(puts.size(), 2);
    QCOMPARE(puts.at(1).header("X-Expected-Hash"), QByteArray("fp-3"));
}

void TestDeckEditorPage::pdfExportUnavailableSaysSo()
{
    m_fixture.fake().on("POST", u"/documents/deck/d1/export"_s,
                        Reply::json({{"message", "PDF rendering is switched off."}}, 501));
    DeckEditorPage* page = open();
    QVERIFY(m_host);
    TestAwait::awaitTask(page->exportAs(u"pdf"_s));
    QCOMPARE(shownToastTitles(), QStringList{u"PDF export isn't ready yet"_s});
    QCOMPARE(ToastLog::entries().constLast().message, u"PDF rendering is switched off."_s);
    QVERIFY(!page->isExporting());
    const auto posts = m_fixture.fake().requestsTo("POST", u"/documents/deck/d1/export"_s);
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.at(0).query.queryItemValue(u"format"_s), u"pdf"_s);
}

void TestDeckEditorPage::pasteKeysAndClipboardReads()
{
    QApplication::clipboard()->setText(u"from the clipboard"_s);
    DeckEditorPage* page = open();
    QVERIFY(m_host);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWebWait);
    eval(page->webView(), u"document.getElementById('area').focus(); true"_s);
    // The page asking by itself gets nothing.
    eval(
        page->webView(),
        u"document.dispatchEvent(new KeyboardEvent('keydown',{key:'v',ctrlKey:true,bubbles:true})); true"_s);
    // The page's paste handler asks the host for the clipboard over the web channel, and nothing
    // on the page or in the program tells when the host has refused: a fixed wait, long enough for
    // that round trip, so that the refusal has been given before the real paste key below (a read
    // still on its way then would take the paste window that key opens).
    QTest::qWait(300);
    QCOMPARE(eval(page->webView(), u"document.getElementById('area').value"_s).toString(),
             QString());

    page->saveButton()->setFocus();
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!page->forwardClipboardKey(&shifted));
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(!page->forwardClipboardKey(&alt));
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, {}, true);
    QVERIFY(!page->forwardClipboardKey(&repeat));
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(page->forwardClipboardKey(&copy));
    QTest::keyClick(page->saveButton(), Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(
        eval(page->webView(), u"document.getElementById('area').value"_s).toString(),
        u"from the clipboard"_s, kWebWait);
    const QString keys = eval(page->webView(), u"window.keys.join(',')"_s).toString();
    QVERIFY2(keys.endsWith(u"c+ctrl,v+ctrl"_s), qPrintable(keys));
}

void TestDeckEditorPage::closingRightAfterTheLoadIsSafe()
{
    // The first dirty check is still running in the page when the editor closes: the web engine
    // answers it while the view goes, and the poll must not start again on a page being destroyed.
    QPointer<DeckEditorPage> page = open();
    QVERIFY(m_host);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWebWait);
    QVERIFY(!page->loadFailed());
    m_host.reset();
    QVERIFY(!page);
    // A poll started again on the page being destroyed would fire one interval later, on freed
    // memory; nothing else happens then to wait for: a fixed wait of one interval and a margin.
    QTest::qWait(DeckEditorPage::kDirtyPollMs + 300);
}

void TestDeckEditorPage::aFailedLoadOffersTryAgain()
{
    m_fixture.fake().on("GET", u"/missing.sorel.html"_s, Reply::json({{"message", "gone"}}, 404));
    DeckEditorPage* page = open(u"/missing.sorel.html"_s);
    QVERIFY(m_host);
    QTRY_VERIFY_WITH_TIMEOUT(page->loadFailed(), kWebWait);
    QVERIFY(page->findChild<QWidget*>(u"deckLoadFailed"_s)->isVisible());
    m_fixture.fake().on("GET", u"/missing.sorel.html"_s,
                        Reply::bytes(kDeckPage, 200, "text/html; charset=utf-8"));
    page->retryLoad();
    QVERIFY(page->isLoading());
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading() && !page->loadFailed(), kWebWait);
}

void TestDeckEditorPage::gallery()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    if (zoom != 1.0) {
        QSKIP("light and dark at 100 % are enough for the deck editor");
    }
    m_deck = std::make_shared<DeckArtifact>(u"d1"_s, u"Quarterly review"_s,
                                            m_fixture.fake().url(u"/deck.sorel.html"_s).toString(),
                                            u"fp-1"_s);
    const QSize size(1100, 720);
    Gallery::Backdrop root;
    Gallery::applyLook(&root, dark, zoom);
    auto* layout = new QVBoxLayout(&root);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new DeckEditorPage(m_deck);
    layout->addWidget(page);
    root.resize(size);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWebWait);
    edit(page);
    finishAnimations(&root);
    QVERIFY(!Gallery::save(&root, u"deck_editor_"_s + Gallery::tag(dark, zoom), size).isEmpty());
}

KELD_TEST(TestDeckEditorPage);
#include "tst_deck_editor_page.moc"
