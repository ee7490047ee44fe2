#include "support/hostile_media_addresses.h"
#include "support/socket_folder.h"
#include "support/test_registry.h"
#include "support/voice_test_host.h"

#include "services/streams/speech_service.h"
#include "services/streams/transcription_service.h"
#include "state/media/media_preview_player.h"
#include "state/office/task_voice_playback.h"
#include "widgets/media_module.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <numbers>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int kVoiceDeviceRate = 16000;
// 100 ms of 16-bit mono PCM at 16 kHz.
constexpr int kVoiceDeviceWindowBytes = 3200;

// `samples` samples of a sine of `hz` at `level` (0 to 1) as 16-bit little-endian PCM at 16 kHz,
// starting at sample `from` so that consecutive pieces join without a step.
QByteArray voiceDeviceTone(double hz, double level, qint64 from, int samples)
{
    QByteArray out(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        const double t = double(from + i) / kVoiceDeviceRate;
        const auto value =
            qint16(std::lround(level * 32767.0 * std::sin(2 * std::numbers::pi * hz * t)));
        qToLittleEndian<qint16>(value, reinterpret_cast<uchar*>(out.data()) + 2 * i);
    }
    return out;
}

// A mono 16-bit PCM WAV file of `pcm` at 16 kHz.
QByteArray voiceDeviceWav(const QByteArray& pcm)
{
    QByteArray out;
    const auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian<quint32>(v, b);
        out.append(b, 4);
    };
    const auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian<quint16>(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    u32(quint32(36 + pcm.size()));
    out.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(kVoiceDeviceRate);
    u32(kVoiceDeviceRate * 2);
    u16(2);
    u16(16);
    out.append("data");
    u32(quint32(pcm.size()));
    out.append(pcm);
    return out;
}

// The same tone as an MP3 stream starting at its first frame, encoded by ffmpeg (whose sine is at
// 1/8, so raised to 0.5); empty when ffmpeg is missing or fails.
QByteArray voiceDeviceMp3(const QString& folder, double hz, int ms)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        return {};
    }
    const QString path = folder + QStringLiteral("/tone.mp3");
    const QString tone = QStringLiteral("sine=frequency=%1:sample_rate=%2:duration=%3")
                             .arg(hz)
                             .arg(kVoiceDeviceRate)
                             .arg(ms / 1000.0);
    const int rc = QProcess::execute(ffmpeg, {"-hide_banner",
                                              "-loglevel",
                                              "error",
                                              "-y",
                                              "-f",
                                              "lavfi",
                                              "-i",
                                              tone,
                                              "-af",
                                              "volume=4.0",
                                              "-ac",
                                              "1",
                                              "-ar",
                                              QString::number(kVoiceDeviceRate),
                                              "-c:a",
                                              "libmp3lame",
                                              "-b:a",
                                              "64k",
                                              "-id3v2_version",
                                              "0",
                                              "-write_xing",
                                              "0",
                                              "-f",
                                              "mp3",
                                              path});
    QFile file(path);
    if (rc != 0 || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    file.remove();
    return bytes;
}

// The RMS (samples over 32768) and the number of sign changes of one window of 16-bit PCM.
struct VoiceDeviceWindow {
    double rms = 0.0;
    int crossings = 0;
};

VoiceDeviceWindow voiceDeviceMeasure(const QByteArray& pcm, qsizetype from, qsizetype bytes)
{
    VoiceDeviceWindow out;
    double sum = 0.0;
    int previous = 0;
    const auto* data = reinterpret_cast<const uchar*>(pcm.constData()) + from;
    const qsizetype samples = bytes / 2;
    for (qsizetype i = 0; i < samples; ++i) {
        const int s = qFromLittleEndian<qint16>(data + 2 * i);
        sum += (s / 32768.0) * (s / 32768.0);
        // Samples within 1 % of zero take no side, so that a coder's noise around silence
        // does not count as changes.
        const int sign = s > 327 ? 1 : (s < -327 ? -1 : 0);
        if (sign != 0) {
            if (previous != 0 && sign != previous) {
                ++out.crossings;
            }
            previous = sign;
        }
    }
    out.rms = samples > 0 ? std::sqrt(sum / double(samples)) : 0.0;
    return out;
}

