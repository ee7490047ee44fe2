#include "support/test_registry.h"

#include "services/streams/transcription_service.h"
#include "support/await_task.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/text_action_button.h"
#include "utils/voice_note_files.h"
#include "widgets/elegant_waveform.h"
#include "widgets/media/media_voice_note_recorder.h"
#include "widgets/voice_dictation_waveform.h"
#include "state/voice_note_recorder.h"
#include "widgets/voice_recorder_button.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <qcorotimer.h>

#include <memory>
#include <stdexcept>

namespace {

// What the scripted recorder was asked and does.
struct Script {
    bool permission = true;
    std::chrono::milliseconds startDelay{0};
    bool startThrows = false;
    bool stopThrows = false;
    // Writes the file on start (with ffmpeg when `realAudio`, else a stub byte).
    bool writesFile = true;
    bool realAudio = false;
    int starts = 0;
    int stops = 0;
    int releases = 0;
    QString lastPath;
    VoiceNoteFormat lastFormat;
};

// ffmpeg writes the note the way the platform recorder is configured: AAC-LC in an MPEG-4
// (.m4a) file with the format's rate, channels and bit rate, from a generated tone.
bool writeNoteWithFfmpeg(const QString& path, const VoiceNoteFormat& format)
{
    const QString tone =
        QStringLiteral("sine=frequency=440:sample_rate=%1:duration=1").arg(format.sampleRate);
    const int rc =
        QProcess::execute(QStringLiteral("ffmpeg"), {"-hide_banner",
                                                     "-loglevel",
                                                     "error",
                                                     "-y",
                                                     "-f",
                                                     "lavfi",
                                                     "-i",
                                                     tone,
                                                     "-ac",
                                                     QString::number(format.channelCount),
                                                     "-ar",
                                                     QString::number(format.sampleRate),
                                                     "-c:a",
                                                     "aac",
                                                     "-profile:a",
                                                     "aac_low",
                                                     "-b:a",
                                                     QString::number(format.bitRate),
                                                     "-f",
                                                     "ipod",
                                                     path});
    return rc == 0;
}

class ScriptedRecorder final : public VoiceNoteRecorder {
public:
    explicit ScriptedRecorder(std::shared_ptr<Script> script)
        : m_script(std::move(script))
    {
    }
    QCoro::Task<bool> hasPermission() override { co_return m_script->permission; }
    QCoro::Task<void> start(QString path, VoiceNoteFormat format) override
    {
        std::shared_ptr<Script> script = m_script;
        ++script->starts;
        script->lastPath = path;
        script->lastFormat = format;
        if (script->startDelay.count() > 0) {
            co_await QCoro::sleepFor(script->startDelay);
        }
        if (script->startThrows) {
            throw std::runtime_error("device busy");
        }
        if (script->writesFile) {
            if (script->realAudio) {
                if (!writeNoteWithFfmpeg(path, format)) {
                    throw std::runtime_error("ffmpeg failed");
                }
            } else {
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write("x");
            }
        }
    }
    QCoro::Task<std::optional<QString>> stop() override
    {
        std::shared_ptr<Script> script = m_script;
        ++script->stops;
        if (script->stopThrows) {
            throw std::runtime_error("encoder crashed");
        }
        std::optional<QString> written = script->lastPath;
        co_return written;
    }
    void release() override { ++m_script->releases; }

private:
    std::shared_ptr<Script> m_script;
};

struct Host {
    int recorded = 0;
    int cancelled = 0;
    QString path;
    qint64 duration = -1;
};

std::unique_ptr<VoiceRecorderButton> makeButton(const std::shared_ptr<Script>& script, Host& host)
{
    auto button = std::make_unique<VoiceRecorderButton>(
        [&host](const QString& path, qint64 duration) {
            ++host.recorded;
            host.path = path;
            host.duration = duration;
        },
        [&host] { ++host.cancelled; },
        std::make_unique<VoiceNoteRecording>(std::make_unique<ScriptedRecorder>(script)));
    return button;
}

// ffprobe's view of the first audio stream and the container.
struct Probe {
    QString codec;
    QString profile;
    int channels = 0;
    int sampleRate = 0;
    QString container;
};

std::optional<Probe> probe(const QString& path)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {"-v", "error", "-show_streams", "-show_format", "-of", "json", path});
    if (!ffprobe.waitForFinished(20000) || ffprobe.exitCode() != 0) {
        return std::nullopt;
    }
    const QJsonObject json = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
    const QJsonArray streams = json.value("streams").toArray();
    if (streams.size() != 1) {
        return std::nullopt;
    }
    const QJsonObject audio = streams.first().toObject();
    return Probe{audio.value("codec_name").toString(), audio.value("profile").toString(),
                 audio.value("channels").toInt(), audio.value("sample_rate").toString().toInt(),
                 json.value("format").toObject().value("format_name").toString()};
}

