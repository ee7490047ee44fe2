#include "support/test_registry.h"

#include "services/media/media_source_policy.h"
#include "services/media/media_staging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// What a player may be handed: web addresses with a host, and files the app staged itself, by
// their absolute path. The rows name the address a bound artifact, a document or a voice note
// could carry; "@staging" and "@dir" stand for the staging folder and the folder around it.
class TestMediaSourcePolicy final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The temporary folder with its links resolved, as the policy gives paths back.
    QString m_root;

    [[nodiscard]] QString staging() const { return m_root + QStringLiteral("/staging"); }
    [[nodiscard]] QString place(QString text) const
    {
        return text.replace(QStringLiteral("@staging"), staging())
            .replace(QStringLiteral("@dir"), m_root);
    }
    static void write(const QString& path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ID3");
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_root = QFileInfo(m_dir->path()).canonicalFilePath();
        QVERIFY(QDir().mkpath(staging() + QStringLiteral("/sub")));
        MediaStaging::setFolderForTesting(staging());
        write(staging() + QStringLiteral("/clip.mp3"));
        write(staging() + QStringLiteral("/sub/nested.mp3"));
        write(m_root + QStringLiteral("/outside.mp3"));
        QVERIFY(QFile::link(m_root + QStringLiteral("/outside.mp3"),
                            staging() + QStringLiteral("/link-out.mp3")));
        QVERIFY(QFile::link(staging() + QStringLiteral("/clip.mp3"),
                            staging() + QStringLiteral("/link-in.mp3")));
        QVERIFY(QFile::link(staging(), m_root + QStringLiteral("/staging-link")));
#ifdef Q_OS_UNIX
        QCOMPARE(
            ::mkfifo(QFile::encodeName(staging() + QStringLiteral("/pipe.mp3")).constData(), 0600),
            0);
#endif
    }
    void cleanup()
    {
        MediaStaging::setFolderForTesting({});
        m_dir.reset();
    }

    void onlyWebAddressesAndStagedFiles_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("played");
        const QString refused;
        QTest::newRow("https with a host") << "https://cdn.example.com/notes/briefing.mp3"
                                           << "https://cdn.example.com/notes/briefing.mp3";
        QTest::newRow("http with a host") << "http://127.0.0.1:8080/a.m4a"
                                          << "http://127.0.0.1:8080/a.m4a";
        QTest::newRow("scheme and host in capitals") << "HTTPS://Example.COM/a.mp3"
                                                     << "https://example.com/a.mp3";
        QTest::newRow("blanks around") << "  https://h.io/a%20b.mp3 "
                                       << "https://h.io/a%20b.mp3";
        QTest::newRow("web address that does not parse strictly")
            << "https://h.io/a b.mp3" << refused;
        QTest::newRow("web address without a host") << "http:///etc/passwd" << refused;
        QTest::newRow("lavfi filter graph that writes a file")
            << "av://lavfi:sine=d=0.2,ametadata=mode=add:key=x:value=$(id),"
               "ametadata=mode=print:file=@dir/.bashrc"
            << refused;
        QTest::newRow("lavfi scheme") << "lavfi://sine=d=0.2" << refused;
        QTest::newRow("file address of a staged file") << "file://@staging/clip.mp3" << refused;
        QTest::newRow("edit list") << "edl://@staging/clip.mp3,0,1" << refused;
        QTest::newRow("bytes in the address") << "memory://# mpv EDL v0" << refused;
        QTest::newRow("data address") << "data:audio/mpeg;base64,SUQz" << refused;
        QTest::newRow("other player scheme") << "ytdl://https://h.io/a" << refused;
        QTest::newRow("standard input") << "-" << refused;
        QTest::newRow("relative path") << "briefing.mp3" << refused;
        QTest::newRow("relative path into the folder") << "staging/clip.mp3" << refused;
        QTest::newRow("empty") << "" << refused;
        QTest::newRow("staged file") << "@staging/clip.mp3"
                                     << "@staging/clip.mp3";
        QTest::newRow("dot segments that stay inside") << "@staging/sub/../clip.mp3"
                                                       << "@staging/clip.mp3";
        QTest::newRow("dot segments that leave") << "@staging/../outside.mp3" << refused;
        QTest::newRow("file outside the folder") << "@dir/outside.mp3" << refused;
        QTest::newRow("file in a subfolder") << "@staging/sub/nested.mp3" << refused;
        QTest::newRow("link in the folder to a file outside") << "@staging/link-out.mp3" << refused;
        QTest::newRow("link in the folder to a staged file") << "@staging/link-in.mp3" << refused;
        QTest::newRow("the folder itself") << "@staging" << refused;
        QTest::newRow("missing file in the folder") << "@staging/gone.mp3" << refused;
#ifdef Q_OS_UNIX
        QTest::newRow("pipe in the folder") << "@staging/pipe.mp3" << refused;
#endif
    }
    void onlyWebAddressesAndStagedFiles()
    {
        QFETCH(QString, source);
        QFETCH(QString, played);
        const std::optional<QString> result = MediaSourcePolicy::playable(place(source));
        QCOMPARE(result.value_or(QString()), place(played));
        QCOMPARE(result.has_value(), !played.isEmpty());
    }

    // A folder of the app's own reached through a link is not trusted: the link could point
    // anywhere. A registered folder counts like the staging folder.
    void ownFoldersAreTheirOwnPlaces()
    {
        const QString linked = m_root + QStringLiteral("/staging-link");
        QVERIFY(!MediaSourcePolicy::playable(linked + QStringLiteral("/clip.mp3"), {linked}));
        const QString outside = m_root + QStringLiteral("/outside.mp3");
        QVERIFY(!MediaSourcePolicy::playable(outside));
        QCOMPARE(MediaSourcePolicy::playable(outside, {m_root}).value_or(QString()), outside);
        QVERIFY(MediaSourcePolicy::ownFolders().contains(staging()));
    }
};

KELD_TEST(TestMediaSourcePolicy);
#include "tst_media_source_policy.moc"
