#include "services/tst_dio_client_support.h"
#include "support/test_registry.h"
#include "support/video_document_reply.h"

#include "state/studio/video_compose_controller.h"

#include <QTest>

#include <memory>

namespace VideoComposeControllerTest {

using Json = nlohmann::ordered_json;

Json clip(const char* id, qint64 start, qint64 length)
{
    return Json{{"id", id}, {"start", start}, {"sourceIn", 0}, {"sourceOut", length}, {"speed", 1}};
}

Json track(const char* id, const char* kind, const Json& clips)
{
    return Json{{"id", id}, {"kind", kind}, {"clips", clips}};
}

QStringList idsOf(const Json& clips)
{
    QStringList ids;
    for (const Json& one : clips) {
        ids.append(QString::fromStdString(one.at("id").get<std::string>()));
    }
    return ids;
}

} // namespace VideoComposeControllerTest

// The scenes read of the composer's controller against the fake service: what the list can
// edit and which music it shows, and a read dropped with its controller.
class TestVideoComposeController final : public QObject {
    Q_OBJECT
    using Json = nlohmann::ordered_json;

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    void scenesOfAComposition_data()
    {
        using namespace VideoComposeControllerTest;
        QTest::addColumn<QByteArray>("recipe");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QStringList>("music");
        const Json video =
            track("v", "video", Json::array({clip("a", 0, 4000), clip("b", 4000, 3000)}));
        QTest::newRow("music of every audio track, in order, objects only")
            << QByteArray::fromStdString(
                   Json{{"tracks",
                         Json::array({video,
                                      track("m", "audio", Json::array({clip("song", 0, 9000), 7})),
                                      track("n", "audio", Json::array({clip("bell", 100, 500)}))})}}
                       .dump())
            << true << QStringList{QStringLiteral("song"), QStringLiteral("bell")};
        QTest::newRow("a text track is not editable, its music still shows")
            << QByteArray::fromStdString(
                   Json{{"tracks",
                         Json::array({video, track("t", "text", Json::array()),
                                      track("m", "audio", Json::array({clip("song", 0, 9000)}))})}}
                       .dump())
            << false << QStringList{QStringLiteral("song")};
        QTest::newRow("no recipe") << QByteArray() << false << QStringList{};
    }
    void scenesOfAComposition()
    {
        QFETCH(QByteArray, recipe);
        QFETCH(bool, editable);
        QFETCH(QStringList, music);
        serveVideo(recipe);
        VideoComposeController controller;
        auto reading = controller.loadScenes(QStringLiteral("v1"));
        QVERIFY(controller.isLoading());
        RequestOutcome<VideoComposeController::Scenes> outcome =
            TestAwait::awaitTask(std::move(reading));
        QVERIFY(outcome.succeeded());
        QVERIFY(!controller.isLoading());
        QCOMPARE(outcome.value().composition.has_value(), !recipe.isEmpty());
        QCOMPARE(outcome.value().editable, editable);
        QCOMPARE(VideoComposeControllerTest::idsOf(outcome.value().audioClips), music);
    }

    // A read whose controller is destroyed is dropped, never handed an answer.
    void aReadOutlivingItsControllerIsDropped()
    {
        serveVideo({}, std::chrono::milliseconds(200));
        auto controller = std::make_unique<VideoComposeController>();
        auto reading = controller->loadScenes(QStringLiteral("v1"));
        QTRY_COMPARE(m_fixture.fake().count("GET", QStringLiteral("/documents/v1")), 1);
        controller.reset();
        const RequestOutcome<VideoComposeController::Scenes> outcome =
            TestAwait::awaitTask(std::move(reading));
        QVERIFY(outcome.dropped());
    }

private:
    // The video v1, with a recipe holding `recipe` unless it is empty.
    void serveVideo(const QByteArray& recipe,
                    std::chrono::milliseconds delay = std::chrono::milliseconds(0))
    {
        using namespace VideoComposeControllerTest;
        const QString base = m_fixture.fake().baseUrl();
        Json document{{"id", "v1"},
                      {"fileName", "clip.mp4"},
                      {"mimeType", "video/mp4"},
                      {"documentUrl", (base + QStringLiteral("/files/v1")).toStdString()}};
        if (!recipe.isEmpty()) {
            document["metadata"] = Json{{"recipeFileId", "r-v1"}};
        }
        m_fixture.fake().on("GET", QStringLiteral("/documents/v1"),
                            videoDocumentReply(document).withDelay(delay));
        m_fixture.fake().on("GET", QStringLiteral("/files/v1"), FakeService::Reply::bytes("movie"));
        m_fixture.fake().on(
            "GET", QStringLiteral("/documents/r-v1"),
            videoDocumentReply(
                Json{{"id", "r-v1"},
                     {"fileName", "recipe.json"},
                     {"fileType", "document"},
                     {"mimeType", "application/json"},
                     {"documentUrl", (base + QStringLiteral("/files/r-v1")).toStdString()}}));
        m_fixture.fake().on("GET", QStringLiteral("/files/r-v1"),
                            FakeService::Reply::bytes(recipe));
    }

    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestVideoComposeController);
#include "tst_video_compose_controller.moc"
