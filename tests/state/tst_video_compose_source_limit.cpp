#include "services/tst_dio_client_support.h"
#include "support/await_task.h"
#include "support/test_registry.h"

#include "state/domain_services/video_compose_service.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// The composer reads its source video whole, to probe it, to send it to the page and to bind
// it: the source is held to the page's 80 MiB like every clip, refused before any download
// when its record says it is larger and as soon as a body passes the limit otherwise.
class TestVideoComposeSourceLimit final : public QObject {
    Q_OBJECT

    DioTestSupport::Fixture m_fixture;

    void serveSource(qint64 statedSize, const QByteArray& body)
    {
        Json data{{"id", "v1"},
                  {"fileName", "v.mp4"},
                  {"fileType", "video"},
                  {"mimeType", "video/mp4"},
                  {"createdAt", "2024-01-01T00:00:00Z"},
                  {"documentUrl",
                   (m_fixture.fake().baseUrl() + QStringLiteral("/files/v1")).toStdString()}};
        if (statedSize >= 0) {
            data["size"] = statedSize;
        }
        m_fixture.fake().on("GET", QStringLiteral("/documents/v1"),
                            FakeService::Reply::json(Json{{"status", "success"}, {"data", data}}));
        m_fixture.fake().on("GET", QStringLiteral("/files/v1"),
                            FakeService::Reply::bytes(body, 200, "video/mp4"));
    }

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        VideoComposeService::setProbeForTesting([](QString) -> QCoro::Task<VideoSourceInfo> {
            co_return VideoSourceInfo{640, 360, 4000, true};
        });
    }

    void cleanup()
    {
        VideoComposeService::setProbeForTesting({});
        m_fixture.tearDown();
    }

    void sourceWithinThePageLimit_data()
    {
        QTest::addColumn<qint64>("statedSize");
        QTest::addColumn<qint64>("bodySize");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("downloads");
        const qint64 limit = VideoComposeService::kMaxAssetBytes;
        QTest::newRow("stated above the limit") << limit + 1 << qint64(16) << false << 0;
        QTest::newRow("stated at the limit") << limit << qint64(16) << true << 2;
        QTest::newRow("no size stated, a body above the limit")
            << qint64(-1) << limit + 1 << false << 2;
        QTest::newRow("no size stated, a small body") << qint64(-1) << qint64(16) << true << 2;
    }

    // Opening the composer and reading the bytes for a bind take the same limit.
    void sourceWithinThePageLimit()
    {
        QFETCH(qint64, statedSize);
        QFETCH(qint64, bodySize);
        QFETCH(bool, opens);
        QFETCH(int, downloads);
        serveSource(statedSize, QByteArray(bodySize, 'v'));
        const QString tooLarge =
            QStringLiteral("This video is too large to compose here (over 80MB).");
        QString opened;
        try {
            (void)TestAwait::awaitTask(VideoComposeService::loadInitData(QStringLiteral("v1")));
        } catch (const VideoComposeError& error) {
            opened = error.message();
        }
        QCOMPARE(opened, opens ? QString() : tooLarge);
        QString read;
        try {
            QCOMPARE(
                TestAwait::awaitTask(VideoComposeService::fetchCurrentBytes(QStringLiteral("v1")))
                    .size(),
                bodySize);
        } catch (const VideoComposeError& error) {
            read = error.message();
        }
        QCOMPARE(read, opens ? QString() : tooLarge);
        QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/files/v1")), downloads);
    }
};

KELD_TEST(TestVideoComposeSourceLimit);
#include "tst_video_compose_source_limit.moc"