// A process of the test that ends with the test, even when the test dies first.
void voiceDeviceTiedToTest(QProcess& process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// Ends a process the test started, by its own pid: asked first, then killed.
void voiceDeviceEnd(QProcess& process)
{
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// Writes a 440 Hz tone at 0.5 into the sound server's pipe source at the pace it is heard
// (kept 300 ms ahead), in 3,200-byte pieces: each fits a pipe's atomic write, so a piece goes in
// whole or waits for the next tick.
class VoiceDeviceToneFeeder final {
public:
    explicit VoiceDeviceToneFeeder(const QString& fifo)
        : m_fd(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC))
    {
        QObject::connect(&m_tick, &QTimer::timeout, [this] { feed(); });
    }
    ~VoiceDeviceToneFeeder()
    {
        m_tick.stop();
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    VoiceDeviceToneFeeder(const VoiceDeviceToneFeeder&) = delete;
    VoiceDeviceToneFeeder& operator=(const VoiceDeviceToneFeeder&) = delete;

    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }
    void start()
    {
        m_clock.start();
        feed();
        m_tick.start(20);
    }

private:
    void feed()
    {
        const qint64 due = (m_clock.elapsed() + 300) * kVoiceDeviceRate / 1000;
        while (m_written < due) {
            const QByteArray piece =
                voiceDeviceTone(440.0, 0.5, m_written, kVoiceDeviceWindowBytes / 2);
            const ssize_t n = ::write(m_fd, piece.constData(), size_t(piece.size()));
            if (n != piece.size()) {
                return;
            }
            m_written += piece.size() / 2;
        }
    }

    int m_fd = -1;
    qint64 m_written = 0;
    QElapsedTimer m_clock;
    QTimer m_tick;
};

// What parec reads from a source, kept as it arrives.
class VoiceDeviceCapture final {
public:
    VoiceDeviceCapture()
    {
        QObject::connect(&process, &QProcess::readyReadStandardOutput,
                         [this] { bytes += process.readAllStandardOutput(); });
    }
    ~VoiceDeviceCapture() { voiceDeviceEnd(process); }
    VoiceDeviceCapture(const VoiceDeviceCapture&) = delete;
    VoiceDeviceCapture& operator=(const VoiceDeviceCapture&) = delete;

    // The 100 ms windows whose RMS is above `level`.
    [[nodiscard]] QList<VoiceDeviceWindow> loudWindows(double level) const
    {
        QList<VoiceDeviceWindow> out;
        for (qsizetype at = 0; at + kVoiceDeviceWindowBytes <= bytes.size();
             at += kVoiceDeviceWindowBytes) {
            const VoiceDeviceWindow window = voiceDeviceMeasure(bytes, at, kVoiceDeviceWindowBytes);
            if (window.rms > level) {
                out.append(window);
            }
        }
        return out;
    }

    QProcess process;
    QByteArray bytes;
};

// The bytes of the binary frames a peer received, in order.
QByteArray voiceDeviceBinary(const FakeWebSocketPeer& peer)
{
    QByteArray out;
    for (const FakeWebSocketPeer::Frame& frame : peer.frames()) {
        if (frame.binary) {
            out += frame.data;
        }
    }
    return out;
}

} // namespace

// The platform microphone and reply player of the voice services against a sound server of the
// test's own: a null sink whose monitor shows what was played, and a pipe source that the test
// feeds with a tone. The server runs in a private runtime folder without the user's
// configuration, which holds its socket, and the test ends it by its pid.
class TestVoiceDevices final : public QObject {
    Q_OBJECT

    QTemporaryDir m_runtime{testSocketFolderTemplate()};
    QProcess m_daemon;
    QString m_parec;
    QString m_server;
    QString m_cookie;
    QString m_fifo;

