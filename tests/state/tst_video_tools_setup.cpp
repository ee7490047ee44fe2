#include "support/fake_service.h"
#include "support/test_registry.h"

#include "services/media/video_tools_manager.h"
#include "state/artifact_panel/video_tools_setup.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

// The video tools' set-up as its dialog sees it: a failed download and its text, and a dialog
// closed while the download runs.
class TestVideoToolsSetup final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeService> m_service;

    [[nodiscard]] static QString manifestPath()
    {
        return QStringLiteral("/video-tools/") + VideoToolsManager::platformArch() +
               QStringLiteral("/latest.json");
    }

    // A manifest of both tools whose files are served by `reply`.
    void serveTools(const Reply& reply)
    {
        Json files = Json::array();
        for (const QString& name :
             {VideoToolsManager::ffmpegFileName(), VideoToolsManager::ffprobeFileName()}) {
            const QString path = QStringLiteral("/files/") + name;
            m_service->on("GET", path, reply);
            const QByteArray bytes(1000, 'x');
            files.push_back({{"name", name.toStdString()},
                             {"url", m_service->url(path).toString().toStdString()},
                             {"sha256", QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)
                                            .toHex()
                                            .toStdString()},
                             {"sizeBytes", bytes.size()}});
        }
        m_service->on("GET", manifestPath(), Reply::json({{"build", "b1"}, {"files", files}}));
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        VideoToolsManager::instance().setToolsRootForTesting(m_dir->filePath(QStringLiteral("t")));
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->listen());
        VideoToolsManager::instance().setDownloadHostForTesting(m_service->baseUrl());
    }

    void cleanup()
    {
        VideoToolsManager::instance().setToolsRootForTesting({});
        VideoToolsManager::instance().setDownloadHostForTesting({});
        m_service.reset();
        m_dir.reset();
    }

    // A download that fails shows the tools' own text and stays open for a retry.
    void aFailureShowsItsTextAndEndsNothing()
    {
        m_service->on("GET", manifestPath(), Reply::empty(503));
        VideoToolsSetup setup;
        QSignalSpy finished(&setup, &VideoToolsSetup::finished);
        setup.start();
        QCOMPARE(setup.phase(), VideoToolsSetup::Phase::running);
        QTRY_COMPARE_WITH_TIMEOUT(setup.phase(), VideoToolsSetup::Phase::failed, 5000);
        QCOMPARE(setup.error(), std::optional<QString>(QStringLiteral(
                                    "Couldn't reach the download. Please check your connection "
                                    "and try again.")));
        QCOMPARE(finished.count(), 0);
    }

    // The dialog closed mid-download: the download is aborted and nothing is announced after.
    void closedMidDownloadAbortsIt()
    {
        serveTools(Reply::hanging());
        auto setup = std::make_unique<VideoToolsSetup>();
        auto announced = std::make_shared<int>(0);
        connect(setup.get(), &VideoToolsSetup::changed, this, [announced] { ++*announced; });
        connect(setup.get(), &VideoToolsSetup::finished, this, [announced] { ++*announced; });
        setup->start();
        QTRY_VERIFY_WITH_TIMEOUT(
            m_service->count("GET",
                             QStringLiteral("/files/") + VideoToolsManager::ffmpegFileName()) +
                    m_service->count("GET", QStringLiteral("/files/") +
                                                VideoToolsManager::ffprobeFileName()) >
                0,
            5000);
        const int before = *announced;

        setup.reset();
        QCoreApplication::processEvents();
        QCOMPARE(*announced, before);
        // The download is over: a new set-up starts one of its own instead of joining it.
        m_service->on("GET", manifestPath(), Reply::empty(503));
        VideoToolsSetup again;
        again.start();
        QTRY_COMPARE_WITH_TIMEOUT(again.phase(), VideoToolsSetup::Phase::failed, 5000);
    }
};

KELD_TEST(TestVideoToolsSetup);
#include "tst_video_tools_setup.moc"
