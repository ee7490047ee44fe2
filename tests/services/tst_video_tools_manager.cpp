#include "support/await_task.h"
#include "support/fake_service.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

#include "services/media/video_tool_errors.h"
#include "services/media/video_tools_manager.h"
#include "services/media/video_tools_manifest.h"
#include "services/net/http_request.h"
#include "settle_task.h"
#include "tool_failure.h"
#include "utils/json_read.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <sys/time.h>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;

QString vtmHex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

void vtmWrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// A complete build folder holding both tools.
void vtmMakeBuild(const QString& root, const QString& name, const QByteArray& content = "old")
{
    const QString folder = root + u'/' + name;
    QVERIFY(QDir().mkpath(folder));
    vtmWrite(folder + u'/' + VideoToolsManager::ffmpegFileName(), content);
    vtmWrite(folder + u'/' + VideoToolsManager::ffprobeFileName(), content);
}

// Every entry of the folder, hidden ones too, by name.
QStringList vtmEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

void vtmSetModified(const QString& path, qint64 secondsSinceEpoch)
{
    const timeval times[2] = {{time_t(secondsSinceEpoch), 0}, {time_t(secondsSinceEpoch), 0}};
    QCOMPARE(::utimes(QFile::encodeName(path).constData(), times), 0);
}

struct VtmServedFile {
    QString name;
    QByteArray bytes;
    // Empty: the digest of the bytes.
    QString sha256 = {};
    bool withSize = true;
};

} // namespace

