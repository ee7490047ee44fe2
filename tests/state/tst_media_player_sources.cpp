#include "support/await_task.h"
#include "support/test_registry.h"

#include "services/media/media_source_policy.h"
#include "state/media/media_preview_player.h"
#include "state/office/task_voice_playback.h"

#include <QMetaObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Loads at once and records what it is asked to do.
class SourcesScriptedPlayer final : public MediaPreviewPlayer {
public:
    explicit SourcesScriptedPlayer(QStringList* log)
        : m_log(log)
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_ready = true;
                Q_EMIT ready();
            },
            Qt::QueuedConnection);
    }

    [[nodiscard]] bool isReady() const override { return m_ready; }
    [[nodiscard]] bool isPlaying() const override { return m_playing; }
    [[nodiscard]] qint64 positionMs() const override { return 0; }
    [[nodiscard]] qint64 durationMs() const override { return 1000; }
    void play() override
    {
        m_playing = true;
        m_log->append(QStringLiteral("play"));
    }
    void pause() override { m_playing = false; }
    void seek(qint64) override {}
    void setSpeed(double) override {}
    void setVolume(double) override {}
    void setClip(qint64, qint64) override {}

private:
    QStringList* m_log;
    bool m_ready = false;
    bool m_playing = false;
};

} // namespace

// The two doors to a player in the state layer, the preview player's factory and the task voice
// notes' playback: an address the media rule refuses reaches no factory (the tests' own ones
// included), and the caller sees a failure; a web address plays as before.
class TestMediaPlayerSources final : public QObject {
    Q_OBJECT

    QStringList m_made;
    QStringList m_log;

    std::unique_ptr<MediaPreviewPlayer> make(const QString& source)
    {
        m_made.append(source);
        return std::make_unique<SourcesScriptedPlayer>(&m_log);
    }

private Q_SLOTS:
    void init()
    {
        m_made.clear();
        m_log.clear();
        MediaPreviewPlayer::setFactory(
            [this](MediaPreviewPlayer::Kind, const QString& source) { return make(source); });
    }
    void cleanup() { MediaPreviewPlayer::setFactory({}); }

    void refusedAddressesReachNoPlayer_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("lavfi filter graph that writes a file")
            << "av://lavfi:sine=d=0.2,ametadata=mode=print:file=/tmp/.bashrc";
        QTest::newRow("lavfi scheme") << "lavfi://sine=d=0.2";
        QTest::newRow("file address") << "file:///etc/passwd";
        QTest::newRow("edit list") << "edl:///etc/passwd,0,1";
        QTest::newRow("bytes in the address") << "memory://# mpv EDL v0";
        QTest::newRow("relative path") << "notes/briefing.mp3";
    }
    void refusedAddressesReachNoPlayer()
    {
        QFETCH(QString, address);
        const std::unique_ptr<MediaPreviewPlayer> player =
            MediaPreviewPlayer::create(MediaPreviewPlayer::Kind::audio, address);
        QVERIFY(player);
        QSignalSpy failed(player.get(), &MediaPreviewPlayer::failed);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), MediaSourcePolicy::refusalText());
        QVERIFY(!player->isReady());

        TaskVoicePlayback playback([this](const QString& url) { return make(url); });
        QVERIFY(!TestAwait::awaitTask(playback.toggle(QStringLiteral("v1"), address)));
        QVERIFY(!playback.playingId());
        QCOMPARE(m_made, QStringList());
    }

    void webAddressesPlay()
    {
        const QString address = QStringLiteral("HTTPS://cdn.example.com/notes/one.m4a");
        const QString encoded = QStringLiteral("https://cdn.example.com/notes/one.m4a");
        const std::unique_ptr<MediaPreviewPlayer> player =
            MediaPreviewPlayer::create(MediaPreviewPlayer::Kind::audio, address);
        QVERIFY(player);
        QTRY_VERIFY(player->isReady());

        TaskVoicePlayback playback([this](const QString& url) { return make(url); });
        QVERIFY(TestAwait::awaitTask(playback.toggle(QStringLiteral("v1"), address)));
        QCOMPARE(playback.playingId(), std::optional<QString>(QStringLiteral("v1")));
        QCOMPARE(m_made, (QStringList{encoded, encoded}));
        QCOMPARE(m_log, QStringList{QStringLiteral("play")});
    }
};

KELD_TEST(TestMediaPlayerSources);
#include "tst_media_player_sources.moc"
