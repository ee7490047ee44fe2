#include <nlohmann/json.hpp>

#include "services/tst_dio_client_support.h"
#include "support/await_task.h"
#include "support/overlay_window.h"
#include "support/replies_read.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "pages/studio/video_compose_page.h"
#include "state/studio/video_compose_session.h"
#include "theme/ui/toast_log.h"
#include "utils/async_errors.h"
#include "widgets/editor_host/hosted_editor_view.h"

#include <QTest>
#include <QTimer>

#include <memory>

namespace VideoComposePageTest {

using Json = nlohmann::ordered_json;

// The composer's web view as the page sees it.
class ComposeFakeView final : public HostedEditorView {
public:
    explicit ComposeFakeView(QWidget* parent)
        : HostedEditorView(parent)
    {
    }
    void loadSite(const HostedEditorSite&) override { ++loads; }
    void reload() override { ++loads; }
    void runScript(const QString& statement) override { scripts.append(statement); }
    QUrl publishOnce(QByteArray bytes, QByteArray) override
    {
        published.append(bytes);
        return QUrl(QStringLiteral("quobel-editor://video-composer/once/%1").arg(published.size()));
    }
    void crashContentForTesting() override { Q_EMIT contentProcessGone(); }
    void post(const Json& message)
    {
        Q_EMIT messageReceived(QByteArray::fromStdString(message.dump()));
    }

    [[nodiscard]] QList<Json> sentOfType(const char* type) const
    {
        QList<Json> out;
        const QString prefix =
            QStringLiteral("window.quobelVideoCompose && window.quobelVideoCompose.receive(");
        for (const QString& s : scripts) {
            if (s.startsWith(prefix)) {
                const Json m =
                    Json::parse(s.mid(prefix.size(), s.size() - prefix.size() - 2).toStdString());
                if (m.value("type", std::string()) == type) {
                    out.append(m);
                }
            }
        }
        return out;
    }
    [[nodiscard]] int assetPushes() const
    {
        return int(std::count_if(scripts.cbegin(), scripts.cend(), [](const QString& s) {
            return s.contains(QStringLiteral("__quobelBridge.pullBytes("));
        }));
    }

    int loads = 0;
    QStringList scripts;
    QList<QByteArray> published;
};

FakeService::Reply composeDoc(Json data)
{
    data["jobId"] = "job";
    data["fileType"] = "video";
    data["createdAt"] = "2024-01-01T00:00:00Z";
    return FakeService::Reply::json(Json{{"status", "success"}, {"data", data}});
}

} // namespace VideoComposePageTest

