#include <nlohmann/json.hpp>

#include "services/tst_dio_client_support.h"
#include "support/await_task.h"
#include "support/test_registry.h"
#include "support/video_document_reply.h"

#include "models/document.h"
#include "state/domain_services/video_compose_service.h"
#include "support/fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace VideoComposeServiceTest {

using Json = nlohmann::ordered_json;

FakeService::Reply composeDocumentReply(Json data)
{
    return videoDocumentReply(std::move(data), "job-1");
}

Json clip(qint64 start, qint64 in, qint64 out, double speed = 1)
{
    return Json{{"start", start}, {"sourceIn", in}, {"sourceOut", out}, {"speed", speed}};
}

Json oneTrack(const Json& clips)
{
    return Json{{"tracks", Json::array({Json{{"kind", "video"}, {"clips", clips}}})}};
}

FakeService::Reply bound(const char* id, const char* recipe = nullptr)
{
    Json body{
        {"boundArtifact", Json{{"artifactId", id}, {"kind", "video"}, {"fileName", "v.mp4"}}}};
    if (recipe) {
        body["recipeFileId"] = recipe;
    }
    return FakeService::Reply::json(body);
}

} // namespace VideoComposeServiceTest

// The composer's service against the fake service: opening a video, clips and their limit,
// binding with its clean-up, render jobs polled every two seconds, and the scenes-page check.
class TestVideoComposeService final : public QObject {
    Q_OBJECT
    using Json = nlohmann::ordered_json;

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_waits.clear();
        m_probedPath.clear();
        VideoComposeService::setProbeForTesting(
            [this](QString path) -> QCoro::Task<VideoSourceInfo> {
                m_probedPath = path;
                QFile file(path);
                m_probedBytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                m_probedPermissions = QFileInfo(path).permissions();
                co_return VideoSourceInfo{m_probeWidth, m_probeHeight, 4000, true};
            });
        VideoComposeService::setWaitForTesting(
            [this](std::chrono::milliseconds wait) -> QCoro::Task<void> {
                m_waits.append(int(wait.count()));
                m_fixture.clock().advance(wait);
                if (m_onWait) {
                    m_onWait(m_waits.size());
                }
                co_return;
            });
    }

    void cleanup()
    {
        VideoComposeService::setProbeForTesting({});
        VideoComposeService::setWaitForTesting({});
        m_onWait = {};
        m_fixture.tearDown();
    }

    void editableOnMobile_data()
    {
        using namespace VideoComposeServiceTest;
        QTest::addColumn<QString>("composition");
        QTest::addColumn<bool>("editable");
        auto text = [](const Json& j) { return QString::fromStdString(j.dump()); };
        QTest::newRow("no tracks") << text(Json::object()) << false;
        QTest::newRow("50 ms apart is editable")
            << text(oneTrack(Json::array({clip(0, 0, 1000), clip(1050, 0, 1000)}))) << true;
        QTest::newRow("51 ms apart is not")
            << text(oneTrack(Json::array({clip(0, 0, 1000), clip(1051, 0, 1000)}))) << false;
        QTest::newRow("speed 2 covers half its source")
            << text(oneTrack(Json::array({clip(0, 0, 4000, 2), clip(2000, 0, 1000)}))) << true;
        QTest::newRow("overlaps are no gap")
            << text(oneTrack(Json::array({clip(0, 0, 4000), clip(1000, 0, 1000)}))) << true;
        Json withText = oneTrack(Json::array({clip(0, 0, 1000)}));
        withText["tracks"].push_back(Json{{"kind", "text"}, {"clips", Json::array()}});
        QTest::newRow("a text track after the video") << text(withText) << false;
        Json emptyTransitions = oneTrack(Json::array());
        emptyTransitions["transitions"] = Json::array();
        QTest::newRow("empty transitions are allowed") << text(emptyTransitions) << true;
        Json captions = oneTrack(Json::array());
        captions["captions"] = nullptr;
        QTest::newRow("captions of any value") << text(captions) << false;
        Json twoVideo = oneTrack(Json::array());
        twoVideo["tracks"].push_back(Json{{"kind", "video"}});
        QTest::newRow("two video tracks") << text(twoVideo) << false;
    }
    void editableOnMobile()
    {
        QFETCH(QString, composition);
        QFETCH(bool, editable);
        QCOMPARE(VideoComposeService::isEditableOnMobile(Json::parse(composition.toStdString())),
                 editable);
    }

    void assetKindsAndMimeTypes()
    {
        const Json composition = Json::parse(R"({
          "tracks": [{"kind": "video", "clips": [{"assetId": "a", "assetKind": "image"},
                                                  {"assetId": "b"}, {"assetId": "a", "assetKind": "audio"}]}],
          "captions": {"assetId": "b"}})");
        const auto kinds = VideoComposeService::compositionAssetKinds(composition);
        QCOMPARE(kinds.size(), qsizetype(2));
        QCOMPARE(kinds[0], std::make_pair(QStringLiteral("a"), QStringLiteral("audio")));
        QCOMPARE(kinds[1], std::make_pair(QStringLiteral("b"), QStringLiteral("video")));
        QCOMPARE(VideoComposeService::guessMime(QStringLiteral("Clip.MOV")),
                 QStringLiteral("video/quicktime"));
        QCOMPARE(VideoComposeService::guessMime(QStringLiteral("clip")),
                 QStringLiteral("application/octet-stream"));
    }

    void opensAVideoWithAProbeThroughAPrivateFile()
    {
        using namespace VideoComposeServiceTest;
        const QString base = m_fixture.fake().baseUrl();
        m_fixture.fake().on(
            "GET", QStringLiteral("/documents/v1"),
            composeDocumentReply(
                Json{{"id", "v1"},
                     {"fileName", "v.mp4"},
                     {"mimeType", "video/mp4"},
                     {"documentUrl", (base + QStringLiteral("/files/v1")).toStdString()}}));
        m_fixture.fake().on("GET", QStringLiteral("/files/v1"),
                            FakeService::Reply::bytes("movie-bytes"));
        m_probeWidth = 720;
        m_probeHeight = 720;
        const VideoComposeInitData data =
            TestAwait::awaitTask(VideoComposeService::loadInitData(QStringLiteral("v1")));
        QVERIFY(!data.composition);
        QCOMPARE(data.assets.size(), qsizetype(1));
        QCOMPARE(data.sourceAsset.durationMs, std::optional<qint64>(4000));
        QVERIFY(data.canvas ==
                Json({{"preset", "landscape"}, {"width", 720}, {"height", 720}, {"fps", 30}}));
        QCOMPARE(m_probedBytes, QByteArray("movie-bytes"));
        QVERIFY(
            QFileInfo(m_probedPath).fileName().startsWith(QStringLiteral("quobel_compose_probe_")));
        QVERIFY(!(m_probedPermissions & (QFile::ReadOther | QFile::ReadGroup)));
        QVERIFY(!QFile::exists(m_probedPath));
    }

    void refusesWhatIsNoVideo()
    {
        using namespace VideoComposeServiceTest;
        m_fixture.fake().on(
            "GET", QStringLiteral("/documents/p1"),
            composeDocumentReply(Json{{"id", "p1"}, {"fileName", "p.png"}, {"fileType", "image"}}));
        for (const auto& [id, message] :
             {std::pair{QStringLiteral("p1"),
                        QStringLiteral("This isn't a video. There's nothing to compose.")},
              std::pair{QStringLiteral("gone"), QStringLiteral("Couldn't find that video.")}}) {
            try {
                (void)TestAwait::awaitTask(VideoComposeService::loadInitData(id));
                QFAIL("opened");
            } catch (const VideoComposeError& error) {
                QCOMPARE(error.message(), message);
            }
        }
    }

    void clipsAboveTheLimitAreRefused_data()
    {
        QTest::addColumn<qint64>("statedSize");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("downloaded");
        QTest::newRow("83,886,081 bytes stated") << qint64(83886081) << true << false;
        QTest::newRow("exactly 83,886,080 stated") << qint64(83886080) << false << true;
        QTest::newRow("no size stated") << qint64(-1) << false << true;
    }
    void clipsAboveTheLimitAreRefused()
    {
        using namespace VideoComposeServiceTest;
        QFETCH(qint64, statedSize);
        QFETCH(bool, refused);
        QFETCH(bool, downloaded);
        Json doc{{"id", "c1"},
                 {"fileName", "big.MOV"},
                 {"documentUrl",
                  (m_fixture.fake().baseUrl() + QStringLiteral("/files/c1")).toStdString()}};
        if (statedSize >= 0) {
            doc["size"] = statedSize;
        }
        m_fixture.fake().on("GET", QStringLiteral("/documents/c1"), composeDocumentReply(doc));
        m_fixture.fake().on("GET", QStringLiteral("/files/c1"), FakeService::Reply::bytes("clip"));
        try {
            const VideoComposeAssetData data =
                TestAwait::awaitTask(VideoComposeService::fetchAssetData(QStringLiteral("c1")));
            QVERIFY(!refused);
            QCOMPARE(data.mime, QStringLiteral("video/quicktime"));
            QCOMPARE(data.base64(), QByteArray("clip").toBase64());
        } catch (const VideoComposeError& error) {
            QVERIFY(refused);
            QCOMPARE(error.message(),
                     QStringLiteral("big.MOV is too large to preview here (over 80MB). "
                                    "The built video will still include it."));
        }
        QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/files/c1")), downloaded ? 1 : 0);
    }

    void aBindWhosePostFailsDeletesItsUpload()
    {
        m_fixture.fake().on(
            "POST", QStringLiteral("/upload/multiple"),
            FakeService::Reply::json(
                Json{{"data", Json::array({Json{{"id", "up-7"}, {"url", "https://f/7"}}})}}));
        m_fixture.fake().on("POST", QStringLiteral("/documents/v1/derived-video-version"),
                            FakeService::Reply::json(Json{{"message", "no"}}, 500));
        m_fixture.fake().on("DELETE", QStringLiteral("/upload/up-7"),
                            FakeService::Reply::json(Json{{"ok", true}}));
        bool failed = false;
        try {
            (void)TestAwait::awaitTask(VideoComposeService::bindRecipe(
                Json{{"tracks", Json::array()}}, std::nullopt, QByteArray("video"),
                QStringLiteral("v1"), std::nullopt, QStringLiteral("My video")));
        } catch (const std::exception&) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(m_fixture.fake().count("DELETE", QStringLiteral("/upload/up-7")), 1);
        // The upload carried the video under the title's file name.
        QVERIFY(m_fixture.fake().requests().at(0).body.contains("My video.mp4"));
    }

    void renderJobsArePolledEveryTwoSeconds()
    {
        using namespace VideoComposeServiceTest;
        prepareBuild();
        m_fixture.fake().on(
            "GET", QStringLiteral("/render/jobs/job-9"),
            QList<FakeService::Reply>{
                FakeService::Reply::json(Json{{"status", "QUEUED"}}),
                FakeService::Reply::json(Json{{"status", "RUNNING"}, {"progress", 0.5}}),
                FakeService::Reply::json(
                    Json{{"status", "SUCCEEDED"}, {"outputFileId", "out-1"}})});
        m_fixture.fake().on("POST", QStringLiteral("/documents/b1/derived-video-version"),
                            bound("built-1"));
        QStringList labels;
        const BoundArtifact built = TestAwait::awaitTask(VideoComposeService::buildVideo(
            Json{{"tracks", Json::array()}}, nullptr, QStringLiteral("conv"), QStringLiteral("v1"),
            [] { return false; },
            [&labels](const QString& label, std::optional<double>) { labels.append(label); },
            QStringLiteral("Clip")));
        QCOMPARE(built.artifactId(), QStringLiteral("built-1"));
        QCOMPARE(labels, (QStringList{QStringLiteral("Preparing"), QStringLiteral("Building"),
                                      QStringLiteral("Queued"), QStringLiteral("Building"),
                                      QStringLiteral("Finishing"), QStringLiteral("Finishing")}));
        QCOMPARE(m_waits, (QList<int>{2000, 2000}));
        QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/render/jobs/job-9")), 3);
        // The rendered file derives from the bound version, not the first document.
        QCOMPARE(
            m_fixture.fake().count("POST", QStringLiteral("/documents/b1/derived-video-version")),
            1);
    }

    void aBuildStopsWithinOneReadingOfLeaving()
    {
        prepareBuild();
        m_fixture.fake().on("GET", QStringLiteral("/render/jobs/job-9"),
                            FakeService::Reply::json(Json{{"status", "RUNNING"}}));
        bool gone = false;
        m_onWait = [&gone](qsizetype waits) {
            if (waits == 2) {
                gone = true;
            }
        };
        try {
            (void)TestAwait::awaitTask(VideoComposeService::buildVideo(
                Json{{"tracks", Json::array()}}, nullptr, std::nullopt, QStringLiteral("v1"),
                [&gone] { return gone; }, {}, QStringLiteral("Clip")));
            QFAIL("built");
        } catch (const VideoComposeError& error) {
            QCOMPARE(error.message(), QStringLiteral("Cancelled."));
        }
        // Left during the second wait: no reading after it.
        QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/render/jobs/job-9")), 2);
    }

    void aBuildGivesUpAfter600Seconds()
    {
        prepareBuild();
        m_fixture.fake().on("GET", QStringLiteral("/render/jobs/job-9"),
                            FakeService::Reply::json(Json{{"status", "WAITING_FOR_GPU"}}));
        QStringList labels;
        try {
            (void)TestAwait::awaitTask(VideoComposeService::buildVideo(
                Json{{"tracks", Json::array()}}, nullptr, std::nullopt, QStringLiteral("v1"),
                [] { return false; },
                [&labels](const QString& label, std::optional<double>) { labels.append(label); },
                QStringLiteral("Clip")));
            QFAIL("built");
        } catch (const VideoComposeError& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("This is taking longer than expected. The build "
                                    "is still running. Check back in a bit."));
        }
        QCOMPARE(m_waits.size(), qsizetype(301));
        QVERIFY(labels.contains(QStringLiteral("WAITING_FOR_GPU")));
    }

    void failedAndEmptyJobs_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("message");
        QTest::newRow("failed with a reason")
            << QStringLiteral(R"({"status":"FAILED","message":"Codec"})")
            << QStringLiteral("Codec");
        QTest::newRow("failed without") << QStringLiteral(R"({"status":"FAILED"})")
                                        << QStringLiteral("Couldn't build the video.");
        QTest::newRow("no output")
            << QStringLiteral(R"({"status":"SUCCEEDED"})")
            << QStringLiteral("The build finished but didn't return a video.");
        QTest::newRow("empty reading")
            << QStringLiteral("{}") << QStringLiteral("I didn't get a status back for that build.");
    }
    void failedAndEmptyJobs()
    {
        QFETCH(QString, reading);
        QFETCH(QString, message);
        prepareBuild();
        m_fixture.fake().on("GET", QStringLiteral("/render/jobs/job-9"),
                            FakeService::Reply::json(Json::parse(reading.toStdString())));
        try {
            (void)TestAwait::awaitTask(VideoComposeService::buildVideo(
                Json{{"tracks", Json::array()}}, nullptr, std::nullopt, QStringLiteral("v1"),
                [] { return false; }, {}, QStringLiteral("Clip")));
            QFAIL("built");
        } catch (const VideoComposeError& error) {
            QCOMPARE(error.message(), message);
        }
    }

    // The local service's video for the composer: its first version has no composition, its
    // saved version has one the scenes page can edit.
    void theLocalServicesVideoReadsAsTheScenesPageNeeds()
    {
        const Json table = Fixtures::json(QStringLiteral("local-service/routes.json"));
        std::optional<Json> first;
        std::optional<Json> saved;
        for (const Json& route : table.at("api")) {
            const std::string path = route.value("path", std::string());
            if (route.value("method", std::string("GET")) != "GET" || !route.contains("body")) {
                continue;
            }
            if (path == "/documents/art-205") {
                first = route.at("body").at("data");
            } else if (path == "/documents/art-205-v2") {
                saved = route.at("body").at("data");
            }
        }
        QVERIFY(first && saved);
        const Document video = Document::fromJson(*first);
        QVERIFY(VideoComposeService::looksLikeVideo(video));
        QVERIFY(video.documentUrl().has_value());
        const Document version = Document::fromJson(*saved);
        QVERIFY(version.metadata() && version.metadata()->find("recipeFileId") != nullptr);
        const Json composition =
            Fixtures::json(QStringLiteral("local-service/video_recipe_205.json"));
        QVERIFY(VideoComposeService::isEditableOnMobile(composition));
    }