    [[nodiscard]] QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), m_server);
        env.insert(QStringLiteral("PULSE_COOKIE"), m_cookie);
        return env;
    }

    // Starts parec on `source` as raw 16-bit mono PCM at 16 kHz.
    bool startCapture(VoiceDeviceCapture& capture, const QString& source)
    {
        capture.process.setProcessEnvironment(clientEnvironment());
        voiceDeviceTiedToTest(capture.process);
        capture.process.setProcessChannelMode(QProcess::SeparateChannels);
        capture.process.start(
            m_parec, {QStringLiteral("--device=") + source, QStringLiteral("--raw"),
                      QStringLiteral("--format=s16le"), QStringLiteral("--rate=16000"),
                      QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=50")});
        return capture.process.waitForStarted(10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        m_parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
        if (daemon.isEmpty() || m_parec.isEmpty()) {
            QSKIP("pulseaudio or parec is not installed");
        }
        QVERIFY(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);
        const QString dir = m_runtime.path();
        const QString socket = dir + QStringLiteral("/native");
        QVERIFY2(testSocketPathFits(socket), qPrintable(socket));
        m_server = QStringLiteral("unix:") + socket;
        m_cookie = dir + QStringLiteral("/cookie");
        m_fifo = dir + QStringLiteral("/mic");

        // Nothing of the user's: a home, runtime, state and configuration folder of its own, no
        // default script, only the modules named here.
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("HOME"), dir);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/config"));
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir + QStringLiteral("/pulse"));
        env.insert(QStringLiteral("PULSE_STATE_PATH"), dir + QStringLiteral("/state"));
        m_daemon.setProcessEnvironment(env);
        voiceDeviceTiedToTest(m_daemon);
        m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
        m_daemon.start(
            daemon, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                     QStringLiteral("--use-pid-file=no"), QStringLiteral("--exit-idle-time=30"),
                     QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=info"),
                     QStringLiteral("-L"),
                     QStringLiteral("module-native-protocol-unix socket=\"%1\" auth-cookie=\"%2\"")
                         .arg(socket, m_cookie),
                     QStringLiteral("-L"),
                     QStringLiteral("module-null-sink sink_name=keld_reply rate=16000 channels=1"),
                     QStringLiteral("-L"),
                     QStringLiteral("module-pipe-source source_name=keld_mic file=\"%1\" "
                                    "format=s16le rate=16000 channels=1")
                         .arg(m_fifo)});
        QVERIFY2(m_daemon.waitForStarted(10000), qPrintable(m_daemon.errorString()));
        QByteArray log;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         log += m_daemon.readAllStandardError();
                         return log.contains("Daemon startup complete") ||
                                m_daemon.state() == QProcess::NotRunning;
                     },
                     30000),
                 "the sound server did not report its start");
        QVERIFY2(log.contains("Daemon startup complete"), log.constData());
        QVERIFY(QFile::exists(m_fifo));

        // Before the media module first asks for a device: this process speaks to that server.
        qputenv("PULSE_SERVER", m_server.toUtf8());
        qputenv("PULSE_COOKIE", m_cookie.toUtf8());
    }

    void cleanupTestCase()
    {
        voiceDeviceEnd(m_daemon);
        qunsetenv("PULSE_SERVER");
        qunsetenv("PULSE_COOKIE");
    }

    // Dictation through the platform microphone: what reaches the server is the tone fed to the
    // source, 16-bit mono at 16 kHz, in every 100 ms window of the stream.
    void recorderStreamsTheSource()
    {
        VoiceTestHost host;
        TranscriptionService& dictation = TranscriptionService::instance();
        dictation.setRecorderFactory(&MediaModule::createPcmRecorder);
        VoiceDeviceToneFeeder feeder(m_fifo);
        QVERIFY(feeder.isOpen());
        feeder.start();

        QVERIFY2(host.dictateUntilRecording(), qPrintable(MediaModule::errorText()));
        FakeWebSocketPeer* peer = host.waitPeer(QStringLiteral("/morvesta/ws/transcribe"));
        QVERIFY(peer);
        constexpr int windows = 12;
        QTRY_VERIFY_WITH_TIMEOUT(
            voiceDeviceBinary(*peer).size() >= (windows + 2) * kVoiceDeviceWindowBytes, 60000);
        const QByteArray streamed = voiceDeviceBinary(*peer);
        // The first window may hold the device's start; every later one is the tone.
        for (int w = 1; w <= windows; ++w) {
            const VoiceDeviceWindow window = voiceDeviceMeasure(
                streamed, qsizetype(w) * kVoiceDeviceWindowBytes, kVoiceDeviceWindowBytes);
            const QByteArray where = "window " + QByteArray::number(w) + ": rms " +
                                     QByteArray::number(window.rms, 'f', 4) + ", " +
                                     QByteArray::number(window.crossings) + " sign changes";
            QVERIFY2(std::abs(window.rms - 0.354) < 0.005, where.constData());
            // 440 Hz over 100 ms changes sign 88 times; another rate or channel count would not.
            QVERIFY2(std::abs(window.crossings - 88) <= 2, where.constData());
        }
        QVERIFY(!dictation.inputLevels().isEmpty());
        QVERIFY(dictation.inputLevels().last() > 0.3);

        TestAwait::awaitTask(dictation.stop());
        QTRY_VERIFY(peer->textTypes().contains(QStringLiteral("stop")));
        QVERIFY(host.endDictation());
        QCOMPARE(dictation.state(), TranscriptionState::idle);
    }

    // Spoken replies through libmpv: the reply's tone reaches the sink, and once it has played the
    // conversation listens again with no reply file left.
    void playerPlaysTheReply_data()
    {
        QTest::addColumn<bool>("mp3");
        QTest::newRow("wav") << false;
        QTest::newRow("mp3") << true;
    }
    void playerPlaysTheReply()
    {
        QFETCH(bool, mp3);
        VoiceTestHost host;
        const QByteArray reply =
            mp3 ? voiceDeviceMp3(host.dir.path(), 660.0, 1000)
                : voiceDeviceWav(voiceDeviceTone(660.0, 0.5, 0, kVoiceDeviceRate));
        if (reply.isEmpty()) {
            QSKIP("ffmpeg could not encode the MP3 reply");
        }
        QPointer<ScriptedPcmRecorder> mic;
        SpeechService& speech = SpeechService::instance();
        speech.setAudioFactory({[&mic] {
                                    auto made = std::make_unique<ScriptedPcmRecorder>();
                                    mic = made.get();
                                    return made;
                                },
                                &MediaModule::createAudioFilePlayer});
        VoiceDeviceCapture heard;
        QVERIFY(startCapture(heard, QStringLiteral("keld_reply.monitor")));

        QVERIFY(TestAwait::awaitTask(speech.startConversation()));
        FakeWebSocketPeer* peer = host.waitPeer(QStringLiteral("/morvesta/ws/"));
        QVERIFY(peer);
        peer->sendJson({{"type", "session_started"}});
        QTRY_VERIFY(peer->textTypes().contains(QStringLiteral("ready_for_greeting")));
        peer->sendBinary(reply);
        QTRY_COMPARE(speech.state(), SpeechState::speaking);

        // At least half of the reply is heard whole: the tone at its level and pitch (660 Hz
        // changes sign 132 times in 100 ms).
        const auto whole = [&heard] {
            const QList<VoiceDeviceWindow> loud = heard.loudWindows(0.1);
            return std::count_if(loud.begin(), loud.end(), [](const VoiceDeviceWindow& w) {
                return std::abs(w.rms - 0.354) < 0.03 && std::abs(w.crossings - 132) <= 4;
            });
        };
        const bool heardWhole = QTest::qWaitFor([&] { return whole() >= 5; }, 30000);
        QString seen;
        for (const VoiceDeviceWindow& window : heard.loudWindows(0.1)) {
            seen += QStringLiteral(" (%1, %2)").arg(window.rms, 0, 'f', 3).arg(window.crossings);
        }
        QVERIFY2(heardWhole, qPrintable(QStringLiteral("windows heard:") + seen));
        QTRY_COMPARE_WITH_TIMEOUT(speech.state(), SpeechState::listening, 30000);
        QVERIFY(mic && mic->capturing);
        QCOMPARE(host.replyFiles(), QStringList());
        const QList<double>& levels = speech.outputWaveform();
        // The playback levels rose while it played and settle at silence after it.
        QTRY_VERIFY(!levels.isEmpty() && levels.last() == 0.0);
        QVERIFY(std::any_of(levels.begin(), levels.end(), [](double v) { return v >= 0.5; }));
    }

    // A task's voice note from the service plays through the media rule and libmpv to the
    // sound device; one whose address is a filter graph plays nothing and writes nothing.
    void aTaskVoiceNoteFromTheServicePlays()
    {
        FakeService service;
        QVERIFY(service.listen());
        service.on("GET", QStringLiteral("/notes/n1.wav"),
                   FakeService::Reply::bytes(
                       voiceDeviceWav(voiceDeviceTone(660.0, 0.5, 0, kVoiceDeviceRate)), 200,
                       "audio/wav"));
        MediaPreviewPlayer::setFactory(&MediaModule::createPreviewPlayer);
        const auto restore = qScopeGuard([] { MediaPreviewPlayer::setFactory({}); });
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("written.txt"));
        TaskVoicePlayback playback;
        QVERIFY(!TestAwait::awaitTask(
            playback.toggle(QStringLiteral("v0"), HostileMediaAddresses::lavfiWriter(target))));
        QVERIFY(!QFile::exists(target));

        VoiceDeviceCapture heard;
        QVERIFY(startCapture(heard, QStringLiteral("keld_reply.monitor")));
        QVERIFY2(
            TestAwait::awaitTask(playback.toggle(
                QStringLiteral("v1"), service.url(QStringLiteral("/notes/n1.wav")).toString())),
            qPrintable(MediaModule::errorText()));
        QCOMPARE(playback.playingId(), std::optional<QString>(QStringLiteral("v1")));
        const auto whole = [&heard] {
            const QList<VoiceDeviceWindow> loud = heard.loudWindows(0.1);
            return std::count_if(loud.begin(), loud.end(), [](const VoiceDeviceWindow& w) {
                return std::abs(w.rms - 0.354) < 0.03 && std::abs(w.crossings - 132) <= 4;
            });
        };
        QVERIFY(QTest::qWaitFor([&] { return whole() >= 5; }, 30000));
        QVERIFY(service.count("GET", QStringLiteral("/notes/n1.wav")) >= 1);
    }
};

KELD_TEST(TestVoiceDevices);
#include "tst_voice_devices.moc"
