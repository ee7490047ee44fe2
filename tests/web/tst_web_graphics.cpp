#include "support/test_registry.h"

#include "widgets/editor_host/hosted_editor_view.h"
#include "widgets/web/editor/editor_scheme_handler.h"
#include "widgets/web/editor/hosted_editor_web_view.h"
#include "widgets/web/web_graphics.h"

#include <QCoreApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

namespace WebGraphicsTest {

// The views of this area are drawn as the program draws them on this machine: the choice is
// made once, before the first view, as the web module makes it when it loads.
bool g_software = false;
void chooseAsTheProgramDoes()
{
    g_software = WebGraphics::chooseSceneGraph();
}
Q_COREAPP_STARTUP_FUNCTION(chooseAsTheProgramDoes)

// The engine takes schemes only before it starts; other classes of this area may start it.
const bool kSchemeReserved = [] {
    EditorSchemeHandler::registerWithEngine();
    return true;
}();

constexpr int kWebWait = 15000;

const QByteArray kGreenPage = QByteArrayLiteral(
    "<!doctype html><html><head><style>html,body{margin:0;height:100%;background:#2e7d32}"
    "</style></head><body></body></html>");

} // namespace WebGraphicsTest

// Which renderers count as drawing on the processor, and a web view drawn by the way chosen.
class TestWebGraphics final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(WebGraphicsTest::kSchemeReserved); }

    void softwareRenderers_data()
    {
        QTest::addColumn<QByteArray>("renderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("Mesa's llvmpipe") << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << true;
        QTest::newRow("Mesa's softpipe") << QByteArray("softpipe") << true;
        QTest::newRow("the classic rasterizer") << QByteArray("Software Rasterizer") << true;
        QTest::newRow("SwiftShader")
            << QByteArray("ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)))") << true;
        QTest::newRow("no context, no name") << QByteArray() << true;
        QTest::newRow("a blank name") << QByteArray("  ") << true;
        QTest::newRow("Intel") << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << false;
        QTest::newRow("AMD names LLVM and draws on its card")
            << QByteArray("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)")
            << false;
        QTest::newRow("NVIDIA") << QByteArray("NVIDIA GeForce RTX 3060/PCIe/SSE2") << false;
        QTest::newRow("a virtual machine's card names LLVM")
            << QByteArray("SVGA3D; build: RELEASE; LLVM;") << false;
        QTest::newRow("virgl") << QByteArray("virgl (Mesa Intel(R) Xe Graphics)") << false;
    }

    void softwareRenderers()
    {
        QFETCH(QByteArray, renderer);
        QFETCH(bool, software);
        QCOMPARE(WebGraphics::isSoftwareRenderer(renderer), software);
    }

    // The page's colour fills the view as painted into the window, whichever way was chosen.
    void aWebViewShowsItsPage()
    {
        qInfo("web views draw %s here",
              WebGraphicsTest::g_software ? "in software" : "through OpenGL");
        HostedEditorWebView view;
        view.resize(320, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy loaded(&view, &HostedEditorView::loadStopped);
        HostedEditorSite site;
        site.host = QStringLiteral("image-editor");
        site.handlerName = QStringLiteral("quobelEditor");
        site.files = {{QStringLiteral("/index.html"), WebGraphicsTest::kGreenPage}};
        view.loadSite(site);
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, WebGraphicsTest::kWebWait);
        const QRgb green = qRgb(0x2e, 0x7d, 0x32);
        const auto greenShare = [&view, green] {
            const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
            qsizetype count = 0;
            for (int y = 0; y < shot.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
                for (int x = 0; x < shot.width(); ++x) {
                    count += (row[x] & 0xffffff) == (green & 0xffffff) ? 1 : 0;
                }
            }
            return shot.isNull() ? 0.0 : double(count) / double(shot.width() * shot.height());
        };
        QTRY_VERIFY_WITH_TIMEOUT(greenShare() > 0.95, WebGraphicsTest::kWebWait);
    }
};

KELD_TEST(TestWebGraphics);
#include "tst_web_graphics.moc"