// The tools installer against manifests and builds served by the loopback service, into a
// tools root of its own.
class TestVideoToolsManager final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeService> m_service;
    QString m_root;

    VideoToolsManager& manager() { return VideoToolsManager::instance(); }

    [[nodiscard]] QString manifestPath() const
    {
        return QStringLiteral("/video-tools/") + VideoToolsManager::platformArch() +
               QStringLiteral("/latest.json");
    }

    // Serves the files under "/files/<name>" and gives their manifest.
    VideoToolsManifest serve(const QString& build, const QList<VtmServedFile>& files,
                             bool withNotice = false)
    {
        VideoToolsManifest manifest;
        manifest.build = build;
        for (const VtmServedFile& served : files) {
            const QString path = QStringLiteral("/files/") + served.name;
            m_service->on("GET", path,
                          FakeService::Reply::bytes(served.bytes, 200, "application/octet-stream"));
            VideoToolsFile file;
            file.name = served.name;
            file.url = m_service->url(path).toString();
            file.sha256 = served.sha256.isEmpty() ? vtmHex(served.bytes) : served.sha256;
            file.sizeBytes = served.withSize ? served.bytes.size() : 0;
            manifest.files.append(file);
        }
        if (withNotice) {
            m_service->on("GET", QStringLiteral("/files/NOTICE"),
                          FakeService::Reply::bytes("Licence notice"));
            manifest.notice = m_service->url(QStringLiteral("/files/NOTICE")).toString();
        }
        return manifest;
    }

    void serveManifest(const VideoToolsManifest& manifest)
    {
        Json files = Json::array();
        for (const VideoToolsFile& file : manifest.files) {
            Json entry = {{"name", file.name.toStdString()},
                          {"url", file.url.toStdString()},
                          {"sha256", file.sha256.toStdString()}};
            if (file.sizeBytes > 0) {
                entry["sizeBytes"] = file.sizeBytes;
            }
            files.push_back(entry);
        }
        Json body = {{"build", manifest.build.toStdString()}, {"files", files}};
        if (manifest.notice) {
            body["notice"] = manifest.notice->toStdString();
        }
        m_service->on("GET", manifestPath(), FakeService::Reply::json(body));
    }

    [[nodiscard]] QList<VtmServedFile> twoTools(const QByteArray& tag) const
    {
        return {{VideoToolsManager::ffmpegFileName(), QByteArray(3000, 'm') + tag},
                {VideoToolsManager::ffprobeFileName(), QByteArray(2000, 'p') + tag}};
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_root = m_dir->filePath(QStringLiteral("video-tools"));
        manager().setToolsRootForTesting(m_root);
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

    void names()
    {
        QCOMPARE(VideoToolsManager::joinPath(QStringLiteral("C:\\tools\\"), QStringLiteral("a")),
                 QStringLiteral("C:\\tools/a"));
        QCOMPARE(VideoToolsManager::joinPath(QStringLiteral("/t/"), QStringLiteral("a")),
                 QStringLiteral("/t/a"));
        QCOMPARE(VideoToolsManager::basename(QStringLiteral("C:\\x\\b-7")), QStringLiteral("b-7"));
        QCOMPARE(VideoToolsManager::basename(QStringLiteral("/x/b-7")), QStringLiteral("b-7"));
        QCOMPARE(VideoToolsManager::basename(QStringLiteral("b-7")), QStringLiteral("b-7"));
        QCOMPARE(manager().manifestUrl().path(), manifestPath());
    }

    void manifestReading_data()
    {
        // Written with ' for ".
        QTest::addColumn<QByteArray>("json");
        // "none", "error", or the names of the files read, joined by ",".
        QTest::addColumn<QString>("outcome");
        const QByteArray one = "{'name':'a','url':'https://h/a','sha256':'s','sizeBytes':1}";
        QTest::newRow("only file lacks sha256")
            << QByteArray("{'build':'b1','files':[{'name':'ffmpeg','url':'https://h/f'}]}")
            << "none";
        QTest::newRow("name of the wrong type makes it unreadable")
            << QByteArray("{'build':'b1','files':[{'name':7,'url':'u','sha256':'s'}]}") << "error";
        QTest::newRow("empty name only skips the entry")
            << QByteArray("{'build':'b1','files':[{'name':'','url':'u','sha256':'s'},"
                          "{'name':'ffprobe','url':'https://h/p','sha256':'s','sizeBytes':9},"
                          " 5]}")
            << "ffprobe";
        QTest::newRow("build missing") << QByteArray("{'files':[" + one + "]}") << "none";
        QTest::newRow("files not a list") << QByteArray("{'build':'b','files':{}}") << "none";
        QTest::newRow("license of the wrong type")
            << QByteArray("{'build':'b','license':1,'files':[" + one + "]}") << "error";
        QTest::newRow("name climbing out of the folder")
            << QByteArray("{'build':'b','files':[{'name':'../ffmpeg','url':'u','sha256':'s'}]}")
            << "error";
        QTest::newRow("name with a folder")
            << QByteArray("{'build':'b','files':[{'name':'bin/ffmpeg','url':'u','sha256':'s'}]}")
            << "error";
        QTest::newRow("name with a backslash")
            << QByteArray("{'build':'b','files':[{'name':'..\\\\ffmpeg','url':'u','sha256':'s'}]}")
            << "error";
        QTest::newRow("name ..")
            << QByteArray("{'build':'b','files':[{'name':'..','url':'u','sha256':'s'}]}")
            << "error";
        QTest::newRow("build ..") << QByteArray("{'build':'..','files':[" + one + "]}") << "error";
        QTest::newRow("build with a separator")
            << QByteArray("{'build':'../../x','files':[" + one + "]}") << "error";
    }
    void manifestReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, outcome);
        std::optional<VideoToolsManifest> manifest;
        try {
            manifest = VideoToolsManifest::fromJson(
                Json::parse(QByteArray(json).replace('\'', '"').toStdString()));
        } catch (const JsonReadError&) {
            QCOMPARE(QStringLiteral("error"), outcome);
            return;
        }
        if (!manifest) {
            QCOMPARE(QStringLiteral("none"), outcome);
            return;
        }
        QStringList names;
        for (const VideoToolsFile& file : manifest->files) {
            names.append(file.name);
        }
        QCOMPARE(names.join(u','), outcome);
    }

    void installedBuildNeedsNoNetwork()
    {
        vtmMakeBuild(m_root, QStringLiteral("b1"));
        bool told = false;
        TestAwait::awaitTask(manager().ensureTools(
            nullptr, [&told](double) { told = true; }, [&told](qint64) { told = true; }));
        QVERIFY(!told);
        QVERIFY(m_service->requests().isEmpty());
        QCOMPARE(manager().installedBuild(), QStringLiteral("b1"));
    }

    void installedDirIsTheNewestCompleteFolder()
    {
        vtmMakeBuild(m_root, QStringLiteral("a"));
        vtmMakeBuild(m_root, QStringLiteral("b"));
        vtmMakeBuild(m_root, QStringLiteral(".tmp-c-1"));
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("/d")));
        vtmWrite(m_root + QStringLiteral("/d/") + VideoToolsManager::ffmpegFileName(), "only one");
        vtmSetModified(m_root + QStringLiteral("/a"), 2000000000);
        vtmSetModified(m_root + QStringLiteral("/b"), 1900000000);
        vtmSetModified(m_root + QStringLiteral("/.tmp-c-1"), 2100000000);
        vtmSetModified(m_root + QStringLiteral("/d"), 2100000000);
        QCOMPARE(manager().installedToolsDir(), m_root + QStringLiteral("/a"));
        QVERIFY(QDir(m_root + QStringLiteral("/a")).removeRecursively());
        QCOMPARE(manager().installedToolsDir(), m_root + QStringLiteral("/b"));
    }

    // A first install: size told, progress from 0 to 1 never going down, the tools executable,
    // the notice beside them, a leftover temporary folder gone.
    void ensureToolsInstalls()
    {
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("/.tmp-old-9")));
        QList<VtmServedFile> files = twoTools("B");
        // An upper-case digest matches the computed one.
        files[1].sha256 = vtmHex(files[1].bytes).toUpper();
        const VideoToolsManifest manifest = serve(QStringLiteral("b2"), files, true);
        for (const VtmServedFile& file : files) {
            m_service->on("GET", QStringLiteral("/files/") + file.name,
                          FakeService::Reply::bytes(file.bytes).withTrickle(10000));
        }
        serveManifest(manifest);

        QList<double> progress;
        QList<qint64> sizes;
        TestAwait::awaitTask(manager().ensureTools(
            std::make_shared<HttpCancelToken>(), [&progress](double f) { progress.append(f); },
            [&sizes](qint64 total) { sizes.append(total); }));

        QCOMPARE(sizes, QList<qint64>{5002});
        QVERIFY(progress.size() > 2);
        QCOMPARE(progress.first(), 0.0);
        QCOMPARE(progress.last(), 1.0);
        for (qsizetype i = 1; i < progress.size(); ++i) {
            QVERIFY2(progress.at(i) >= progress.at(i - 1), "progress went down");
        }
        QCOMPARE(vtmEntries(m_root), QStringList{QStringLiteral("b2")});
        const QString build = m_root + QStringLiteral("/b2");
        QCOMPARE(manager().installedToolsDir(), build);
        QStringList expected{VideoToolsManager::ffmpegFileName(),
                             VideoToolsManager::ffprobeFileName(), QStringLiteral("NOTICE.txt")};
        expected.sort();
        QCOMPARE(vtmEntries(build), expected);
        for (const VtmServedFile& file : files) {
            const QString path = build + u'/' + file.name;
            QVERIFY(QFileInfo(path).isExecutable());
            QFile read(path);
            QVERIFY(read.open(QIODevice::ReadOnly));
            QCOMPARE(read.readAll(), file.bytes);
        }
    }

    // A file without its size is never downloaded: the size is what stops the download.
    void noSizesMeansNoInstall()
    {
        QList<VtmServedFile> files = twoTools("C");
        files[1].withSize = false;
        serveManifest(serve(QStringLiteral("b3"), files));
        bool told = false;
        QCOMPARE(toolFailure(manager().ensureTools(
                     nullptr, [&told](double) { told = true; }, [&told](qint64) { told = true; })),
                 QStringLiteral("Couldn't reach the download. Please check your connection and "
                                "try again."));
        QVERIFY(!told);
        QCOMPARE(m_service->count("GET", QStringLiteral("/files/") + files[0].name), 0);
        QVERIFY(!manager().installedBuild());
    }

    void newBuildReplacesTheOthers()
    {
        vtmMakeBuild(m_root, QStringLiteral("a1"));
        vtmMakeBuild(m_root, QStringLiteral("b4"), "stale copy of b4");
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("/.tmp-b4-5")));
        const VideoToolsManifest manifest = serve(QStringLiteral("b4"), twoTools("D"));
        TestAwait::awaitTask(manager().downloadAndInstall(manifest));
        QCOMPARE(vtmEntries(m_root), QStringList{QStringLiteral("b4")});
        QFile ffmpeg(m_root + QStringLiteral("/b4/") + VideoToolsManager::ffmpegFileName());
        QVERIFY(ffmpeg.open(QIODevice::ReadOnly));
        QCOMPARE(ffmpeg.readAll(), twoTools("D").first().bytes);
    }

    // A failed install leaves the earlier build as it was and no temporary folder.
    void failuresKeepTheOldBuild_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong digest") << "digest"
                                      << "The download didn't check out. Please try again.";
        QTest::newRow("server error") << "status"
                                      << "Download failed. Please try again.";
        QTest::newRow("cut connection") << "cut"
                                        << "Download failed. Please try again.";
        QTest::newRow("cancel during the second download") << "cancel"
                                                           << "Cancelled.";
    }
    void failuresKeepTheOldBuild()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        vtmMakeBuild(m_root, QStringLiteral("a1"));
        QList<VtmServedFile> files = twoTools("E");
        if (fault == QLatin1String("digest")) {
            files[1].sha256 = vtmHex("something else");
        }
        const VideoToolsManifest manifest = serve(QStringLiteral("b5"), files);
        const QString second = QStringLiteral("/files/") + files[1].name;
        const auto token = std::make_shared<HttpCancelToken>();
        if (fault == QLatin1String("status")) {
            m_service->on("GET", second, FakeService::Reply::empty(500));
        } else if (fault == QLatin1String("cut")) {
            m_service->on(
                "GET", second,
                FakeService::Reply::bytes(files[1].bytes).withCut(FakeService::Cut::midBody));
        } else if (fault == QLatin1String("cancel")) {
            m_service->on("GET", second, FakeService::Reply::hanging());
            connect(m_service.get(), &FakeService::requestReceived, this,
                    [token, second](const FakeService::RecordedRequest& request) {
                        if (request.path == second) {
                            QTimer::singleShot(0, [token] { token->cancel(); });
                        }
                    });
        }
        const QString raised = toolFailure(manager().downloadAndInstall(manifest, {}, token));
        QCOMPARE(raised, message);
        QCOMPARE(vtmEntries(m_root), QStringList{QStringLiteral("a1")});
        QCOMPARE(manager().installedBuild(), QStringLiteral("a1"));
        QFile old(m_root + QStringLiteral("/a1/") + VideoToolsManager::ffmpegFileName());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }

    // Names that would reach outside the tools root are refused before any path is made.
    void unsafeNamesAreRefused_data()
    {
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("file");
        QTest::newRow("file climbing out") << "b6"
                                           << "../escaped";
        QTest::newRow("file into a folder") << "b6"
                                            << "sub/escaped";
        QTest::newRow("file ..") << "b6"
                                 << "..";
        QTest::newRow("build climbing out") << "../escaped"
                                            << "ffmpeg";
        QTest::newRow("build .") << "."
                                 << "ffmpeg";
        QTest::newRow("build shaped like a temporary folder") << ".tmp-x"
                                                              << "ffmpeg";
    }
    void unsafeNamesAreRefused()
    {
        QFETCH(QString, build);
        QFETCH(QString, file);
        VideoToolsManifest manifest;
        manifest.build = build;
        VideoToolsFile entry;
        entry.name = file;
        entry.url = m_service->url(QStringLiteral("/files/x")).toString();
        entry.sha256 = vtmHex("x");
        entry.sizeBytes = 1;
        manifest.files.append(entry);
        m_service->on("GET", QStringLiteral("/files/x"), FakeService::Reply::bytes("x"));
        serveManifest(manifest);

        const QString viaManifest = toolFailure(manager().ensureTools(nullptr, {}, {}));
        QCOMPARE(viaManifest, QStringLiteral("Couldn't reach the download. Please check your "
                                             "connection and try again."));
        const QString direct = toolFailure(manager().downloadAndInstall(manifest));
        QVERIFY(!direct.isEmpty());
        QCOMPARE(m_service->count("GET", QStringLiteral("/files/x")), 0);
        QCOMPARE(vtmEntries(m_dir->path()), QStringList{});
        QVERIFY(!manager().installedToolsDir());
    }

    void oneInstallAtATime()
    {
        const QList<VtmServedFile> files = twoTools("F");
        serveManifest(serve(QStringLiteral("b7"), files));
        auto first = settle(manager().ensureTools(nullptr, {}, {}));
        auto second = settle(manager().ensureTools(nullptr, {}, {}));
        QTRY_VERIFY(first->done && second->done);
        QVERIFY(!first->error);
        QVERIFY(!second->error);
        QCOMPARE(m_service->count("GET", manifestPath()), 1);
        QCOMPARE(m_service->count("GET", QStringLiteral("/files/") + files[0].name), 1);
        QCOMPARE(vtmEntries(m_root), QStringList{QStringLiteral("b7")});
    }

    // The start-up check never installs: nothing is fetched without a build, and a newer build
    // is only reported.
    void startupCheckInstallsNothing()
    {
        const QList<VtmServedFile> files = twoTools("G");
        serveManifest(serve(QStringLiteral("b9"), files));
        TestAwait::awaitTask(VideoToolsManager::checkForUpdate());
        QVERIFY(m_service->requests().isEmpty());
        QVERIFY(!QFileInfo::exists(m_root));

        vtmMakeBuild(m_root, QStringLiteral("b8"));
        MessageCapture capture;
        TestAwait::awaitTask(VideoToolsManager::checkForUpdate());
        QCOMPARE(m_service->count("GET", manifestPath()), 1);
        QCOMPARE(m_service->count("GET", QStringLiteral("/files/") + files[0].name), 0);
        QCOMPARE(vtmEntries(m_root), QStringList{QStringLiteral("b8")});
        QVERIFY(capture.lines.join(u'\n').contains(
            QStringLiteral("[VideoTools] update available: b8 -> b9")));
    }

    void unreachableManifest()
    {
        m_service->on("GET", manifestPath(), FakeService::Reply::empty(503));
        const QString raised = toolFailure(manager().ensureTools(nullptr, {}, {}));
        QCOMPARE(raised, QStringLiteral("Couldn't reach the download. Please check your "
                                        "connection and try again."));
        QVERIFY(!manager().installedToolsDir());
    }
};

KELD_TEST(TestVideoToolsManager);
#include "tst_video_tools_manager.moc"
