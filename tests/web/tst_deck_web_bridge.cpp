#include "support/test_registry.h"

#include "support/await_task.h"
#include "support/fake_service.h"
#include "widgets/web/studio/deck_web_page.h"
#include "widgets/web/studio/sorel_chrome_css.h"
#include "widgets/web/studio/sorel_clipboard_adapter.h"
#include "widgets/web/studio/sorel_doc_bridge.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <memory>

namespace {

// The web engine answers slowly on a busy machine.
constexpr int kDeckWait = 10000;

// A deck page as the deck format serves it: the deck object, chrome the scripts may hide, a text
// area, and listeners that record what reached the page.
const char* const kDeckPage = R"html(<!doctype html>
<html><head><title>Deck</title></head><body>
<div id="sorel-splash">Loading</div>
<div class="ed-topbar">Top bar</div>
<div class="ed-logo">Logo</div>
<svg id="icon" width="16" height="16" stroke="currentColor" viewBox="0 0 16 16"></svg>
<textarea id="area"></textarea>
<script>
window.sorel = {doc: {title: 'Quarterly review', slides: [{id: 's1', text: 'Hello'}]}};
window.inputs = 0; window.pastes = []; window.keys = [];
document.getElementById('area').addEventListener('input', function () { window.inputs++; });
document.addEventListener('paste', function (e) {
  window.pastes.push(e.clipboardData ? e.clipboardData.getData('text/plain') : null);
});
document.addEventListener('keydown', function (e) {
  if (String(e.key).toLowerCase() !== 'v') { return; }
  window.keys.push({key: String(e.key).toLowerCase(), shift: e.shiftKey, prevented: e.defaultPrevented});
});
</script></body></html>)html";

const char* const kPlainPage = R"html(<!doctype html>
<html><head><title>Plain</title></head><body><p>No deck here.</p></body></html>)html";

// A page of another origin that holds a deck object too and asks the host for the clipboard
// itself, through the channel, on every Ctrl+V.
const char* const kForeignPage = R"html(<!doctype html>
<html><head><title>Foreign</title><script>%CLIENT%</script></head><body>
<div id="sorel-splash">Loading</div>
<textarea id="area"></textarea>
<script>
window.sorel = {doc: {title: 'Not yours'}};
window.answers = [];
if (window.qt) {
  new QWebChannel(qt.webChannelTransport, function (channel) { window.host = channel.objects.deckHost; });
}
document.addEventListener('keydown', function (e) {
  if (String(e.key).toLowerCase() !== 'v' || !window.host) { return; }
  window.host.deckClipboardReadText(function (v) { window.answers.push(v === undefined ? null : v); });
}, true);
</script></body></html>)html";

QByteArray channelClient()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

FakeService::Reply html(const QByteArray& body)
{
    return FakeService::Reply::bytes(body, 200, "text/html; charset=utf-8");
}

} // namespace

class TestDeckWebBridge final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void chromeCss_data();
    void chromeCss();
    void pasteReplacesSelectionOnce();
    void pasteKeysLeftToThePage();
    void emptyClipboardPastesNothing();
    void pasteOutsideATextFieldDispatchesPasteEvent();
    void installingTwiceKeepsOneAdapter();
    void readNeedsAPasteKeyPress();
    void foreignPageGetsNoClipboardNorDeck();
    void navigationAwayFromTheDeckIsBlocked();
    void dirtyFollowsEditsSavesAndCommits();
    void pageWithoutDeckAnswersNothing();
    void closingThePageEndsARunningCheck();

private:
    void openDeck(const QString& path);
    void loadTyped(const QUrl& url);
    QVariant eval(const QString& script);
    void pressPaste(Qt::KeyboardModifiers modifiers = Qt::ControlModifier);
    void focusArea(const QString& value, int start, int end);

    FakeService m_deck;
    FakeService m_foreign;
    std::unique_ptr<QWebEngineView> m_view;
    DeckWebPage* m_page = nullptr;
    SorelClipboardAdapter* m_adapter = nullptr;
};

