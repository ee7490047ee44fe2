#include <nlohmann/json.hpp>

#include "services/tst_dio_client_support.h"
#include "support/overlay_window.h"
#include "support/replies_read.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "pages/studio/image_editor_page.h"
#include "services/net/dio_client.h"
#include "state/studio/image_editor_remote.h"
#include "theme/app_theme.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/toast_log.h"
#include "utils/async_errors.h"
#include "support/await_task.h"
#include "widgets/editor_host/hosted_editor_view.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>

namespace ImageEditorPageTest {

using Json = nlohmann::ordered_json;

// The web view as the page sees it: what the page ran, what it published, and a way to play
// the web application's part.
class FakeEditorView final : public HostedEditorView {
public:
    explicit FakeEditorView(QWidget* parent)
        : HostedEditorView(parent)
    {
    }

    void loadSite(const HostedEditorSite& site) override
    {
        this->site = site;
        ++loads;
    }
    void reload() override { ++loads; }
    void runScript(const QString& statement) override { scripts.append(statement); }
    QUrl publishOnce(QByteArray bytes, QByteArray) override
    {
        published.append(bytes);
        return QUrl(QStringLiteral("quobel-editor://image-editor/once/%1").arg(published.size()));
    }
    void crashContentForTesting() override { Q_EMIT contentProcessGone(); }

    // What a web view may draw before its page is ready to show.
    static constexpr QRgb kUnreadyColour = 0xFFFF00FFu;
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgb(kUnreadyColour));
    }

    void finishLoad() { Q_EMIT loadStopped(); }
    void post(const Json& message)
    {
        Q_EMIT messageReceived(QByteArray::fromStdString(message.dump()));
    }

    // The messages sent to the page, decoded from the statements (and published bodies).
    [[nodiscard]] QList<Json> sent() const
    {
        QList<Json> out;
        const QString prefix =
            QStringLiteral("window.quobelEditor && window.quobelEditor.receive(");
        const QString pull = QStringLiteral("__quobelBridge.pull(");
        for (const QString& s : scripts) {
            if (s.startsWith(prefix)) {
                out.append(
                    Json::parse(s.mid(prefix.size(), s.size() - prefix.size() - 2).toStdString()));
            } else if (const qsizetype at = s.indexOf(pull); at >= 0) {
                // pull("<receiver>", "<address>");
                const QStringList parts = s.mid(at + pull.size()).split(QLatin1Char('"'));
                out.append(Json::parse(publishedAt(parts.value(3)).toStdString()));
            }
        }
        return out;
    }
    // What was published at `address`, one of the addresses publishOnce() gave.
    [[nodiscard]] QByteArray publishedAt(const QString& address) const
    {
        const QString prefix = QStringLiteral("quobel-editor://image-editor/once/");
        if (!address.startsWith(prefix)) {
            return {};
        }
        return published.value(address.mid(prefix.size()).toInt() - 1);
    }
    [[nodiscard]] QList<Json> sentOfType(const char* type) const
    {
        QList<Json> out;
        for (const Json& m : sent()) {
            if (m.value("type", std::string()) == type) {
                out.append(m);
            }
        }
        return out;
    }

    HostedEditorSite site;
    int loads = 0;
    QStringList scripts;
    QList<QByteArray> published;
};

QByteArray editorPng(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(0xFF336699u);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

FakeService::Reply documentReply(Json data)
{
    data["jobId"] = "job-1";
    data["fileType"] = "image";
    data["createdAt"] = "2024-01-01T00:00:00Z";
    return FakeService::Reply::json(Json{{"status", "success"}, {"data", data}});
}

} // namespace ImageEditorPageTest

