#include "support/await_task.h"
#include "support/fake_service.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

#include "services/media/tool_download.h"
#include "services/media/video_tool_errors.h"
#include "services/media/video_tools_manager.h"
#include "services/media/video_tools_manifest.h"
#include "settle_task.h"
#include "tool_failure.h"
#include "utils/http_access.h"
#include "utils/json_read.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace {

QString vlHex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray vlRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// What a tools download takes from its host: only the size the manifest announces (a host that
// sends more is cut off as soon as it does), from https addresses, within a total time, and a
// notice of at most 64 KiB.
class TestVideoToolsLimits final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeService> m_service;
    LazyHttpAccess m_network;

    VideoToolsManager& manager() { return VideoToolsManager::instance(); }
    QString root() const { return m_dir->filePath(QStringLiteral("video-tools")); }

    // A manifest of both tools, each announced at `announced` bytes; the tools' routes are the
    // caller's.
    VideoToolsManifest manifestOf(const QByteArray& ffmpeg, const QByteArray& ffprobe,
                                  qint64 announced = -1)
    {
        VideoToolsManifest manifest;
        manifest.build = QStringLiteral("b1");
        for (const auto& [name, bytes] :
             {std::pair{VideoToolsManager::ffmpegFileName(), ffmpeg},
              std::pair{VideoToolsManager::ffprobeFileName(), ffprobe}}) {
            VideoToolsFile file;
            file.name = name;
            file.url = m_service->url(QStringLiteral("/files/") + name).toString();
            file.sha256 = vlHex(bytes);
            file.sizeBytes = announced > 0 ? announced : bytes.size();
            manifest.files.append(file);
        }
        return manifest;
    }

    void serveTools(const QByteArray& ffmpeg, const QByteArray& ffprobe)
    {
        m_service->on("GET", QStringLiteral("/files/") + VideoToolsManager::ffmpegFileName(),
                      Reply::bytes(ffmpeg, 200, "application/octet-stream"));
        m_service->on("GET", QStringLiteral("/files/") + VideoToolsManager::ffprobeFileName(),
                      Reply::bytes(ffprobe, 200, "application/octet-stream"));
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        manager().setToolsRootForTesting(root());
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->listen());
        manager().setDownloadHostForTesting(m_service->baseUrl());
    }

    void cleanup()
    {
        manager().setToolsRootForTesting({});
        manager().setDownloadHostForTesting({});
        m_service.reset();
        m_dir.reset();
    }

    void manifestFiles_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<bool>("read");
        QTest::newRow("https with a size")
            << "https://tools.example/ffmpeg" << QByteArray("10") << true;
        QTest::newRow("loopback http")
            << "http://127.0.0.1:8080/ffmpeg" << QByteArray("10") << true;
        QTest::newRow("plain http") << "http://tools.example/ffmpeg" << QByteArray("10") << false;
        QTest::newRow("another scheme")
            << "ftp://tools.example/ffmpeg" << QByteArray("10") << false;
        QTest::newRow("no size") << "https://tools.example/ffmpeg" << QByteArray() << false;
        QTest::newRow("size zero") << "https://tools.example/ffmpeg" << QByteArray("0") << false;
        QTest::newRow("negative size")
            << "https://tools.example/ffmpeg" << QByteArray("-5") << false;
        QTest::newRow("size as text")
            << "https://tools.example/ffmpeg" << QByteArray("\"10\"") << false;
        QTest::newRow("size past the ceiling")
            << "https://tools.example/ffmpeg" << QByteArray::number(300LL * 1024 * 1024 + 1)
            << false;
    }

    // A file entry is read only with a secure address and a size within the ceiling; any
    // other makes the whole manifest unreadable.
    void manifestFiles()
    {
        QFETCH(QString, url);
        QFETCH(QByteArray, size);
        QFETCH(bool, read);
        QByteArray entry = "{\"name\":\"ffmpeg\",\"url\":\"" + url.toUtf8() + "\",\"sha256\":\"s\"";
        if (!size.isEmpty()) {
            entry += ",\"sizeBytes\":" + size;
        }
        const QByteArray text = "{\"build\":\"b1\",\"files\":[" + entry + "}]}";
        std::optional<VideoToolsManifest> manifest;
        bool refused = false;
        try {
            manifest = VideoToolsManifest::fromJson(Json::parse(text.toStdString()));
        } catch (const JsonReadError&) {
            refused = true;
        }
        QCOMPARE(!refused && manifest.has_value(), read);
        if (read) {
            QCOMPARE(manifest->files.value(0).sizeBytes, size.toLongLong());
        }
    }

    void hostSendingMore_data()
    {
        QTest::addColumn<bool>("announced");
        // Without a length the body runs on (here it would never end).
        QTest::newRow("streamed on past the size") << false;
        QTest::newRow("announcing more than the size") << true;
    }

    // A host that sends past the announced size is cut off at once: nothing past the size
    // reaches the disk, and the install fails without waiting for the rest.
    void hostSendingMore()
    {
        QFETCH(bool, announced);
        const QByteArray ffmpeg(1000, 'm');
        const QString path = QStringLiteral("/files/") + VideoToolsManager::ffmpegFileName();
        if (announced) {
            m_service->on("GET", path, Reply::bytes(QByteArray(400000, 'm')));
        } else {
            m_service->on("GET", path,
                          Reply::stream({{QByteArray(4000, 'm')}, {QByteArray(4000, 'm')}})
                              .withCutAfter(8000, FakeService::Cut::hang));
        }
        m_service->on("GET", QStringLiteral("/files/") + VideoToolsManager::ffprobeFileName(),
                      Reply::bytes("p"));
        MessageCapture capture;
        auto install = settle(manager().downloadAndInstall(manifestOf(ffmpeg, "p")));
        QTRY_VERIFY_WITH_TIMEOUT(install->done, 10000);
        QString failure;
        try {
            std::rethrow_exception(install->error);
        } catch (const VideoToolError& error) {
            failure = error.message();
        } catch (...) {
        }
        QCOMPARE(failure, QStringLiteral("Download failed. Please try again."));
        QVERIFY(capture.lines.join(u'\n').contains(
            QStringLiteral("The reply was larger than 1000 bytes")));
        QVERIFY(!manager().installedToolsDir());
        QCOMPARE(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());

        // The same cut-off, one level down: the file holds at most the cap.
        const QString file = m_dir->filePath(QStringLiteral("one"));
        QString error;
        try {
            TestAwait::awaitTask(ToolDownload::fetchToFile(m_network.get(), m_service->url(path),
                                                           file, ToolDownload::Options{}, 1000));
        } catch (const ToolDownload::Error& raised) {
            error = raised.text();
        }
        QCOMPARE(error, QStringLiteral("The reply was larger than 1000 bytes"));
        QVERIFY(vlRead(file).size() <= 1000);
    }

    // A body shorter than announced fails as a download that didn't check out.
    void shorterThanAnnounced()
    {
        serveTools("mmmm", "pppp");
        const QString failure =
            toolFailure(manager().downloadAndInstall(manifestOf("mmmm", "pppp", 10)));
        QCOMPARE(failure, QStringLiteral("The download didn't check out. Please try again."));
        QVERIFY(!manager().installedToolsDir());
    }

    // However steadily it trickles in, a download ends at its total limit.
    void totalTimeLimit()
    {
        m_service->on("GET", QStringLiteral("/slow"),
                      Reply::bytes(QByteArray(100000, 's')).withTrickle(1000));
        ToolDownload::Options options;
        options.receiveTimeout = std::chrono::milliseconds(5000);
        options.totalTimeout = std::chrono::milliseconds(300);
        QString error;
        try {
            TestAwait::awaitTask(ToolDownload::fetchToFile(
                m_network.get(), m_service->url(QStringLiteral("/slow")),
                m_dir->filePath(QStringLiteral("slow")), options, 100000));
        } catch (const ToolDownload::Error& raised) {
            error = raised.text();
        }
        QCOMPARE(error, QStringLiteral("The download timed out"));
    }

    void notice_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a short notice") << "served" << 2000 << true;
        QTest::newRow("exactly 64 KiB") << "served" << 64 * 1024 << true;
        QTest::newRow("past 64 KiB") << "served" << 64 * 1024 + 1 << false;
        QTest::newRow("plain http") << "http://tools.invalid/NOTICE" << 10 << false;
    }

    // The notice is capped and taken from a secure address only; without it the tools still
    // install, and no part of a refused notice stays beside them.
    void notice()
    {
        QFETCH(QString, where);
        QFETCH(int, size);
        QFETCH(bool, kept);
        serveTools("mm", "pp");
        m_service->on("GET", QStringLiteral("/files/NOTICE"), Reply::bytes(QByteArray(size, 'n')));
        VideoToolsManifest manifest = manifestOf("mm", "pp");
        manifest.notice = where == QLatin1String("served")
                              ? m_service->url(QStringLiteral("/files/NOTICE")).toString()
                              : where;
        QCOMPARE(toolFailure(manager().downloadAndInstall(manifest)), QString());
        QCOMPARE(manager().installedBuild(), QStringLiteral("b1"));
        const QString notice = root() + QStringLiteral("/b1/NOTICE.txt");
        QCOMPARE(QFileInfo::exists(notice), kept);
        if (kept) {
            QCOMPARE(vlRead(notice).size(), qsizetype(size));
        }
    }
};

KELD_TEST(TestVideoToolsLimits);
#include "tst_video_tools_limits.moc"