bool hasFfmpeg()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty();
}

} // namespace

class TestVoiceRecorder final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatDuration_data();
    void formatDuration();
    void notesGoToAPrivateFolderUnderUniqueNames();
    void platformRecorderIsConfiguredForAacMonoM4a();
    void recordedNoteIsAacMonoM4aAndCancelDeletesIt();
    void stopTwiceGivesOneCallback();
    void startRefusals_data();
    void startRefusals();
    void recorderFailureOnStopResetsTheButton();
    void stopWithoutAFileCallsNobody();
    void discardedWhileStartingLeavesNothing();
    void elapsedTimeRuns();
    void dictationBars_data();
    void dictationBars();
    void waveformFollowsTheDictationService();
    void emblemPulseAndActiveFlag();
};

void TestVoiceRecorder::formatDuration_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "00:00";
    QTest::newRow("negative reads zero") << qint64(-5000) << "00:00";
    QTest::newRow("under a second") << qint64(999) << "00:00";
    QTest::newRow("59:59") << qint64((59 * 60 + 59) * 1000) << "59:59";
    QTest::newRow("an hour and five seconds keeps the hour")
        << qint64((3600 + 5) * 1000) << "1:00:05";
    QTest::newRow("61 minutes") << qint64(61 * 60 * 1000) << "1:01:00";
    QTest::newRow("ten hours") << qint64(36000 * 1000 + 61000) << "10:01:01";
}

void TestVoiceRecorder::formatDuration()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(VoiceNoteFiles::formatDuration(ms), text);
}

void TestVoiceRecorder::notesGoToAPrivateFolderUnderUniqueNames()
{
    const QString folder = VoiceNoteFiles::privateFolder();
    QVERIFY(!folder.isEmpty());
    QCOMPARE(VoiceNoteFiles::privateFolder(), folder);
    const QFileInfo info(folder);
    QVERIFY(info.isDir());
    QCOMPARE(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    // Readable and writable by the user only.
    QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                   QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());

    const QString first = VoiceNoteFiles::newNotePath(1700000000123);
    QCOMPARE(first, folder + QStringLiteral("/voice_note_1700000000123.m4a"));
    QFile taken(first);
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    const QString second = VoiceNoteFiles::newNotePath(1700000000123);
    QCOMPARE(second, folder + QStringLiteral("/voice_note_1700000000123_1.m4a"));
    QFile::remove(first);
}

void TestVoiceRecorder::platformRecorderIsConfiguredForAacMonoM4a()
{
    MediaVoiceNoteRecorder recorder;
    const QString path = QDir::tempPath() + QStringLiteral("/unused.m4a");
    recorder.configure(path, VoiceNoteFormat{});
    QMediaRecorder* media = recorder.mediaRecorder();
    QCOMPARE(media->mediaFormat().fileFormat(), QMediaFormat::MPEG4);
    QCOMPARE(media->mediaFormat().audioCodec(), QMediaFormat::AudioCodec::AAC);
    QCOMPARE(media->audioSampleRate(), 44100);
    QCOMPARE(media->audioChannelCount(), 1);
    QCOMPARE(media->audioBitRate(), 128000);
    QCOMPARE(media->encodingMode(), QMediaRecorder::ConstantBitRateEncoding);
    QCOMPARE(media->outputLocation(), QUrl::fromLocalFile(path));
}

