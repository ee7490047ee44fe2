#include <nlohmann/json.hpp>

#include "services/tst_dio_client_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "pages/studio/image_editor_page.h"
#include "services/net/dio_client.h"
#include "state/studio/image_editor_remote.h"
#include "pages/studio/video_compose_page.h"
#include "state/domain_services/video_compose_service.h"
#include "support/gallery_support.h"
#include "theme/app_fonts.h"
#include "theme/ui/overlay_host.h"
#include "widgets/editor_host/hosted_editor_view.h"
#include "widgets/web/editor/editor_scheme_handler.h"
#include "widgets/web/editor/hosted_editor_web_view.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QTemporaryDir>
#include <QRadialGradient>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include <nlohmann/json.hpp>

#include <memory>

namespace HostedEditorsTest {

using Json = nlohmann::ordered_json;

// The engine takes schemes only before it starts; other classes of this area may start it.
const bool kSchemeReserved = [] {
    EditorSchemeHandler::registerWithEngine();
    return true;
}();

constexpr int kWebWait = 15000;

QByteArray noisyPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, seed | 0xFF000000u);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What the page sent through the bridge, in order.
struct Inbox {
    QList<Json> messages;

    void take(const QByteArray& argument)
    {
        Json parsed = Json::parse(argument.toStdString(), nullptr, false);
        if (!parsed.is_discarded()) {
            messages.append(parsed);
        }
    }
    [[nodiscard]] QList<Json> ofType(const char* type) const
    {
        QList<Json> found;
        for (const Json& m : messages) {
            if (m.is_object() && m.value("type", std::string()) == type) {
                found.append(m);
            }
        }
        return found;
    }
};

// A test double of an editor application: counts "init" messages, says "ready" on each and
// asks one request on demand.
const char* const kDoublePage = R"html(<!doctype html><html><head>
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'self'; connect-src 'self'">
<script src="image_editor.js"></script></head><body>double</body></html>)html";

const char* const kDoubleScript = R"js(
window.inits = 0; window.replies = [];
window.quobelEditor = { receive: function (m) {
  if (m.type === 'init') { window.inits++; window.quobelHost.callHandler('quobelEditor', {type: 'ready'}); }
  else { window.replies.push(m); }
} };
window.ask = function (id) {
  window.quobelHost.callHandler('quobelEditor', JSON.stringify({type: 'requestArtifactImage', requestId: id}));
};
)js";

} // namespace HostedEditorsTest