void TestDeckWebBridge::initTestCase()
{
    // The web engine reads these once, when its first page starts.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    }
    QVERIFY(m_deck.listen());
    QVERIFY(m_foreign.listen());
    QVERIFY(!channelClient().isEmpty());
    m_deck.on("GET", QStringLiteral("/deck.sorel.html"), html(kDeckPage));
    m_deck.on("GET", QStringLiteral("/plain.html"), html(kPlainPage));
    m_foreign.on("GET", QStringLiteral("/foreign.html"),
                 html(QByteArray(kForeignPage).replace("%CLIENT%", channelClient())));
}

void TestDeckWebBridge::init()
{
    m_view = std::make_unique<QWebEngineView>();
    m_view->resize(640, 480);
    m_page = new DeckWebPage(m_view.get());
    m_view->setPage(m_page);
    m_page->addDeckScripts(SorelChromeCss::userScripts(SorelChromeCss::deckEditorCss()));
    m_page->addDeckScripts({SorelClipboardAdapter::userScript()});
    m_adapter = SorelClipboardAdapter::registerHandlers(m_view.get());
    QVERIFY(m_adapter);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QGuiApplication::clipboard()->setText(QStringLiteral("XY"));
}

void TestDeckWebBridge::cleanup()
{
    m_view.reset();
    m_page = nullptr;
    m_adapter = nullptr;
}

void TestDeckWebBridge::openDeck(const QString& path)
{
    QSignalSpy loaded(m_page, &QWebEnginePage::loadFinished);
    m_page->openDeck(m_deck.url(path));
    QVERIFY(loaded.wait(10000));
    QVERIFY(loaded.first().first().toBool());
}

void TestDeckWebBridge::loadTyped(const QUrl& url)
{
    QSignalSpy loaded(m_page, &QWebEnginePage::loadFinished);
    m_page->load(url);
    QVERIFY(loaded.wait(10000));
}

QVariant TestDeckWebBridge::eval(const QString& script)
{
    bool done = false;
    QVariant result;
    m_page->runJavaScript(script, QWebEngineScript::MainWorld, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&done] { return done; }, 5000)) {
        fprintf(stderr, "script did not answer: %s\n", qPrintable(script));
    }
    return result;
}

void TestDeckWebBridge::pressPaste(Qt::KeyboardModifiers modifiers)
{
    QWidget* target = m_view->focusProxy() ? m_view->focusProxy() : m_view.get();
    QTest::keyClick(target, Qt::Key_V, modifiers);
}

void TestDeckWebBridge::focusArea(const QString& value, int start, int end)
{
    m_view->setFocus();
    eval(QStringLiteral("var a = document.getElementById('area'); a.value = %1; a.focus();"
                        "a.setSelectionRange(%2, %3); window.inputs = 0; true")
             .arg(DeckWebPage::jsString(value))
             .arg(start)
             .arg(end));
}

void TestDeckWebBridge::chromeCss_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("topBar");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<int>("iconWidth");
    QTest::newRow("deck editor") << SorelChromeCss::deckEditorCss() << "block"
                                 << "none" << 20;
    QTest::newRow("deck view") << SorelChromeCss::deckViewCss() << "none"
                               << "block" << 16;
}

void TestDeckWebBridge::chromeCss()
{
    QFETCH(QString, css);
    QFETCH(QString, topBar);
    QFETCH(QString, logo);
    QFETCH(int, iconWidth);
    auto* page = new DeckWebPage(m_view.get());
    page->addDeckScripts(SorelChromeCss::userScripts(css));
    m_view->setPage(page);
    m_page = page;
    openDeck(QStringLiteral("/deck.sorel.html"));
    const auto display = [this](const char* selector) {
        return eval(QStringLiteral("getComputedStyle(document.querySelector('%1')).display")
                        .arg(QLatin1String(selector)))
            .toString();
    };
    QCOMPARE(display("#sorel-splash"), QStringLiteral("none"));
    QCOMPARE(display(".ed-topbar"), topBar);
    QCOMPARE(display(".ed-logo"), logo);
    QCOMPARE(eval(QStringLiteral("document.getElementById('icon').getBoundingClientRect().width"))
                 .toInt(),
             iconWidth);
    // The sheet belongs to the deck: a page of another origin keeps its chrome.
    loadTyped(m_foreign.url(QStringLiteral("/foreign.html")));
    QCOMPARE(display("#sorel-splash"), QStringLiteral("block"));
}