private:
    void prepareBuild()
    {
        using namespace VideoComposeServiceTest;
        const QString base = m_fixture.fake().baseUrl();
        m_fixture.fake().on(
            "GET", QStringLiteral("/documents/v1"),
            composeDocumentReply(
                Json{{"id", "v1"},
                     {"fileName", "v.mp4"},
                     {"documentUrl", (base + QStringLiteral("/files/v1")).toStdString()}}));
        m_fixture.fake().on("GET", QStringLiteral("/files/v1"), FakeService::Reply::bytes("movie"));
        m_fixture.fake().on(
            "POST", QStringLiteral("/upload/multiple"),
            FakeService::Reply::json(
                Json{{"data", Json::array({Json{{"id", "up-1"}, {"url", "https://f/1"}}})}}));
        m_fixture.fake().on("POST", QStringLiteral("/documents/v1/derived-video-version"),
                            bound("b1", "recipe-1"));
        m_fixture.fake().on("POST", QStringLiteral("/render/jobs"),
                            FakeService::Reply::json(Json{{"jobId", "job-9"}}));
    }

    DioTestSupport::Fixture m_fixture;
    QList<int> m_waits;
    std::function<void(qsizetype)> m_onWait;
    QString m_probedPath;
    QByteArray m_probedBytes;
    QFile::Permissions m_probedPermissions;
    int m_probeWidth = 1280;
    int m_probeHeight = 720;
};

KELD_TEST(TestVideoComposeService);
#include "tst_video_compose_service.moc"