// The hosted editor view on the editor scheme, the image editor's web application against a
// bridge of the test's own, and the image editor page with a test double of the application.
class TestHostedEditors final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(HostedEditorsTest::kSchemeReserved);
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        }
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
        }
    }

    void cleanup()
    {
        ImageEditorPage::setSiteLoaderForTesting({});
        ImageEditorPage::setViewFactoryForTesting({});
    }

    void theImageEditorAppSpeaksTheProtocol()
    {
        using namespace HostedEditorsTest;
        HostedEditorWebView view;
        view.resize(1000, 700);
        view.show();
        Inbox inbox;
        connect(&view, &HostedEditorView::messageReceived, this,
                [&inbox](const QByteArray& argument) { inbox.take(argument); });
        QSignalSpy loaded(&view, &HostedEditorView::loadStopped);
        HostedEditorSite site;
        site.host = QStringLiteral("image-editor");
        site.handlerName = QStringLiteral("quobelEditor");
        site.files = HostedEditorMessages::readSiteFiles(
            QStringLiteral(":/assets/editor/image_editor.html"));
        QVERIFY(site.files.contains(QStringLiteral("/image_editor.js")));
        view.loadSite(site);
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, kWebWait);

        // An image well above the inline limit travels through the one-time address.
        const QByteArray png = noisyPng(400, 300);
        QVERIFY(png.toBase64().size() > HostedEditorMessages::kInlineLimit);
        HostedEditorMessages::send(&view, QStringLiteral("quobelEditor"),
                                   Json{{"type", "init"},
                                        {"imageBase64", png.toBase64().toStdString()},
                                        {"fileName", "noise.png"},
                                        {"theme", "dark"}});
        QTRY_COMPARE_WITH_TIMEOUT(inbox.ofType("ready").size(), qsizetype(1), kWebWait);
        QCOMPARE(view.scheme()->pendingCount(), qsizetype(0));
        QTRY_COMPARE_WITH_TIMEOUT(inbox.ofType("requestBrandKit").size(), qsizetype(1), kWebWait);
        const Json kitRequest = inbox.ofType("requestBrandKit").first();
        QVERIFY(kitRequest.at("requestId").is_string());
        HostedEditorMessages::send(
            &view, QStringLiteral("quobelEditor"),
            Json{{"type", "brandKit"},
                 {"requestId", kitRequest.at("requestId")},
                 {"colors", Json::array({Json{{"hex", "#123456"}, {"name", "Navy"}}})},
                 {"images", Json::array()}});
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(view, QStringLiteral("document.querySelectorAll('.swatch').length")).toInt() ==
                3,
            kWebWait);

        // An edit reports dirty once; an export returns the picture at its size.
        evaluate(view,
                 QStringLiteral("(function(){var s=document.getElementById('brightness');"
                                "s.value=20;s.dispatchEvent(new Event('input'));return 1;})()"));
        QTRY_COMPARE_WITH_TIMEOUT(inbox.ofType("dirtyChanged").size(), qsizetype(1), kWebWait);
        QVERIFY(inbox.ofType("dirtyChanged").first().at("dirty") == Json(true));
        HostedEditorMessages::send(&view, QStringLiteral("quobelEditor"),
                                   Json{{"type", "requestExport"}});
        QTRY_COMPARE_WITH_TIMEOUT(inbox.ofType("exportResult").size(), qsizetype(1), kWebWait);
        const Json result = inbox.ofType("exportResult").first();
        QImage exported;
        QVERIFY(exported.loadFromData(QByteArray::fromBase64(
            QByteArray::fromStdString(result.at("imageBase64").get<std::string>()))));
        QCOMPARE(exported.size(), QSize(400, 300));
        QVERIFY(result.at("recipe").at("adjust").at("brightness") == Json(20));
        HostedEditorMessages::send(&view, QStringLiteral("quobelEditor"), Json{{"type", "saved"}});
        QTRY_COMPARE_WITH_TIMEOUT(inbox.ofType("dirtyChanged").size(), qsizetype(2), kWebWait);
        QVERIFY(inbox.ofType("dirtyChanged").last().at("dirty") == Json(false));
    }

    // Shown from a reduced copy, loaded as an image from its one-time address, the picture is
    // still edited and exported at its own size: the export asks for the picture itself first,
    // once.
    void theImageEditorAppExportsThePictureNotItsReducedCopy()
    {
        using namespace HostedEditorsTest;
        HostedEditorWebView view;
        view.resize(1000, 700);
        view.show();
        Inbox inbox;
        connect(&view, &HostedEditorView::messageReceived, this,
                [&inbox](const QByteArray& argument) { inbox.take(argument); });
        QSignalSpy loaded(&view, &HostedEditorView::loadStopped);
        HostedEditorSite site;
        site.host = QStringLiteral("image-editor");
        site.handlerName = QStringLiteral("quobelEditor");
        site.files = HostedEditorMessages::readSiteFiles(
            QStringLiteral(":/assets/editor/image_editor.html"));
        view.loadSite(site);
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, kWebWait);

        // The copy as the program makes it: an uncompressed bitmap.
        QByteArray copy;
        {
            QBuffer buffer(&copy);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(QImage::fromData(noisyPng(200, 150)).save(&buffer, "BMP"));
        }
        const QUrl address = view.publishOnce(copy, QByteArrayLiteral("image/bmp"));
        HostedEditorMessages::send(&view, QStringLiteral("quobelEditor"),
                                   Json{{"type", "init"},
                                        {"imageUrl", address.toString().toStdString()},
                                        {"width", 400},
                                        {"height", 300},
                                        {"fileName", "noise.png"},
                                        {"theme", "light"}});
        QTRY_COMPARE_WITH_TIMEOUT(inbox.ofType("ready").size(), qsizetype(1), kWebWait);
        QCOMPARE(view.scheme()->pendingCount(), qsizetype(0));
        // The canvas shows the copy at its size; the picture is not asked for yet.
        QCOMPARE(evaluate(view, QStringLiteral("document.getElementById('canvas').width")).toInt(),
                 200);
        QVERIFY(inbox.ofType("requestOriginalImage").isEmpty());

        for (int round = 0; round < 2; ++round) {
            HostedEditorMessages::send(&view, QStringLiteral("quobelEditor"),
                                       Json{{"type", "requestExport"}});
            if (round == 0) {
                QTRY_COMPARE_WITH_TIMEOUT(inbox.ofType("requestOriginalImage").size(), qsizetype(1),
                                          kWebWait);
                const Json asked = inbox.ofType("requestOriginalImage").first();
                HostedEditorMessages::send(
                    &view, QStringLiteral("quobelEditor"),
                    Json{{"type", "originalImage"},
                         {"requestId", asked.at("requestId")},
                         {"imageBase64", noisyPng(400, 300).toBase64().toStdString()}});
            }
            QTRY_COMPARE_WITH_TIMEOUT(inbox.ofType("exportResult").size(), qsizetype(round + 1),
                                      kWebWait);
            const Json result = inbox.ofType("exportResult").last();
            QImage exported;
            QVERIFY(exported.loadFromData(QByteArray::fromBase64(
                QByteArray::fromStdString(result.at("imageBase64").get<std::string>()))));
            QCOMPARE(exported.size(), QSize(400, 300));
        }
        QCOMPARE(inbox.ofType("requestOriginalImage").size(), qsizetype(1));
    }

    void theComposerAppSpeaksTheProtocol()
    {
        using namespace HostedEditorsTest;
        HostedEditorWebView view;
        view.resize(1100, 700);
        view.show();
        Inbox inbox;
        connect(&view, &HostedEditorView::messageReceived, this,
                [&inbox](const QByteArray& argument) { inbox.take(argument); });
        HostedEditorSite site;
        site.host = QStringLiteral("video-composer");
        site.handlerName = QStringLiteral("quobelVideoCompose");
        site.files = HostedEditorMessages::readSiteFiles(
            QStringLiteral(":/assets/editor/video_editor.html"));
        QVERIFY(site.files.contains(QStringLiteral("/video_editor.js")));
        view.loadSite(site);
        QTRY_COMPARE_WITH_TIMEOUT(inbox.ofType("ready").size(), qsizetype(1), kWebWait);
        const Json source{{"assetId", "v1"},    {"url", "https://x/v1"}, {"kind", "video"},
                          {"durationMs", 5000}, {"width", 1280},         {"height", 720}};
        HostedEditorMessages::send(
            &view, QStringLiteral("quobelVideoCompose"),
            Json{
                {"type", "init"},
                {"payload",
                 Json{
                     {"composition", nullptr},
                     {"sourceAsset", source},
                     {"assets", Json::array({source})},
                     {"canvas",
                      Json{{"preset", "landscape"}, {"width", 1280}, {"height", 720}, {"fps", 30}}},
                     {"theme", Json{{"mode", "dark"}, {"tokens", Json{{"accent", "#d97548ff"}}}}},
                     {"capabilities", Json{{"generateLayer", false}}}}}});
        // A clip arrives as bytes through the bridge, not in script source.
        HostedEditorMessages::sendAssetBytes(&view, QStringLiteral("quobelVideoCompose"),
                                             QStringLiteral("assetData"), QStringLiteral("v1"),
                                             QByteArray(300000, 'v'), QStringLiteral("video/mp4"));
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(view, QStringLiteral("document.getElementById('waiting').hidden")).toBool(),
            kWebWait);
        QCOMPARE(view.scheme()->pendingCount(), qsizetype(0));
        QCOMPARE(
            evaluate(view, QStringLiteral("document.querySelectorAll('.clip').length")).toInt(), 1);

        evaluate(view, QStringLiteral("document.querySelector('.clip').click(); 1"));
        evaluate(view,
                 QStringLiteral("(function(){var s=document.getElementById('fieldSpeed');"
                                "s.value=2;s.dispatchEvent(new Event('input'));return 1;})()"));
        QTRY_COMPARE_WITH_TIMEOUT(inbox.ofType("dirty").size(), qsizetype(1), kWebWait);
        QVERIFY(inbox.ofType("dirty").first().at("payload").at("isDirty") == Json(true));
        HostedEditorMessages::send(&view, QStringLiteral("quobelVideoCompose"),
                                   Json{{"type", "requestSave"}});
        QTRY_COMPARE_WITH_TIMEOUT(inbox.ofType("save").size(), qsizetype(1), kWebWait);
        const Json composition = inbox.ofType("save").first().at("payload").at("composition");
        const Json clip = composition.at("tracks").at(0).at("clips").at(0);
        QVERIFY(clip.at("assetId") == Json("v1"));
        QVERIFY(clip.at("sourceOut") == Json(5000));
        QVERIFY(clip.at("speed") == Json(2));
        evaluate(view, QStringLiteral("document.getElementById('render').click(); 1"));
        QTRY_COMPARE_WITH_TIMEOUT(inbox.ofType("render").size(), qsizetype(1), kWebWait);
    }

    void theViewRefusesOtherPlacesAndOtherHandlers()
    {
        using namespace HostedEditorsTest;
        HostedEditorWebView view;
        Inbox inbox;
        connect(&view, &HostedEditorView::messageReceived, this,
                [&inbox](const QByteArray& argument) { inbox.take(argument); });
        QSignalSpy loaded(&view, &HostedEditorView::loadStopped);
        HostedEditorSite site;
        site.host = QStringLiteral("image-editor");
        site.handlerName = QStringLiteral("quobelEditor");
        site.files = {{QStringLiteral("/index.html"), kDoublePage},
                      {QStringLiteral("/image_editor.js"), kDoubleScript}};
        view.loadSite(site);
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, kWebWait);
        const QUrl home = view.page()->url();
        QCOMPARE(home.scheme(), QStringLiteral("quobel-editor"));

        evaluate(view, QStringLiteral(
                           "window.quobelHost.callHandler('otherHandler', {type:'ready'}); 1"));
        evaluate(view, QStringLiteral(
                           "window.quobelHost.callHandler('quobelEditor', {type:'ready'}); 1"));
        QTRY_COMPARE_WITH_TIMEOUT(inbox.messages.size(), qsizetype(1), kWebWait);

        // Navigation away, even to another page of the site, is refused.
        evaluate(view, QStringLiteral("location.href = 'https://example.invalid/'; 1"));
        evaluate(view,
                 QStringLiteral("location.href = 'quobel-editor://image-editor/other.html'; 1"));
        // A refused navigation leaves no trace to wait for: a fixed wait, long enough for the
        // other page to have loaded had it been allowed.
        QTest::qWait(300);
        QCOMPARE(view.page()->url(), home);
        // A one-time address answers once.
        const QUrl once = view.publishOnce("secret", "text/plain");
        const QString fetch =
            QStringLiteral(
                "(function(){try{var x=new XMLHttpRequest();x.open('GET','%1',false);x.send();"
                "return x.status + ':' + x.responseText;}catch(e){return 'refused';}})()")
                .arg(once.toString());
        QCOMPARE(evaluate(view, fetch).toString(), QStringLiteral("200:secret"));
        QCOMPARE(evaluate(view, fetch).toString(), QStringLiteral("refused"));
    }

    void thePageSendsOneInitPerLoadAlsoAfterACrash()
    {
        using namespace HostedEditorsTest;
        ImageEditorPage::setSiteLoaderForTesting([] {
            return std::optional<QHash<QString, QByteArray>>(
                QHash<QString, QByteArray>{{QStringLiteral("/index.html"), kDoublePage},
                                           {QStringLiteral("/image_editor.js"), kDoubleScript}});
        });
        QPointer<HostedEditorWebView> made;
        ImageEditorPage::setViewFactoryForTesting([&made](QWidget* parent) -> HostedEditorView* {
            made = new HostedEditorWebView(parent);
            return made;
        });
        DioTestSupport::Fixture fixture;
        fixture.setUp();
        QVERIFY(fixture.ok());
        fixture.fake().on("GET", QStringLiteral("/files/tiny.png"),
                          FakeService::Reply::bytes(noisyPng(8, 8), 200, "image/png"));
        fixture.fake().on(
            "GET", QStringLiteral("/documents/doc-1"),
            FakeService::Reply::json(Json{
                {"status", "success"}, {"data", Json{{"id", "doc-1"}, {"fileName", "tiny.png"}}}}));
        ImageEditorPageArgs args{QStringLiteral("doc-1"),
                                 fixture.fake().baseUrl() + QStringLiteral("/files/tiny.png"),
                                 QStringLiteral("tiny.png")};
        auto* page = new ImageEditorPage(
            args, nullptr, std::make_unique<ImageEditorRemote>(DioClient::instance()));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 600)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(made, kWebWait);
        int readies = 0;
        connect(made.data(), &HostedEditorView::messageReceived, this,
                [&readies](const QByteArray& argument) {
                    if (argument.contains("ready")) {
                        ++readies;
                    }
                });
        QTRY_COMPARE_WITH_TIMEOUT(readies, 1, kWebWait);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWebWait);
        QCOMPARE(evaluate(*made, QStringLiteral("window.inits")).toInt(), 1);

        // One request, one reply: a request without an id is answered with its error.
        evaluate(*made, QStringLiteral("window.ask('q1'); 1"));
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(*made, QStringLiteral("window.replies.length")).toInt(),
                                  1, kWebWait);
        QCOMPARE(evaluate(*made, QStringLiteral("window.replies[0].message")).toString(),
                 QStringLiteral("No image was specified."));

        made->crashContentForTesting();
        QTRY_VERIFY_WITH_TIMEOUT(page->isLoading(), kWebWait);
        QTRY_COMPARE_WITH_TIMEOUT(readies, 2, kWebWait);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWebWait);
        QCOMPARE(evaluate(*made, QStringLiteral("window.inits")).toInt(), 1);
        // A third "ready" would come over the web channel with no sign before it: a fixed wait,
        // long enough for that message.
        QTest::qWait(200);
        QCOMPARE(readies, 2);
        host.reset();
        fixture.tearDown();
    }