void TestDeckWebBridge::pasteReplacesSelectionOnce()
{
    openDeck(QStringLiteral("/deck.sorel.html"));
    focusArea(QStringLiteral("hello world"), 6, 11);
    pressPaste();
    // The second press comes 200 ms after the first, inside the 300 ms in which the page takes
    // one paste: the gap is the case under test, not a wait for something.
    QTest::qWait(200);
    pressPaste();
    QTRY_COMPARE_WITH_TIMEOUT(
        eval(QStringLiteral("document.getElementById('area').value")).toString(),
        QStringLiteral("hello XY"), kDeckWait);
    // A second paste would come back over the web channel, and nothing on the page or in the
    // program tells that none is coming: a fixed wait, long enough for that round trip.
    QTest::qWait(400);
    QCOMPARE(eval(QStringLiteral("document.getElementById('area').value")).toString(),
             QStringLiteral("hello XY"));
    QCOMPARE(eval(QStringLiteral("window.inputs")).toInt(), 1);
    QCOMPARE(eval(QStringLiteral("document.getElementById('area').selectionStart")).toInt(), 8);
    QCOMPARE(eval(QStringLiteral("document.getElementById('area').selectionEnd")).toInt(), 8);
    // The page's own listeners saw the presses already handled.
    QCOMPARE(eval(QStringLiteral("window.keys.filter(function (k) { return k.key === 'v' && "
                                 "k.prevented; }).length"))
                 .toInt(),
             2);
}

void TestDeckWebBridge::pasteKeysLeftToThePage()
{
    openDeck(QStringLiteral("/deck.sorel.html"));
    focusArea(QString(), 0, 0);
    pressPaste(Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(eval(QStringLiteral("window.keys.length")).toInt(), 1, kDeckWait);
    QCOMPARE(eval(QStringLiteral("window.keys[0].shift")).toBool(), true);
    QCOMPARE(eval(QStringLiteral("window.keys[0].prevented")).toBool(), false);
}

void TestDeckWebBridge::emptyClipboardPastesNothing()
{
    openDeck(QStringLiteral("/deck.sorel.html"));
    QGuiApplication::clipboard()->clear();
    focusArea(QStringLiteral("keep"), 0, 4);
    pressPaste();
    QTRY_COMPARE_WITH_TIMEOUT(eval(QStringLiteral("window.keys.length")).toInt(), 1, kDeckWait);
    // The page's read of the empty clipboard comes back over the web channel with no sign on
    // the page: a fixed wait, long enough for that round trip, before checking it pasted nothing.
    QTest::qWait(300);
    QCOMPARE(eval(QStringLiteral("document.getElementById('area').value")).toString(),
             QStringLiteral("keep"));
    QCOMPARE(eval(QStringLiteral("window.inputs")).toInt(), 0);
    QCOMPARE(eval(QStringLiteral("window.pastes.length")).toInt(), 0);
}

void TestDeckWebBridge::pasteOutsideATextFieldDispatchesPasteEvent()
{
    openDeck(QStringLiteral("/deck.sorel.html"));
    m_view->setFocus();
    eval(QStringLiteral("document.getElementById('area').blur(); true"));
    pressPaste();
    QTRY_COMPARE_WITH_TIMEOUT(eval(QStringLiteral("window.pastes.length")).toInt(), 1, kDeckWait);
    QCOMPARE(eval(QStringLiteral("window.pastes[0]")).toString(), QStringLiteral("XY"));
    QCOMPARE(eval(QStringLiteral("document.getElementById('area').value")).toString(), QString());
}

void TestDeckWebBridge::installingTwiceKeepsOneAdapter()
{
    QCOMPARE(SorelClipboardAdapter::registerHandlers(m_view.get()), m_adapter);
    openDeck(QStringLiteral("/deck.sorel.html"));
    QCOMPARE(eval(QStringLiteral("window.__qbClipboardAdapter === true")).toBool(), true);
    eval(SorelClipboardAdapter::userScript().sourceCode() + QStringLiteral(";true"));
    focusArea(QStringLiteral("ab"), 1, 1);
    pressPaste();
    QTRY_COMPARE_WITH_TIMEOUT(eval(QStringLiteral("window.inputs")).toInt(), 1, kDeckWait);
    // A second adapter's paste would come back over the web channel with no sign before it: a
    // fixed wait, long enough for that round trip.
    QTest::qWait(300);
    QCOMPARE(eval(QStringLiteral("document.getElementById('area').value")).toString(),
             QStringLiteral("aXYb"));
    QCOMPARE(eval(QStringLiteral("window.inputs")).toInt(), 1);
}

void TestDeckWebBridge::readNeedsAPasteKeyPress()
{
    openDeck(QStringLiteral("/deck.sorel.html"));
    // Writing needs no key press.
    eval(QStringLiteral("navigator.clipboard.writeText('copied').then(function () {"
                        "window.wrote = true; }); true"));
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), QStringLiteral("copied"),
                              kDeckWait);
    QTRY_COMPARE_WITH_TIMEOUT(eval(QStringLiteral("window.wrote === true")).toBool(), true,
                              kDeckWait);
    // The deck page itself asks for the clipboard without a paste key: no answer.
    eval(QString::fromUtf8(channelClient()) +
         QStringLiteral(";window.answers = [];"
                        "new QWebChannel(qt.webChannelTransport, function (channel) {"
                        "  channel.objects.deckHost.deckClipboardReadText(function (v) {"
                        "    window.answers.push(v === undefined ? null : v); }); });"
                        "true"));
    QTRY_COMPARE_WITH_TIMEOUT(eval(QStringLiteral("window.answers.length")).toInt(), 1, kDeckWait);
    QVERIFY(eval(QStringLiteral("window.answers[0]")).isNull());
}