void TestVoiceRecorder::recordedNoteIsAacMonoM4aAndCancelDeletesIt()
{
    if (!hasFfmpeg()) {
        QSKIP("ffmpeg and ffprobe are needed to write and read a note");
    }
    auto script = std::make_shared<Script>();
    script->realAudio = true;
    Host host;
    auto button = makeButton(script, host);
    TestAwait::awaitTask(button->start());
    QVERIFY(button->isRecording());
    QCOMPARE(script->lastFormat, VoiceNoteFormat{});
    QVERIFY(script->lastPath.startsWith(VoiceNoteFiles::privateFolder() + "/voice_note_"));
    QVERIFY(script->lastPath.endsWith(QStringLiteral(".m4a")));
    TestAwait::awaitTask(button->stop());
    QCOMPARE(host.recorded, 1);
    QCOMPARE(host.path, script->lastPath);
    const std::optional<Probe> note = probe(host.path);
    QVERIFY(note);
    QCOMPARE(note->codec, QStringLiteral("aac"));
    QCOMPARE(note->profile, QStringLiteral("LC"));
    QCOMPARE(note->channels, 1);
    QCOMPARE(note->sampleRate, 44100);
    QVERIFY2(note->container.contains(QStringLiteral("m4a")), qPrintable(note->container));
    QFile::remove(host.path);

    TestAwait::awaitTask(button->start());
    const QString cancelled = script->lastPath;
    QVERIFY(QFileInfo::exists(cancelled));
    TestAwait::awaitTask(button->cancel());
    QVERIFY(!QFileInfo::exists(cancelled));
    QCOMPARE(host.cancelled, 1);
    QCOMPARE(host.recorded, 1);
    QVERIFY(!button->isRecording());
    QVERIFY(!button->isBusy());
}

void TestVoiceRecorder::stopTwiceGivesOneCallback()
{
    auto script = std::make_shared<Script>();
    Host host;
    auto button = makeButton(script, host);
    TestAwait::awaitTask(button->start());
    QVERIFY(button->stopButton()->isEnabled());
    auto first = button->stop();
    auto second = button->stop();
    TestAwait::awaitTask(std::move(first));
    TestAwait::awaitTask(std::move(second));
    QCOMPARE(host.recorded, 1);
    QCOMPARE(script->stops, 1);
    QVERIFY(!button->isRecording());
    QFile::remove(host.path);
}

void TestVoiceRecorder::startRefusals_data()
{
    QTest::addColumn<bool>("permission");
    QTest::addColumn<bool>("startThrows");
    QTest::addColumn<QString>("error");
    QTest::newRow("no microphone") << false << false << VoiceRecorderButton::kPermissionError;
    QTest::newRow("recorder fails to start") << true << true << VoiceRecorderButton::kStartError;
}

void TestVoiceRecorder::startRefusals()
{
    QFETCH(bool, permission);
    QFETCH(bool, startThrows);
    QFETCH(QString, error);
    auto script = std::make_shared<Script>();
    script->permission = permission;
    script->startThrows = startThrows;
    Host host;
    auto button = makeButton(script, host);
    TestAwait::awaitTask(button->start());
    QCOMPARE(button->error(), std::optional<QString>(error));
    QVERIFY(!button->isRecording());
    QVERIFY(!button->isBusy());
    QVERIFY(button->recordButton()->isEnabled());
    QVERIFY(!button->currentPath());
    if (startThrows) {
        QVERIFY(!QFileInfo::exists(script->lastPath));
    }
    // The error stays until the next start, which clears it.
    script->permission = true;
    script->startThrows = false;
    TestAwait::awaitTask(button->start());
    QVERIFY(!button->error());
    TestAwait::awaitTask(button->cancel());
}

void TestVoiceRecorder::recorderFailureOnStopResetsTheButton()
{
    auto script = std::make_shared<Script>();
    script->stopThrows = true;
    Host host;
    auto button = makeButton(script, host);
    TestAwait::awaitTask(button->start());
    const QString path = script->lastPath;
    TestAwait::awaitTask(button->stop());
    QCOMPARE(host.recorded, 0);
    QVERIFY(!button->isRecording());
    QVERIFY(!button->isBusy());
    QVERIFY(button->recordButton()->isEnabled());
    QVERIFY(!QFileInfo::exists(path));
}

void TestVoiceRecorder::stopWithoutAFileCallsNobody()
{
    auto script = std::make_shared<Script>();
    script->writesFile = false;
    Host host;
    auto button = makeButton(script, host);
    TestAwait::awaitTask(button->start());
    TestAwait::awaitTask(button->stop());
    QCOMPARE(host.recorded, 0);
    QVERIFY(!button->isRecording());
    QCOMPARE(button->elapsedText(), QStringLiteral("00:00"));
}