private:
    QVariant evaluate(HostedEditorWebView& view, const QString& script)
    {
        QVariant result;
        bool done = false;
        view.page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, HostedEditorsTest::kWebWait)) {
            return {};
        }
        return result;
    }
};

KELD_TEST(TestHostedEditors);

namespace HostedEditorsGallery {

using Json = nlohmann::ordered_json;

// A picture worth editing: a dusk sky, a sun and two hills.
QByteArray landscapePng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0x2b, 0x3a, 0x67));
    sky.setColorAt(0.6, QColor(0xe0, 0x8e, 0x6d));
    sky.setColorAt(1, QColor(0xf6, 0xd1, 0x86));
    p.fillRect(image.rect(), sky);
    QRadialGradient sun(QPointF(width * 0.68, height * 0.55), height * 0.16);
    sun.setColorAt(0, QColor(0xff, 0xf2, 0xc4));
    sun.setColorAt(1, QColor(0xff, 0xc8, 0x6b));
    p.setBrush(sun);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(width * 0.68, height * 0.55), height * 0.14, height * 0.14);
    QPainterPath back;
    back.moveTo(0, height * 0.72);
    back.cubicTo(width * 0.3, height * 0.55, width * 0.55, height * 0.8, width, height * 0.66);
    back.lineTo(width, height);
    back.lineTo(0, height);
    p.setBrush(QColor(0x5b, 0x4b, 0x6e));
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(0, height * 0.86);
    front.cubicTo(width * 0.35, height * 0.74, width * 0.7, height * 0.95, width, height * 0.82);
    front.lineTo(width, height);
    front.lineTo(0, height);
    p.setBrush(QColor(0x2f, 0x2a, 0x3f));
    p.drawPath(front);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray logoPng()
{
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x4e, 0x79));
    p.drawRoundedRect(QRectF(16, 16, 224, 224), 48, 48);
    p.setBrush(QColor(0xe0, 0x7a, 0x3f));
    p.drawEllipse(QRectF(78, 78, 100, 100));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A three-second test picture as WebM made with ffmpeg (no media is kept in the repository);