// The composer page against the fake service with a stand-in for its web view: init after
// ready and data, clips outside script source, the ready time-out, saves one at a time, the
// frame's save and its time-out, and builds.
class TestVideoComposePage final : public QObject {
    Q_OBJECT
    using Json = nlohmann::ordered_json;

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
        VideoComposePage::setSiteLoaderForTesting([] {
            return std::optional<QHash<QString, QByteArray>>(
                QHash<QString, QByteArray>{{QStringLiteral("/index.html"), "<html></html>"}});
        });
        VideoComposePage::setViewFactoryForTesting([this](QWidget* parent) -> HostedEditorView* {
            m_view = new VideoComposePageTest::ComposeFakeView(parent);
            return m_view;
        });
        VideoComposeService::setProbeForTesting([](QString) -> QCoro::Task<VideoSourceInfo> {
            co_return VideoSourceInfo{1920, 1080, 8000, true};
        });
        const QString base = m_fixture.fake().baseUrl();
        m_fixture.fake().on(
            "GET", QStringLiteral("/documents/v1"),
            VideoComposePageTest::composeDoc(
                Json{{"id", "v1"},
                     {"fileName", "clip.mp4"},
                     {"mimeType", "video/mp4"},
                     {"documentUrl", (base + QStringLiteral("/files/v1")).toStdString()}}));
        m_fixture.fake().on("GET", QStringLiteral("/files/v1"),
                            FakeService::Reply::bytes("clip-bytes"));
        m_fixture.fake().on(
            "POST", QStringLiteral("/upload/multiple"),
            FakeService::Reply::json(
                Json{{"data", Json::array({Json{{"id", "up"}, {"url", "https://f/u"}}})}}));
    }

    void cleanup()
    {
        m_host.reset();
        VideoComposePage::setSiteLoaderForTesting({});
        VideoComposePage::setViewFactoryForTesting({});
        VideoComposeService::setProbeForTesting({});
        m_fixture.tearDown();
    }

    void initWaitsForReadyAndDataAndClipsTravelOutsideScript()
    {
        VideoComposePage* page = open();
        QTRY_VERIFY(m_view);
        // The data is in first; "init" waits for "ready".
        QTRY_COMPARE(m_fixture.fake().count("GET", QStringLiteral("/documents/v1")), 1);
        QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
        QCOMPARE(m_view->sentOfType("init").size(), qsizetype(0));
        QVERIFY(page->isLoading());
        m_view->post(Json{{"type", "ready"}});
        QTRY_COMPARE(m_view->sentOfType("init").size(), qsizetype(1));
        const Json payload = m_view->sentOfType("init").first().at("payload");
        QVERIFY(payload.at("composition").is_null());
        QCOMPARE(payload.at("assets").size(), size_t(1));
        QVERIFY(payload.at("canvas").at("preset") == Json("landscape"));
        QVERIFY(payload.at("capabilities") == Json({{"generateLayer", false}}));
        const std::string accent = payload.at("theme").at("tokens").at("accent").get<std::string>();
        QCOMPARE(QString::fromStdString(accent), QStringLiteral("#d97548ff"));
        QVERIFY(!page->isLoading());
        QTRY_COMPARE(m_view->assetPushes(), 1);
        QCOMPARE(m_view->published.first(), QByteArray("clip-bytes"));
        for (const QString& script : m_view->scripts) {
            QVERIFY(!script.contains(QString::fromLatin1(QByteArray("clip-bytes").toBase64())));
        }
        // A second "ready" of the same load sends nothing more; a request without an id is ignored.
        m_view->post(Json{{"type", "ready"}});
        m_view->post(Json{{"type", "requestAsset"}, {"payload", Json{{"assetId", ""}}}});
        QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
        QCOMPARE(m_view->sentOfType("init").size(), qsizetype(1));
        QCOMPARE(m_view->assetPushes(), 1);
    }

    void noReadyWithin20SecondsShowsTheError()
    {
        VideoComposePage* page = open();
        QTRY_VERIFY(m_view);
        auto* timer = page->findChild<QTimer*>(QStringLiteral("videoComposeReadyTimeout"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 20000);
        QVERIFY(timer->isActive());
        QTRY_COMPARE(m_fixture.fake().count("GET", QStringLiteral("/files/v1")), 1);
        // The video is in; only "ready" is missing when the time runs out.
        QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
        timer->start(0);
        QTRY_VERIFY(page->loadFailed());
        QCOMPARE(page->errorText(),
                 std::optional<QString>(QStringLiteral("The composer didn't start. Try again.")));
        // "Try again" reloads without fetching the video again.
        page->retryLoad();
        QCOMPARE(m_view->loads, 2);
        m_view->post(Json{{"type", "ready"}});
        QTRY_COMPARE(m_view->sentOfType("init").size(), qsizetype(1));
        // The clip push reads the video once more; the init data is not read again.
        QTRY_COMPARE(m_view->assetPushes(), 1);
        QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/files/v1")), 2);
    }

    void savesRunOneAtATimeEachFromTheLast()
    {
        VideoComposePage* page = openReady();
        m_fixture.fake().on(
            "POST", QStringLiteral("/documents/v1/derived-video-version"),
            FakeService::Reply::json(
                Json{{"boundArtifact",
                      Json{{"artifactId", "v2"}, {"kind", "video"}, {"fileName", "clip.mp4"}}}})
                .withDelay(std::chrono::milliseconds(100)));
        m_fixture.fake().on(
            "POST", QStringLiteral("/documents/v2/derived-video-version"),
            FakeService::Reply::json(
                Json{{"boundArtifact",
                      Json{{"artifactId", "v3"}, {"kind", "video"}, {"fileName", "clip.mp4"}}}}));
        m_fixture.fake().on(
            "GET", QStringLiteral("/documents/v2"),
            VideoComposePageTest::composeDoc(
                Json{{"id", "v2"},
                     {"fileName", "clip.mp4"},
                     {"documentUrl",
                      (m_fixture.fake().baseUrl() + QStringLiteral("/files/v1")).toStdString()}}));
        const Json composition{{"tracks", Json::array()}};
        m_view->post(Json{{"type", "save"}, {"payload", Json{{"composition", composition}}}});
        m_view->post(
            Json{{"type", "save"},
                 {"payload", Json{{"composition", composition}, {"changeSummary", " b "}}}});
        QTRY_COMPARE(page->documentId(), QStringLiteral("v3"));
        QCOMPARE(
            m_fixture.fake().count("POST", QStringLiteral("/documents/v1/derived-video-version")),
            1);
        QCOMPARE(
            m_fixture.fake().count("POST", QStringLiteral("/documents/v2/derived-video-version")),
            1);
        QCOMPARE(shownToastTitles().count(QStringLiteral("Saved")), 2);
    }

    void anEmptySaveSaysSoAndUploadsNothing()
    {
        openReady();
        m_view->post(Json{{"type", "save"}, {"payload", Json{{"composition", Json::object()}}}});
        QTRY_VERIFY(shownToastTitles().contains(QStringLiteral("Could not save")));
        QCOMPARE(m_fixture.fake().count("POST", QStringLiteral("/upload/multiple")), 0);
    }

    void theFramesSaveWaits20SecondsThenDropsItsRequest()
    {
        VideoComposePage* page = openReady();
        bool failed = false;
        QString reason;
        auto run = [&]() -> QCoro::Task<void> {
            try {
                co_await page->requestSaveFromEditor();
            } catch (const std::exception& error) {
                failed = true;
                reason = QString::fromUtf8(error.what());
            }
        };
        AsyncErrors::detach(run());
        QCOMPARE(m_view->sentOfType("requestSave").size(), qsizetype(1));
        auto* timer = page->findChild<QTimer*>(QStringLiteral("videoComposeSaveTimeout"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 20000);
        timer->start(0);
        QTRY_VERIFY(failed);
        QCOMPARE(
            reason,
            QStringLiteral(
                "Couldn't reach the composer to save. Use its own Save button, or try again."));
        // A late "save" is the composer's own and reports for itself: never silently.
        m_view->post(Json{{"type", "save"}, {"payload", Json{{"composition", Json::object()}}}});
        QTRY_VERIFY(shownToastTitles().contains(QStringLiteral("Could not save")));
    }

    void theFramesSaveBeforeTheViewFails()
    {
        m_fixture.fake().on("GET", QStringLiteral("/files/v1"), FakeService::Reply::bytes("x"));
        VideoComposePage::setSiteLoaderForTesting(
            [] { return std::optional<QHash<QString, QByteArray>>(); });
        VideoComposePage* page = open();
        QTRY_VERIFY(page->loadFailed());
        bool failed = false;
        auto run = [&]() -> QCoro::Task<void> {
            try {
                co_await page->requestSaveFromEditor();
            } catch (const std::exception& error) {
                failed = QString::fromUtf8(error.what()) ==
                         QStringLiteral("The composer isn't ready yet.");
            }
        };
        TestAwait::awaitTask(run());
        QVERIFY(failed);
    }

    void aSecondRenderDuringABuildIsDropped()
    {
        VideoComposePage* page = openReady();
        m_fixture.fake().on("POST", QStringLiteral("/documents/v1/derived-video-version"),
                            FakeService::Reply::json(Json{{"message", "nope"}}, 500)
                                .withDelay(std::chrono::milliseconds(150)));
        m_fixture.fake().on("DELETE", QStringLiteral("/upload/up"),
                            FakeService::Reply::json(Json{{"ok", true}}));
        const Json composition{{"tracks", Json::array()}};
        m_view->post(Json{{"type", "render"}, {"payload", Json{{"composition", composition}}}});
        QVERIFY(page->isRendering());
        m_view->post(Json{{"type", "render"}, {"payload", Json{{"composition", composition}}}});
        QTRY_VERIFY(!page->isRendering());
        QCOMPARE(m_fixture.fake().count("POST", QStringLiteral("/upload/multiple")), 1);
        QVERIFY(shownToastTitles().contains(QStringLiteral("Could not build this video")));
    }

private:
    VideoComposePage* open()
    {
        m_view.clear();
        auto* page = new VideoComposePage(VideoComposePageArgs{QStringLiteral("v1"),
                                                               QStringLiteral("Launch clip"),
                                                               QStringLiteral("conv")},
                                          nullptr);
        m_host.reset(openOverlayWindow(page, QSize(1000, 700)));
        return page;
    }
    VideoComposePage* openReady()
    {
        VideoComposePage* page = open();
        if (!QTest::qWaitFor([this] { return bool(m_view); })) {
            return page;
        }
        m_view->post(Json{{"type", "ready"}});
        (void)QTest::qWaitFor([this] { return m_view->sentOfType("init").size() == 1; });
        return page;
    }

    DioTestSupport::Fixture m_fixture;
    std::unique_ptr<OverlayHost> m_host;
    QPointer<VideoComposePageTest::ComposeFakeView> m_view;
};

KELD_TEST(TestVideoComposePage);
#include "tst_video_compose_page.moc"