void TestVoiceRecorder::discardedWhileStartingLeavesNothing()
{
    auto script = std::make_shared<Script>();
    script->startDelay = std::chrono::milliseconds(50);
    Host host;
    auto button = makeButton(script, host);
    bool done = false;
    auto watch = [&done](QCoro::Task<void> task) -> QCoro::Task<void> {
        co_await std::move(task);
        done = true;
    };
    auto running = watch(button->start());
    QVERIFY(button->isBusy());
    QVERIFY(!button->recordButton()->isEnabled());
    button.reset();
    QTRY_VERIFY_WITH_TIMEOUT(done, 2000);
    QCOMPARE(script->stops, 1);
    QCOMPARE(script->releases, 1);
    QVERIFY(!QFileInfo::exists(script->lastPath));
    QCOMPARE(host.recorded + host.cancelled, 0);
}

void TestVoiceRecorder::elapsedTimeRuns()
{
    auto script = std::make_shared<Script>();
    Host host;
    auto button = makeButton(script, host);
    qint64 now = 1000;
    button->setClockForTesting([&now] { return now; });
    TestAwait::awaitTask(button->start());
    now += 61 * 60 * 1000 + 2000;
    // The text changes on the next tick of the button's ticker.
    QTRY_COMPARE_WITH_TIMEOUT(button->elapsedText(), QStringLiteral("1:01:02"),
                              VoiceRecorderButton::kTickMs * 8);
    TestAwait::awaitTask(button->stop());
    QCOMPARE(host.duration, qint64(61 * 60 * 1000 + 2000));
    QFile::remove(host.path);
}

void TestVoiceRecorder::dictationBars_data()
{
    QTest::addColumn<QList<double>>("levels");
    QTest::addColumn<double>("firstHeight");
    QTest::addColumn<double>("lastHeight");
    QTest::newRow("all zero: 32 bars of 2") << QList<double>(32, 0.0) << 2.0 << 2.0;
    QTest::newRow("few levels pad in front") << QList<double>{0.08} << 2.0 << 40.0;
    QTest::newRow("loud clamps to the height") << QList<double>(40, 1.0) << 40.0 << 40.0;
    QTest::newRow("a quarter of full scale") << QList<double>{0.02} << 2.0 << 20.0;
}

void TestVoiceRecorder::dictationBars()
{
    QFETCH(QList<double>, levels);
    QFETCH(double, firstHeight);
    QFETCH(double, lastHeight);
    const QList<QRectF> bars = VoiceDictationWaveform::barsFor(levels, 300, 40);
    QCOMPARE(bars.size(), 32);
    QCOMPARE(bars.first().height(), firstHeight);
    QCOMPARE(bars.last().height(), lastHeight);
    // A centred group 189 wide.
    QCOMPARE(bars.first().left(), (300 - 189) / 2.0);
    QCOMPARE(bars.last().right(), (300 + 189) / 2.0);
    QVERIFY(VoiceDictationWaveform::barsFor(levels, 300, 1.5).isEmpty());
}

void TestVoiceRecorder::waveformFollowsTheDictationService()
{
    TranscriptionService& service = TranscriptionService::instance();
    service.clearInputLevels();
    VoiceDictationWaveform waveform(28);
    for (int i = 0; i < 40; ++i) {
        service.addInputLevel(i / 100.0);
    }
    QCOMPARE(waveform.levels().size(), 32);
    QCOMPARE(waveform.levels().last(), 0.39);
    service.clearInputLevels();
    QVERIFY(waveform.levels().isEmpty());
}

void TestVoiceRecorder::emblemPulseAndActiveFlag()
{
    QCOMPARE(ElegantWaveform::pulseScale(0), 0.96);
    QCOMPARE(ElegantWaveform::pulseScale(0.5), 1.02);
    QCOMPARE(ElegantWaveform::pulseScale(0.95), 0.96);
    QVERIFY(ElegantWaveform::pulseScale(0.7) < 1.02 && ElegantWaveform::pulseScale(0.7) > 0.96);
    ElegantWaveform emblem(true);
    QVERIFY(emblem.isAnimating());
    emblem.setActive(false);
    QVERIFY(!emblem.isAnimating());
    emblem.setActive(true);
    QVERIFY(emblem.isAnimating());
}

KELD_TEST(TestVoiceRecorder);
#include "tst_voice_recorder.moc"