// empty when ffmpeg is missing or fails.
QByteArray sampleClip()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("clip.webm"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                  QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("testsrc2=size=320x180:rate=24:duration=3"),
                  QStringLiteral("-c:v"), QStringLiteral("libvpx"), QStringLiteral("-b:v"),
                  QStringLiteral("150k"), QStringLiteral("-an"), out});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        return {};
    }
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

FakeService::Reply galleryDocument(Json data)
{
    data["jobId"] = "job";
    if (!data.contains("fileType")) {
        data["fileType"] = "image";
    }
    data["createdAt"] = "2024-01-01T00:00:00Z";
    return FakeService::Reply::json(Json{{"status", "success"}, {"data", data}});
}

} // namespace HostedEditorsGallery

// The two hosted editors as they look in the web engine, light and dark: the image editor with a
// picture and a brand kit, the composer with a clip on its timeline.
class TestGalleryHostedEditors final : public QObject {
    Q_OBJECT
    using Json = nlohmann::ordered_json;

private Q_SLOTS:
    void initTestCase()
    {
        AppFonts::ensureLoaded();
        QVERIFY(HostedEditorsTest::kSchemeReserved);
    }

    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ImageEditorPage::setViewFactoryForTesting(
            [](QWidget* parent) -> HostedEditorView* { return new HostedEditorWebView(parent); });
        VideoComposePage::setViewFactoryForTesting(
            [](QWidget* parent) -> HostedEditorView* { return new HostedEditorWebView(parent); });
    }

    void cleanup()
    {
        ImageEditorPage::setViewFactoryForTesting({});
        VideoComposePage::setViewFactoryForTesting({});
        VideoComposeService::setProbeForTesting({});
        m_fixture.tearDown();
    }

    void imageEditor_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void imageEditor()
    {
        using namespace HostedEditorsGallery;
        QFETCH(bool, dark);
        const QString base = m_fixture.fake().baseUrl();
        m_fixture.fake().on("GET", QStringLiteral("/files/dusk.png"),
                            FakeService::Reply::bytes(landscapePng(1200, 800), 200, "image/png"));
        m_fixture.fake().on(
            "GET", QStringLiteral("/documents/doc-1"),
            galleryDocument(
                Json{{"id", "doc-1"},
                     {"fileName", "dusk.png"},
                     {"mimeType", "image/png"},
                     {"documentUrl", (base + QStringLiteral("/files/dusk.png")).toStdString()}}));
        m_fixture.fake().on("GET", QStringLiteral("/brand-kits/default"),
                            FakeService::Reply::json(
                                Json{{"data", Json{{"id", "k1"},
                                                   {"name", "Harbour"},
                                                   {"logoFileId", "logo"},
                                                   {"brandColors", Json{{"primary", "#1f4e79"},
                                                                        {"accent", "#e07a3f"},
                                                                        {"sand", "#f2e6cf"}}}}}}));
        m_fixture.fake().on(
            "GET", QStringLiteral("/documents/logo"),
            galleryDocument(
                Json{{"id", "logo"},
                     {"fileName", "logo.png"},
                     {"mimeType", "image/png"},
                     {"documentUrl", (base + QStringLiteral("/files/logo")).toStdString()}}));
        m_fixture.fake().on("GET", QStringLiteral("/files/logo"),
                            FakeService::Reply::bytes(logoPng(), 200, "image/png"));
        m_fixture.fake().on("GET", QStringLiteral("/fonts/catalog"),
                            FakeService::Reply::json(Json{
                                {"data", Json{{"families", Json::array({"Inter", "Lora"})}}}}));
        OverlayHost host;
        ImageEditorPageArgs args{QStringLiteral("doc-1"), base + QStringLiteral("/files/dusk.png"),
                                 QStringLiteral("dusk.png")};
        auto* page = new ImageEditorPage(
            args, nullptr, std::make_unique<ImageEditorRemote>(DioClient::instance()));
        host.setPage(page);
        Gallery::applyLook(&host, dark, 1.0);
        const QSize size(1200, 780);
        host.resize(size);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), HostedEditorsTest::kWebWait);
        auto* view = host.findChild<HostedEditorWebView*>();
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(*view, QStringLiteral("document.querySelectorAll('.swatch').length"))
                    .toInt() >= 3,
            HostedEditorsTest::kWebWait);
        QVERIFY(settled(*view));
        QVERIFY(!Gallery::save(&host,
                               QStringLiteral("image_editor_") +
                                   (dark ? QStringLiteral("dark") : QStringLiteral("light")),
                               size)
                     .isEmpty());
    }

    void composer_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void composer()
    {
        using namespace HostedEditorsGallery;
        QFETCH(bool, dark);
        const QString base = m_fixture.fake().baseUrl();
        VideoComposeService::setProbeForTesting([](QString) -> QCoro::Task<VideoSourceInfo> {
            co_return VideoSourceInfo{320, 180, 3000, true};
        });
        m_fixture.fake().on(
            "GET", QStringLiteral("/documents/v1"),
            galleryDocument(
                Json{{"id", "v1"},
                     {"fileName", "harbour_walk.webm"},
                     {"fileType", "video"},
                     {"mimeType", "video/webm"},
                     {"documentUrl", (base + QStringLiteral("/files/v1")).toStdString()}}));
        const QByteArray clip = sampleClip();
        if (clip.isEmpty()) {
            QSKIP("ffmpeg with libvpx is needed to make the sample clip");
        }
        m_fixture.fake().on("GET", QStringLiteral("/files/v1"),
                            FakeService::Reply::bytes(clip, 200, "video/webm"));
        OverlayHost host;
        auto* page =
            new VideoComposePage(VideoComposePageArgs{QStringLiteral("v1"),
                                                      QStringLiteral("Harbour walk"), std::nullopt},
                                 nullptr);
        host.setPage(page);
        Gallery::applyLook(&host, dark, 1.0);
        const QSize size(1200, 780);
        host.resize(size);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), HostedEditorsTest::kWebWait);
        auto* view = host.findChild<HostedEditorWebView*>();
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(*view, QStringLiteral("document.querySelectorAll('.clip').length")).toInt() >=
                1,
            HostedEditorsTest::kWebWait);
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(*view, QStringLiteral("document.getElementById('waiting').hidden")).toBool(),
            HostedEditorsTest::kWebWait);
        // Select the clip so the inspector shows its fields.
        evaluate(*view,
                 QStringLiteral(
                     "(function(){var "
                     "c=document.querySelector('.clip.video');if(c){c.click();}return 1;})()"));
        QVERIFY(settled(*view));
        QVERIFY(!Gallery::save(&host,
                               QStringLiteral("video_composer_") +
                                   (dark ? QStringLiteral("dark") : QStringLiteral("light")),
                               size)
                     .isEmpty());
    }