void TestDeckWebBridge::foreignPageGetsNoClipboardNorDeck()
{
    openDeck(QStringLiteral("/deck.sorel.html"));
    loadTyped(m_foreign.url(QStringLiteral("/foreign.html")));
    QVERIFY(!m_page->showsDeck());
    QTRY_COMPARE_WITH_TIMEOUT(eval(QStringLiteral("!!window.host")).toBool(), true, kDeckWait);
    QCOMPARE(eval(QStringLiteral("window.__qbClipboardAdapter === undefined")).toBool(), true);
    QGuiApplication::clipboard()->setText(QStringLiteral("secret"));
    m_view->setFocus();
    eval(QStringLiteral("document.getElementById('area').focus(); true"));
    pressPaste();
    QTRY_COMPARE_WITH_TIMEOUT(eval(QStringLiteral("window.answers.length")).toInt(), 1, kDeckWait);
    QVERIFY(eval(QStringLiteral("window.answers[0]")).isNull());
    eval(QStringLiteral("window.written = false;"
                        "window.host.deckClipboardWrite('overwritten', function () { "
                        "window.written = true; }); true"));
    // Once the host has answered the write.
    QTRY_VERIFY_WITH_TIMEOUT(eval(QStringLiteral("window.written")).toBool(), kDeckWait);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("secret"));
    // Nor can it take the handlers away from the deck.
    const QPointer<SorelClipboardAdapter> adapter = m_adapter;
    eval(QStringLiteral("window.deleted = false;"
                        "window.host.deleteLater(function () { window.deleted = true; }); true"));
    // Once the host has taken the call (the web channel answers every call it makes).
    QTRY_VERIFY_WITH_TIMEOUT(eval(QStringLiteral("window.deleted")).toBool(), kDeckWait);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(adapter);
    // The deck bridge does not read another origin's deck object either.
    QCOMPARE(TestAwait::awaitTask(SorelDocBridge::checkDirty(m_page)), std::nullopt);
    QCOMPARE(TestAwait::awaitTask(SorelDocBridge::readDocForSave(m_page)), std::nullopt);
}