// The image editor page against the fake service, with a stand-in for its web view: one init
// per load, one reply per request, the image requests and their formats, exports and saves,
// the brand kit and fonts, and leaving with unsaved edits.
class TestImageEditorPage final : public QObject {
    Q_OBJECT
    using Json = nlohmann::ordered_json;

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
        m_left = 0;
        ImageEditorPage::setSiteLoaderForTesting([] {
            return std::optional<QHash<QString, QByteArray>>(
                QHash<QString, QByteArray>{{QStringLiteral("/index.html"), "<html></html>"}});
        });
        ImageEditorPage::setViewFactoryForTesting([this](QWidget* parent) -> HostedEditorView* {
            m_view = new ImageEditorPageTest::FakeEditorView(parent);
            return m_view;
        });
        ImageEditorPage::setLeaveForTesting([this](QWidget*) { ++m_left; });
        m_fixture.fake().on(
            "GET", QStringLiteral("/files/photo.png"),
            FakeService::Reply::bytes(ImageEditorPageTest::editorPng(4, 4), 200, "image/png"));
    }

    void cleanup()
    {
        m_host.reset();
        ImageEditorPage::setSiteLoaderForTesting({});
        ImageEditorPage::setViewFactoryForTesting({});
        ImageEditorPage::setLeaveForTesting({});
        m_fixture.tearDown();
    }

    void initGoesOutOncePerLoadWhicheverComesLast_data()
    {
        QTest::addColumn<bool>("loadFirst");
        QTest::newRow("page load before the bytes") << true;
        QTest::newRow("bytes before the page load") << false;
    }
    void initGoesOutOncePerLoadWhicheverComesLast()
    {
        QFETCH(bool, loadFirst);
        m_fixture.fake().on(
            "GET", QStringLiteral("/files/photo.png"),
            FakeService::Reply::bytes(ImageEditorPageTest::editorPng(4, 4), 200, "image/png")
                .withDelay(std::chrono::milliseconds(loadFirst ? 150 : 0)));
        ImageEditorPage* page = open();
        QTRY_VERIFY(m_view);
        if (!loadFirst) {
            QTRY_COMPARE(m_fixture.fake().count("GET", QStringLiteral("/files/photo.png")), 1);
            QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
        }
        m_view->finishLoad();
        m_view->finishLoad();
        QTRY_COMPARE(m_view->sentOfType("init").size(), qsizetype(1));
        const Json first = m_view->sentOfType("init").first();
        QCOMPARE(QString::fromStdString(first.at("fileName").get<std::string>()),
                 QStringLiteral("photo.png"));
        QVERIFY(!first.contains("recipe"));
        QVERIFY(first.at("theme") == Json("light") || first.at("theme") == Json("dark"));
        QVERIFY(page->isLoading());
        m_view->post(Json{{"type", "ready"}});
        QVERIFY(!page->isLoading());

        // A crash brings the cover back, reloads, and the next load sends one init more.
        m_view->crashContentForTesting();
        QVERIFY(page->isLoading());
        QVERIFY(shownToastTitles().contains(QStringLiteral("The editor restarted")));
        QCOMPARE(m_view->loads, 2);
        m_view->finishLoad();
        QCOMPARE(m_view->sentOfType("init").size(), qsizetype(2));
    }

    // Until "ready" the cover hides whatever the web view draws, filled with the page
    // background; "ready" uncovers the view.
    void theLoadingCoverHidesTheViewUntilReady()
    {
        ImageEditorPage* page = open();
        QTRY_VERIFY(m_view);
        m_view->finishLoad();
        QTRY_COMPARE(m_view->sentOfType("init").size(), qsizetype(1));
        QVERIFY(page->isLoading());
        const QPoint corner = m_view->mapTo(page, QPoint(4, 4));
        QCOMPARE(page->grab().toImage().pixelColor(corner), AppTheme::bg(page));
        m_view->post(Json{{"type", "ready"}});
        QCOMPARE(page->grab().toImage().pixel(corner),
                 ImageEditorPageTest::FakeEditorView::kUnreadyColour);
    }

    // A short opening shows the cover without a turning spinner; a long one shows it.
    void theLoadingSpinnerShowsOnlyForALongWait()
    {
        ImageEditorPage* page = open();
        QTRY_VERIFY(m_view);
        auto* spinner =
            page->findChild<IndeterminateSpinner*>(QStringLiteral("imageEditorLoadingSpinner"));
        QVERIFY(spinner);
        QVERIFY(page->isLoading());
        QVERIFY(!spinner->isVisible());
        QVERIFY(!spinner->isAnimating());
        // The web application never loads here.
        QTRY_VERIFY_WITH_TIMEOUT(spinner->isVisible(), 5000);
        QVERIFY(spinner->isAnimating());
        QVERIFY(page->isLoading());
    }

    // Once the page leaves it is no longer shown: nothing more goes to the editor and a crash
    // of the web view no longer brings back the cover or a toast.
    void aPageThatLeftTalksNoMore()
    {
        ImageEditorPage* page = openReady();
        QVERIFY(page->isShown());
        TestAwait::awaitTask(page->handleDone());
        QCOMPARE(m_left, 1);
        QVERIFY(!page->isShown());
        const qsizetype before = m_view->scripts.size();
        m_view->post(Json{{"type", "requestFontCatalog"}, {"requestId", "late"}});
        QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
        ToastLog::clear();
        m_view->crashContentForTesting();
        QVERIFY(!page->isLoading());
        QVERIFY(shownToastTitles().isEmpty());
        m_view->finishLoad();
        QCOMPARE(m_view->scripts.size(), before);
    }

    void messagesAreReadOnlyWhenTheyAreObjects()
    {
        ImageEditorPage* page = openReady();
        // Text holding JSON works like the object; "dirty" must be exactly true.
        Q_EMIT m_view->messageReceived(
            QByteArrayLiteral("\"{\\\"type\\\":\\\"dirtyChanged\\\",\\\"dirty\\\":true}\""));
        QVERIFY(page->isDirty());
        m_view->post(Json{{"type", "dirtyChanged"}, {"dirty", 1}});
        QVERIFY(!page->isDirty());
        m_view->post(Json{{"type", "dirtyChanged"}, {"dirty", "true"}});
        QVERIFY(!page->isDirty());
        Q_EMIT m_view->messageReceived(
            QByteArrayLiteral("[{\"type\":\"dirtyChanged\",\"dirty\":true}]"));
        Q_EMIT m_view->messageReceived(QByteArray());
        QVERIFY(!page->isDirty());
        // Requests without a text id get no reply at all.
        const qsizetype before = m_view->sent().size();
        m_view->post(Json{{"type", "requestArtifactImage"}, {"id", "x"}});
        m_view->post(Json{{"type", "requestBrandKit"}, {"requestId", 7}});
        // An answer would follow what they fetched.
        QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
        QCOMPARE(m_view->sent().size(), before);
    }

    void imageRequestsAnswerOnceWithTheirFormat_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("svgSource");
        QTest::newRow("a PNG named .jpg")
            << ImageEditorPageTest::editorPng(2, 2) << QStringLiteral("photo.jpg")
            << QStringLiteral("image/jpeg") << QStringLiteral("png") << false;
        QTest::newRow("three bytes named .gif") << QByteArray("GIF") << QStringLiteral("t.gif")
                                                << QString() << QStringLiteral("gif") << false;
        QTest::newRow("SVG within 512 bytes")
            << QByteArray("  <!-- x --><svg xmlns=\"http://www.w3.org/2000/svg\"/>")
            << QStringLiteral("logo.png") << QStringLiteral("image/png") << QStringLiteral("svg")
            << true;
        QTest::newRow("SVG beyond 512 bytes")
            << QByteArray("<!--" + QByteArray(600, 'x') + "--><svg/>") << QStringLiteral("logo.bin")
            << QStringLiteral("image/webp") << QStringLiteral("webp") << false;
    }
    void imageRequestsAnswerOnceWithTheirFormat()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fileName);
        QFETCH(QString, mime);
        QFETCH(QString, format);
        QFETCH(bool, svgSource);
        Json data{{"id", "img-2"},
                  {"fileName", fileName.toStdString()},
                  {"documentUrl",
                   (m_fixture.fake().baseUrl() + QStringLiteral("/files/two")).toStdString()}};
        if (!mime.isEmpty()) {
            data["mimeType"] = mime.toStdString();
        }
        m_fixture.fake().on("GET", QStringLiteral("/documents/img-2"),
                            ImageEditorPageTest::documentReply(data));
        m_fixture.fake().on("GET", QStringLiteral("/files/two"), FakeService::Reply::bytes(bytes));
        openReady();
        m_view->post(Json{{"type", "requestArtifactImage"}, {"requestId", "a1"}, {"id", "img-2"}});
        m_view->post(Json{{"type", "requestBrandImage"}, {"requestId", "b1"}, {"id", "img-2"}});
        QTRY_COMPARE(m_view->sentOfType("artifactImage").size(), qsizetype(1));
        QTRY_COMPARE(m_view->sentOfType("brandImage").size(), qsizetype(1));
        const Json image = m_view->sentOfType("artifactImage").first();
        QVERIFY(image.at("requestId") == Json("a1"));
        QCOMPARE(QString::fromStdString(image.value("format", std::string())), format);
        QCOMPARE(image.contains("svgSource"), svgSource);
        QCOMPARE(QByteArray::fromBase64(
                     QByteArray::fromStdString(image.at("imageBase64").get<std::string>())),
                 bytes);
        const Json brand = m_view->sentOfType("brandImage").first();
        QCOMPARE(QString::fromStdString(brand.at("name").get<std::string>()), fileName);
        // A second answer, or an error, would follow what was fetched.
        QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
        QCOMPARE(m_view->sentOfType("error").size(), qsizetype(0));
    }

    void unusableIdsAreRefusedBeforeAnyRequest_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << QStringLiteral("No image was specified.");
        QTest::newRow("dot") << QStringLiteral(".") << QString();
        QTest::newRow("dot dot") << QStringLiteral("..") << QString();
    }
    void unusableIdsAreRefusedBeforeAnyRequest()
    {
        QFETCH(QString, id);
        QFETCH(QString, message);
        openReady();
        m_fixture.fake().clearRequests();
        m_view->post(
            Json{{"type", "requestArtifactImage"}, {"requestId", "r"}, {"id", id.toStdString()}});
        QTRY_COMPARE(m_view->sentOfType("error").size(), qsizetype(1));
        if (!message.isEmpty()) {
            QCOMPARE(QString::fromStdString(
                         m_view->sentOfType("error").first().at("message").get<std::string>()),
                     message);
        }
        for (const auto& request : m_fixture.fake().requests()) {
            QVERIFY2(!request.path.startsWith(QStringLiteral("/documents")),
                     qPrintable(request.path));
        }
    }

    void canvasAssistChecksAndPassesThrough()
    {
        openReady();
        m_fixture.fake().on("POST", QStringLiteral("/media/canvas-assist"),
                            FakeService::Reply::json(Json{{"ok", true}}));
        m_view->post(Json{{"type", "requestCanvasAssist"}, {"requestId", "c0"}, {"ask", "   "}});
        QTRY_COMPARE(m_view->sentOfType("error").size(), qsizetype(1));
        QVERIFY(m_view->sentOfType("error").first().at("message") ==
                Json("No request was specified."));
        m_view->post(Json{{"type", "requestCanvasAssist"},
                          {"requestId", "c1"},
                          {"ask", " warmer "},
                          {"mode", "suggest"},
                          {"imageBase64", ""}});
        QTRY_COMPARE(m_view->sentOfType("canvasAssist").size(), qsizetype(1));
        QVERIFY(m_view->sentOfType("canvasAssist").first().at("options") == Json::array());
        const auto& post = m_fixture.fake().requests().last();
        const Json body = post.json();
        QVERIFY(body.at("ask") == Json(" warmer "));
        QVERIFY(!body.contains("imageBase64"));
    }

    void anExportThatNeverComesFailsAt20Seconds()
    {
        ImageEditorPage* page = openReady();
        m_view->post(Json{{"type", "dirtyChanged"}, {"dirty", true}});
        bool saved = true;
        bool finished = false;
        auto run = [&]() -> QCoro::Task<void> {
            saved = co_await page->save();
            finished = true;
        };
        AsyncErrors::detach(run());
        QVERIFY(page->isSaving());
        QCOMPARE(page->doneButton()->text(), QStringLiteral("Saving"));
        QVERIFY(!page->doneButton()->isEnabled());
        auto* spinner = page->doneButton()->findChild<IndeterminateSpinner*>(
            QStringLiteral("imageEditorSavingSpinner"));
        QVERIFY(spinner);
        QVERIFY(spinner->isVisible());
        // The spinner sits ahead of the label, inside the button.
        QVERIFY(page->doneButton()->rect().contains(spinner->geometry()));
        QVERIFY(page->doneButton()->padding().left() > ButtonStyles::topBar.padding.left());
        QCOMPARE(m_view->sentOfType("requestExport").size(), qsizetype(1));
        auto* timer = page->findChild<QTimer*>(QStringLiteral("imageEditorExportTimeout"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 20000);
        QVERIFY(timer->isActive());
        timer->start(0);
        QTRY_VERIFY(finished);
        QVERIFY(!saved);
        QVERIFY(!page->isSaving());
        QVERIFY(!spinner->isVisible());
        QCOMPARE(page->doneButton()->text(), QStringLiteral("Done"));
        QVERIFY(page->isDirty());
        QVERIFY(shownToastTitles().contains(QStringLiteral("Could not save")));
        // A late result revives nothing.
        m_view->post(Json{{"type", "exportResult"}, {"imageBase64", "AAAA"}});
        QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
        QCOMPARE(m_fixture.fake().count("POST", QStringLiteral("/documents/doc-1/derived-version")),
                 0);
    }

    // A picture larger than the editor's area is shown from a reduced copy of that area's size,
    // published for the page to load as an image; the editor is given the picture itself when
    // it asks, and an export at the copy's size is refused, never stored.
    void aLargePictureIsShownReducedAndNeverSavedReduced_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<bool>("turned");
        QTest::newRow("the copy's size") << true << false;
        QTest::newRow("the copy's size turned") << true << true;
        QTest::newRow("the picture's size") << false << false;
    }
    void aLargePictureIsShownReducedAndNeverSavedReduced()
    {
        QFETCH(bool, reduced);
        QFETCH(bool, turned);
        const QByteArray large = ImageEditorPageTest::editorPng(6000, 30);
        m_fixture.fake().on("GET", QStringLiteral("/files/photo.png"),
                            FakeService::Reply::bytes(large, 200, "image/png"));
        m_fixture.fake().on(
            "POST", QStringLiteral("/documents/doc-1/derived-version"),
            FakeService::Reply::json(Json{
                {"boundArtifact",
                 Json{{"artifactId", "doc-2"}, {"fileName", "photo.png"}, {"kind", "image"}}}}));
        ImageEditorPage* page = openReady();
        QVERIFY(m_view);
        QCOMPARE(m_view->sentOfType("init").size(), qsizetype(1));
        const Json init = m_view->sentOfType("init").first();
        QVERIFY(init.at("width") == Json(6000));
        QVERIFY(init.at("height") == Json(30));
        QVERIFY(!init.contains("imageBase64"));
        QImage shown;
        QVERIFY(shown.loadFromData(
            m_view->publishedAt(QString::fromStdString(init.at("imageUrl").get<std::string>()))));
        const QSize area = m_view->size() * page->devicePixelRatioF();
        QVERIFY(area.width() > 100 && area.width() < 1000);
        QCOMPARE(shown.width(), area.width());
        QVERIFY(shown.height() <= area.height());

        m_view->post(Json{{"type", "requestOriginalImage"}, {"requestId", "o1"}});
        QCOMPARE(m_view->sentOfType("originalImage").size(), qsizetype(1));
        const Json original = m_view->sentOfType("originalImage").first();
        QVERIFY(original.at("requestId") == Json("o1"));
        QCOMPARE(QByteArray::fromBase64(
                     QByteArray::fromStdString(original.at("imageBase64").get<std::string>())),
                 large);

        m_view->post(Json{{"type", "dirtyChanged"}, {"dirty", true}});
        bool saved = false;
        bool finished = false;
        auto run = [&]() -> QCoro::Task<void> {
            saved = co_await page->save();
            finished = true;
        };
        AsyncErrors::detach(run());
        QTRY_COMPARE(m_view->sentOfType("requestExport").size(), qsizetype(1));
        const QSize size = reduced ? shown.size() : QSize(6000, 30);
        const QSize exported = turned ? size.transposed() : size;
        const QString png = QString::fromLatin1(
            ImageEditorPageTest::editorPng(exported.width(), exported.height()).toBase64());
        m_view->post(Json{{"type", "exportResult"}, {"imageBase64", png.toStdString()}});
        QTRY_VERIFY(finished);
        QCOMPARE(saved, !reduced);
        QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
        QCOMPARE(m_fixture.fake().count("POST", QStringLiteral("/documents/doc-1/derived-version")),
                 reduced ? 0 : 1);
        QCOMPARE(shownToastTitles().contains(QStringLiteral("Could not save")), reduced);
        QCOMPARE(page->isDirty(), reduced);
    }

    void aSecondSaveDerivesFromTheFirst()
    {
        ImageEditorPage* page = openReady();
        m_fixture.fake().on(
            "POST", QStringLiteral("/documents/doc-1/derived-version"),
            FakeService::Reply::json(Json{
                {"boundArtifact",
                 Json{{"artifactId", "doc-2"}, {"fileName", "photo.png"}, {"kind", "image"}}}}));
        m_fixture.fake().on(
            "POST", QStringLiteral("/documents/doc-2/derived-version"),
            FakeService::Reply::json(Json{
                {"boundArtifact",
                 Json{{"artifactId", "doc-3"}, {"fileName", "photo.png"}, {"kind", "image"}}}}));
        const QString png = QString::fromLatin1(ImageEditorPageTest::editorPng(2, 2).toBase64());
        for (int round = 0; round < 2; ++round) {
            m_view->post(Json{{"type", "dirtyChanged"}, {"dirty", true}});
            bool saved = false;
            bool finished = false;
            auto run = [&]() -> QCoro::Task<void> {
                saved = co_await page->save();
                finished = true;
            };
            AsyncErrors::detach(run());
            m_view->post(Json{{"type", "exportResult"},
                              {"imageBase64", png.toStdString()},
                              {"recipe", round == 0 ? Json{{"v", 1}} : Json::array()},
                              {"changeSummary", "   "}});
            QTRY_VERIFY(finished);
            QVERIFY(saved);
            QVERIFY(!page->isDirty());
        }
        QCOMPARE(page->documentId(), QStringLiteral("doc-3"));
        QCOMPARE(m_fixture.fake().count("POST", QStringLiteral("/documents/doc-2/derived-version")),
                 1);
        const Json second = m_fixture.fake().requests().last().json();
        QVERIFY(!second.contains("summary"));
        QVERIFY(!second.contains("recipeJson"));
        QVERIFY(!page->recipe());
        QCOMPARE(m_view->sentOfType("saved").size(), qsizetype(2));
    }

    void doneAndBackWithAndWithoutEdits()
    {
        ImageEditorPage* page = openReady();
        TestAwait::awaitTask(page->handleDone());
        QCOMPARE(m_left, 1);
        QCOMPARE(m_view->sentOfType("requestExport").size(), qsizetype(0));
        TestAwait::awaitTask(page->handleBackPress());
        QCOMPARE(m_left, 2);
        // While dirty the back action asks first and stays on "Cancel".
        m_view->post(Json{{"type", "dirtyChanged"}, {"dirty", true}});
        AsyncErrors::detach(page->handleBackPress());
        QTRY_VERIFY(
            page->window()->findChild<QWidget*>(QStringLiteral("ElegantUnsavedChangesDialog")) ||
            m_left == 2);
        QCOMPARE(m_left, 2);
    }

    void brandKitColoursImagesAndThumbnails()
    {
        using ImageEditorPageTest::documentReply;
        m_fixture.fake().on("GET", QStringLiteral("/brand-kits/default"),
                            FakeService::Reply::json(Json{{"data", nullptr}}));
        m_fixture.fake().on(
            "GET", QStringLiteral("/brand-kits"),
            FakeService::Reply::json(
                Json{{"data", Json::array({Json{{"id", "k1"},
                                                {"name", "Kit"},
                                                {"logoFileId", "logo"},
                                                {"watermarkFileId", "mark"},
                                                {"brandColors", Json{{"primary", " #112233 "},
                                                                     {"blank", "   "},
                                                                     {"count", 5}}}}})}}));
        const QString base = m_fixture.fake().baseUrl();
        m_fixture.fake().on(
            "GET", QStringLiteral("/documents/logo"),
            documentReply(
                Json{{"id", "logo"},
                     {"fileName", "logo.png"},
                     {"documentUrl", (base + QStringLiteral("/files/logo")).toStdString()}}));
        m_fixture.fake().on("GET", QStringLiteral("/files/logo"),
                            FakeService::Reply::bytes(ImageEditorPageTest::editorPng(1000, 500)));
        m_fixture.fake().on("GET", QStringLiteral("/documents/mark"),
                            documentReply(Json{{"id", "mark"}, {"fileName", "mark.png"}}));
        openReady();
        m_view->post(Json{{"type", "requestBrandKit"}, {"requestId", "k"}});
        QTRY_COMPARE(m_view->sentOfType("brandKit").size(), qsizetype(1));
        const Json kit = m_view->sentOfType("brandKit").first();
        QVERIFY(kit.at("colors") == Json::array({Json{{"hex", "#112233"}, {"name", "primary"}}}));
        QCOMPARE(kit.at("images").size(), size_t(2));
        QVERIFY(kit.at("images")[0].at("role") == Json("logo"));
        QVERIFY(!kit.at("images")[1].contains("thumbnailBase64"));
        QImage thumbnail;
        QVERIFY(thumbnail.loadFromData(QByteArray::fromBase64(QByteArray::fromStdString(
            kit.at("images")[0].at("thumbnailBase64").get<std::string>()))));
        QCOMPARE(thumbnail.size(), QSize(128, 64));
        // The thumbnail is cached for the page's life.
        m_view->post(Json{{"type", "requestBrandKit"}, {"requestId", "k2"}});
        QTRY_COMPARE(m_view->sentOfType("brandKit").size(), qsizetype(2));
        QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/files/logo")), 1);
    }

    void fontsShareTheirCacheKey()
    {
        m_fixture.fake().on("GET", QStringLiteral("/fonts/font"),
                            FakeService::Reply::json(
                                Json{{"data", Json{{"base64", "AAEC"}, {"format", "woff2"}}}}));
        openReady();
        m_view->post(Json{
            {"type", "requestFont"}, {"requestId", "f1"}, {"family", "Inter"}, {"weight", 700}});
        QTRY_COMPARE(m_view->sentOfType("fontData").size(), qsizetype(1));
        m_view->post(Json{
            {"type", "requestFont"}, {"requestId", "f2"}, {"family", "Inter"}, {"weight", "700"}});
        m_view->post(Json{{"type", "requestFont"}, {"requestId", "f3"}, {"family", "  "}});
        QTRY_COMPARE(m_view->sentOfType("fontData").size(), qsizetype(2));
        QTRY_COMPARE(m_view->sentOfType("error").size(), qsizetype(1));
        QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/fonts/font")), 1);
        QVERIFY(m_view->sentOfType("fontData").last().at("weight") == Json("700"));
        m_view->post(Json{{"type", "requestFont"}, {"requestId", "f4"}, {"family", "Inter"}});
        QTRY_COMPARE(m_view->sentOfType("fontData").size(), qsizetype(3));
        QVERIFY(m_view->sentOfType("fontData").last().at("weight") == Json("400"));
    }

private:
    ImageEditorPage* open()
    {
        m_view.clear();
        ImageEditorPageArgs args{QStringLiteral("doc-1"),
                                 m_fixture.fake().baseUrl() + QStringLiteral("/files/photo.png"),
                                 QStringLiteral("photo.png"), QStringLiteral("conv-1")};
        auto* page = new ImageEditorPage(
            args, nullptr, std::make_unique<ImageEditorRemote>(DioClient::instance()));
        m_host.reset(openOverlayWindow(page, QSize(900, 600)));
        return page;
    }
    ImageEditorPage* openReady()
    {
        ImageEditorPage* page = open();
        if (!QTest::qWaitFor([this] { return bool(m_view); })) {
            return page;
        }
        m_view->finishLoad();
        (void)QTest::qWaitFor([this] { return m_view->sentOfType("init").size() == 1; });
        m_view->post(Json{{"type", "ready"}});
        return page;
    }

    DioTestSupport::Fixture m_fixture;
    std::unique_ptr<OverlayHost> m_host;
    QPointer<ImageEditorPageTest::FakeEditorView> m_view;
    int m_left = 0;
};

KELD_TEST(TestImageEditorPage);
#include "tst_image_editor_page.moc"