private:
    // Once the page has its pictures, video frames and fonts, runs no animation with an end, and
    // has drawn two frames since: what the picture should show.
    bool settled(HostedEditorWebView& view)
    {
        const QString ready = QStringLiteral(
            "(function(){"
            "if (!Array.from(document.images).every(function(i){return i.complete;})) return false;"
            "if (!Array.from(document.querySelectorAll('video')).every(function(v){return "
            "v.readyState >= 2;})) return false;"
            "if (document.fonts && document.fonts.status !== 'loaded') return false;"
            "if (document.getAnimations && document.getAnimations().some(function(a){"
            "  var t = a.effect && a.effect.getComputedTiming ? a.effect.getComputedTiming() : "
            "null;"
            "  return a.playState === 'running' && t && t.endTime !== Infinity;})) return false;"
            "return true;})()");
        if (!QTest::qWaitFor([&] { return evaluate(view, ready).toBool(); },
                             HostedEditorsTest::kWebWait)) {
            return false;
        }
        evaluate(view, QStringLiteral(
                           "window.__galleryFrames = 0;"
                           "requestAnimationFrame(function(){ window.__galleryFrames++;"
                           "  requestAnimationFrame(function(){ window.__galleryFrames++; }); });"
                           "true"));
        return QTest::qWaitFor(
            [&] { return evaluate(view, QStringLiteral("window.__galleryFrames")).toInt() >= 2; },
            HostedEditorsTest::kWebWait);
    }

    QVariant evaluate(HostedEditorWebView& view, const QString& script)
    {
        QVariant result;
        bool done = false;
        view.page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, HostedEditorsTest::kWebWait)) {
            return {};
        }
        return result;
    }

    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestGalleryHostedEditors);
#include "tst_hosted_editors.moc"