void TestDeckWebBridge::navigationAwayFromTheDeckIsBlocked()
{
    openDeck(QStringLiteral("/deck.sorel.html"));
    const QUrl deck = m_page->url();
    eval(
        QStringLiteral("window.location.href = %1; true")
            .arg(DeckWebPage::jsString(m_foreign.url(QStringLiteral("/foreign.html")).toString())));
    // A refused navigation leaves no trace to wait for, and an allowed one takes a moment to
    // load: a fixed wait, long enough for the foreign page to have loaded had it been allowed.
    QTest::qWait(700);
    QCOMPARE(m_page->url(), deck);
    QCOMPARE(eval(QStringLiteral("document.title")).toString(), QStringLiteral("Deck"));
    // Within the deck's origin the page moves freely.
    QSignalSpy loaded(m_page, &QWebEnginePage::loadFinished);
    eval(QStringLiteral("window.location.href = %1; true")
             .arg(DeckWebPage::jsString(m_deck.url(QStringLiteral("/plain.html")).toString())));
    QVERIFY(loaded.wait(10000));
    QCOMPARE(m_page->url(), m_deck.url(QStringLiteral("/plain.html")));
    QVERIFY(m_page->showsDeck());
}

void TestDeckWebBridge::dirtyFollowsEditsSavesAndCommits()
{
    openDeck(QStringLiteral("/deck.sorel.html"));
    QCOMPARE(TestAwait::awaitTask(SorelDocBridge::checkDirty(m_page)), std::optional(false));
    const QString clean = eval(QStringLiteral("window.__qbDeckBaseline")).toString();
    QVERIFY(clean.contains(QStringLiteral("Quarterly review")));
    QCOMPARE(TestAwait::awaitTask(SorelDocBridge::checkDirty(m_page)), std::optional(false));

    eval(QStringLiteral("window.sorel.doc.title = 'Annual review'; true"));
    QCOMPARE(TestAwait::awaitTask(SorelDocBridge::checkDirty(m_page)), std::optional(true));
    const auto saved = TestAwait::awaitTask(SorelDocBridge::readDocForSave(m_page));
    QVERIFY(saved);
    QVERIFY(saved->contains(QStringLiteral("Annual review")));
    TestAwait::awaitTask(SorelDocBridge::commitSavedBaseline(m_page));
    QCOMPARE(eval(QStringLiteral("window.__qbDeckBaseline")).toString(), *saved);
    QCOMPARE(TestAwait::awaitTask(SorelDocBridge::checkDirty(m_page)), std::optional(false));

    // A refused save reads the deck but never commits: the baseline stays, the deck stays dirty.
    eval(QStringLiteral("window.sorel.doc.slides.push({id: 's2', text: 'More'}); true"));
    const auto refused = TestAwait::awaitTask(SorelDocBridge::readDocForSave(m_page));
    QVERIFY(refused && refused->contains(QStringLiteral("s2")));
    QCOMPARE(eval(QStringLiteral("window.__qbDeckBaseline")).toString(), *saved);
    QCOMPARE(TestAwait::awaitTask(SorelDocBridge::checkDirty(m_page)), std::optional(true));
}

void TestDeckWebBridge::pageWithoutDeckAnswersNothing()
{
    openDeck(QStringLiteral("/plain.html"));
    QVERIFY(m_page->showsDeck());
    QCOMPARE(TestAwait::awaitTask(SorelDocBridge::checkDirty(m_page)), std::nullopt);
    QCOMPARE(TestAwait::awaitTask(SorelDocBridge::readDocForSave(m_page)), std::nullopt);
    TestAwait::awaitTask(SorelDocBridge::commitSavedBaseline(m_page));
    QCOMPARE(eval(QStringLiteral("typeof window.__qbDeckBaseline")).toString(),
             QStringLiteral("undefined"));
    QCOMPARE(TestAwait::awaitTask(SorelDocBridge::checkDirty(m_page)), std::nullopt);
}

void TestDeckWebBridge::closingThePageEndsARunningCheck()
{
    openDeck(QStringLiteral("/deck.sorel.html"));
    auto check = SorelDocBridge::checkDirty(m_page);
    delete m_page;
    m_page = nullptr;
    QCOMPARE(TestAwait::awaitTask(std::move(check), std::chrono::seconds(5)), std::nullopt);
}

KELD_TEST(TestDeckWebBridge);

#include "tst_deck_web_bridge.moc"
