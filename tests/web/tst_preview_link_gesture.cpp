#include "support/test_registry.h"

#include "support/fake_service.h"
#include "support/message_capture.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/web/web_engine_preview_view.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <memory>

namespace {

constexpr int kWebWait = 10000;

// A preview page whose whole body is one link out, and which tries to leave by itself: a timer
// that clicks a hidden link and then sets location.href, both to other places.
QByteArray lgPage(const QUrl& out)
{
    const QByteArray base = out.toString().toUtf8();
    return "<!doctype html><html><head><title>Deck</title><style>"
           "html,body{margin:0;height:100%}a#out{display:block;height:100%}</style></head>"
           "<body><a id=\"out\" href=\"" +
           base + "clicked\">Out</a><a id=\"hidden\" href=\"" + base +
           "scripted\"></a><script>"
           "window.tries = 0;"
           "setTimeout(function () {"
           "  document.getElementById('hidden').click(); window.tries++;"
           "  setTimeout(function () { location.href = '" +
           base +
           "timer'; window.tries++; }, 20);"
           "}, 20);"
           "</script></body></html>";
}

} // namespace

// A previewed deck or magazine sends an address to the system browser only after a real click
// or Enter in the view, one address per gesture: the links its own scripts open are dropped.
class TestPreviewLinkGesture final : public QObject {
    Q_OBJECT

    FakeService m_deck;
    FakeService m_outside;
    ChatLinkEnvironment m_saved;
    QList<QUrl> m_launched;
    std::unique_ptr<WebEnginePreviewView> m_view;

    QWidget* target() const
    {
        auto* web = m_view->findChild<QWebEngineView*>();
        return web && web->focusProxy() ? web->focusProxy() : static_cast<QWidget*>(web);
    }

    QString eval(const QString& script)
    {
        std::optional<QString> answer;
        bool done = false;
        m_view->runScript(script, [&](std::optional<QString> value) {
            answer = std::move(value);
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, kWebWait)) {
            return QStringLiteral("<no answer>");
        }
        return answer.value_or(QString());
    }

    static qsizetype dropped(const MessageCapture& capture)
    {
        return capture.lines.filter(QStringLiteral("[PreviewWebPage] dropped a link")).size();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        }
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
        }
        QVERIFY(m_deck.listen());
        QVERIFY(m_outside.listen());
        m_deck.on("GET", QStringLiteral("/deck.sorel.html"),
                  FakeService::Reply::bytes(lgPage(m_outside.url(QStringLiteral("/"))), 200,
                                            "text/html; charset=utf-8"));
    }

    void init()
    {
        m_saved = ChatLinkEnvironment::current();
        m_launched.clear();
        ChatLinkEnvironment::current().launch = [this](const QUrl& url) {
            m_launched << url;
            return true;
        };
        m_view = std::make_unique<WebEnginePreviewView>(PreviewWebOptions{});
        m_view->resize(400, 300);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }

    void cleanup()
    {
        m_view.reset();
        ChatLinkEnvironment::current() = m_saved;
    }

    void onlyAClickOrEnterLaunches()
    {
        MessageCapture capture;
        QSignalSpy loaded(m_view.get(), &PreviewWebView::loadFinished);
        m_view->load(m_deck.url(QStringLiteral("/deck.sorel.html")));
        QVERIFY(loaded.wait(kWebWait));
        // The page's own click and its location.href reach the page's navigation handler and
        // go nowhere.
        QTRY_COMPARE_WITH_TIMEOUT(eval(QStringLiteral("String(window.tries)")), QStringLiteral("2"),
                                  kWebWait);
        QTRY_COMPARE_WITH_TIMEOUT(dropped(capture) + m_launched.size(), qsizetype(2), kWebWait);
        QCOMPARE(m_launched, QList<QUrl>());

        // A real click on the link opens it, once.
        QTRY_VERIFY_WITH_TIMEOUT(target() && target()->isVisible(), kWebWait);
        QTest::mouseClick(target(), Qt::LeftButton, {}, QPoint(200, 150));
        QTRY_COMPARE_WITH_TIMEOUT(m_launched.size(), 1, kWebWait);
        QCOMPARE(m_launched.first(), m_outside.url(QStringLiteral("/clicked")));

        // The click is spent: a scripted click right after it goes nowhere.
        QCOMPARE(eval(QStringLiteral("document.getElementById('hidden').click(); 'ok'")),
                 QStringLiteral("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(dropped(capture) + m_launched.size(), qsizetype(4), kWebWait);
        QCOMPARE(m_launched.size(), 1);

        // Enter on the focused link is a gesture too.
        QCOMPARE(eval(QStringLiteral("document.getElementById('out').focus(); 'ok'")),
                 QStringLiteral("ok"));
        target()->setFocus();
        QTest::keyClick(target(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_launched.size(), 2, kWebWait);
        QCOMPARE(m_launched.last(), m_outside.url(QStringLiteral("/clicked")));
    }
};

KELD_TEST(TestPreviewLinkGesture);
#include "tst_preview_link_gesture.moc"
