#include "services/media/ffmpeg_service.h"

#include "services/media/video_tool_errors.h"
#include "services/media/video_tools_manager.h"
#include "services/stores/preferences_store.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"
#include "utils/shared_result.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

using Json = nlohmann::ordered_json;

const QString kFfUnreadable = QStringLiteral("Couldn't read that video file.");
const QString kFfNoVideo = QStringLiteral("That file doesn't contain any video.");
const QString kFfNoDuration =
    QStringLiteral("Couldn't read how long that video is, so it can't be edited.");
// ffprobe's JSON of one file is a few kilobytes; far more is no answer to read.
constexpr qint64 kFfMaxProbeOutput = 16 * 1024 * 1024;
// Seconds beyond this are no real duration (and would overflow in milliseconds).
constexpr double kFfMaxSeconds = 1e12;

struct FfRun {
    bool completed = false;
    int exitCode = -1;
    QByteArray output;
};

// Starts the tool with an argument list (no shell) and waits for it, ending it after `limit`.
// `completed` is false when it could not start, crashed or ran out of time.
QCoro::Task<FfRun> ffRunTool(QString program, QStringList arguments,
                             std::chrono::milliseconds limit, bool keepOutput)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!keepOutput) {
        process.setStandardOutputFile(QProcess::nullDevice());
    }
    // Ends on either signal: a tool that cannot be started never emits finished().
    SharedResult<void> ended;
    QObject::connect(&process, &QProcess::finished, &process,
                     [ended]() mutable { ended.complete(); });
    QObject::connect(&process, &QProcess::errorOccurred, &process,
                     [ended](QProcess::ProcessError error) mutable {
                         if (error == QProcess::FailedToStart) {
                             ended.complete();
                         }
                     });
    FfRun run;
    process.start(program, arguments, QIODevice::ReadOnly);
    const bool inTime = co_await ended.waitFor(limit);
    if (!inTime) {
        process.kill();
        process.waitForFinished(1000);
        co_return run;
    }
    if (process.error() == QProcess::FailedToStart || process.state() != QProcess::NotRunning) {
        co_return run;
    }
    run.completed = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    if (keepOutput) {
        run.output = process.readAllStandardOutput();
    }
    co_return run;
}

// On Unix a tool in a folder that anyone may write could have been put there by anyone.
bool ffWritableByOthers(const QString& path)
{
#ifdef Q_OS_UNIX
    return QFileInfo(path).permissions().testFlag(QFileDevice::WriteOther);
#else
    Q_UNUSED(path);
    return false;
#endif
}

// An encode keeps every core busy for as long as it runs: it runs at a lower scheduling priority,
// so the interface thread is never made to wait for a core while a build goes on.
void ffLowerPriority(QProcess& process)
{
#ifdef Q_OS_UNIX
    process.setChildProcessModifier([] { [[maybe_unused]] const int niceness = ::nice(10); });
#else
    Q_UNUSED(process);
#endif
}

// Whether the tool answers "-version" with exit code 0. A path into a folder is first opened
// and one byte read, so that a file that cannot be read is never started.
QCoro::Task<bool> ffIsRunnable(QString path, QString folder)
{
    if (!folder.isEmpty()) {
        if (ffWritableByOthers(folder) || ffWritableByOthers(path)) {
            debugPrint(lcArtifacts(), QStringLiteral("[ffmpeg] ") +
                                          QStringLiteral("writable by others, not probing: ") +
                                          path);
            co_return false;
        }
        QFile file(path);
        char byte = 0;
        if (!file.open(QIODevice::ReadOnly) || file.read(&byte, 1) != 1) {
            const QString error =
                file.errorString().isEmpty() ? QStringLiteral("empty file") : file.errorString();
            debugPrint(lcArtifacts(), QStringLiteral("[ffmpeg] ") +
                                          QStringLiteral("unreadable, not probing: ") + path +
                                          QStringLiteral(" (") + error + u')');
            co_return false;
        }
        file.close();
    }
    QStringList arguments{QStringLiteral("-version")};
    const FfRun run = co_await ffRunTool(path, arguments, FfmpegService::kVersionCheckLimit, false);
    co_return run.completed&& run.exitCode == 0;
}

// A JSON number, or text holding a decimal number; nothing when absent. Other text or types
// cannot be read.
std::optional<double> ffNumber(const Json& object, const char* key)
{
    const Json* value = JsonRead::find(object, key);
    if (!value) {
        return std::nullopt;
    }
    double number = 0;
    if (value->is_number()) {
        number = value->get<double>();
    } else if (value->is_string()) {
        bool ok = false;
        number = QString::fromStdString(value->get<std::string>()).trimmed().toDouble(&ok);
        if (!ok) {
            throw FfmpegException(kFfUnreadable);
        }
    } else {
        throw FfmpegException(kFfUnreadable);
    }
    if (!std::isfinite(number)) {
        throw FfmpegException(kFfUnreadable);
    }
    return number;
}

int ffWholePixels(const Json& stream, const char* key)
{
    const Json* value = JsonRead::find(stream, key);
    if (!value || !value->is_number()) {
        return 0;
    }
    const double number = value->get<double>();
    if (!std::isfinite(number) || number < 0 || number > 1e6) {
        return 0;
    }
    return int(number);
}

int ffDegrees(double value)
{
    if (std::abs(value) > 1e9) {
        throw FfmpegException(kFfUnreadable);
    }
    const qint64 whole = std::llround(value);
    return int(((whole % 360) + 360) % 360);
}

int ffRotation(const Json& stream)
{
    if (const Json* tags = JsonRead::lenientObject(stream, "tags")) {
        if (const std::optional<double> rotate = ffNumber(*tags, "rotate")) {
            return ffDegrees(*rotate);
        }
    }
    const Json* sideData = JsonRead::find(stream, "side_data_list");
    if (sideData && sideData->is_array()) {
        for (const Json& entry : *sideData) {
            if (!entry.is_object()) {
                continue;
            }
            if (const std::optional<double> rotation = ffNumber(entry, "rotation")) {
                return ffDegrees(-*rotation);
            }
        }
    }
    return 0;
}

// One ffprobe run over a file of the service's origin. An absolute path: a name beginning with
// "-" would otherwise be read as an option.
QStringList ffProbeArguments(const QString& path)
{
    QStringList arguments{
        QStringLiteral("-v"),   QStringLiteral("quiet"),         QStringLiteral("-print_format"),
        QStringLiteral("json"), QStringLiteral("-show_streams"), QStringLiteral("-show_format")};
    arguments << FfmpegArgs::inputGuard() << QFileInfo(path).absoluteFilePath();
    return arguments;
}

// Whether the probe read the file through one of the guard's demuxers. The tool enforces the
// guard itself; this also refuses the answer of a build that ignored it, and one without a
// container name.
bool ffContainerHandled(const Json& json)
{
    std::optional<QString> name;
    if (json.is_object()) {
        if (const Json* format = JsonRead::lenientObject(json, "format")) {
            name = JsonRead::lenientText(*format, "format_name");
        }
    }
    if (name && FfmpegArgs::isHandledContainer(*name)) {
        return true;
    }
    debugPrint(lcArtifacts(), QStringLiteral("[ffmpeg] ") +
                                  QStringLiteral("refused a file read as ") +
                                  (name ? name->left(64) : QStringLiteral("no container")));
    return false;
}

} // namespace

FfmpegService::FfmpegService()
    : m_flight(std::make_shared<SingleFlight<std::optional<FfmpegBinaries>>>())
{
}

FfmpegService& FfmpegService::instance()
{
    static FfmpegService service;
    return service;
}

QStringList FfmpegService::candidateFolders()
{
    QStringList folders;
    if (const std::optional<QString> installed =
            VideoToolsManager::instance().installedToolsDir()) {
        folders.append(*installed);
    }
    folders.append(QString());
    try {
        const std::optional<QString> custom =
            PreferencesStore::instance().getString(QStringLiteral("ffmpeg_custom_dir"));
        if (custom && !custom->trimmed().isEmpty()) {
            folders.append(custom->trimmed());
        }
    } catch (const std::exception& error) {
        debugPrint(lcArtifacts(), QStringLiteral("[ffmpeg] ") +
                                      QStringLiteral("could not read custom dir preference: ") +
                                      QString::fromUtf8(error.what()));
    }
    return folders;
}

QCoro::Task<std::optional<FfmpegBinaries>> FfmpegService::locate()
{
    if (m_finished) {
        // A copy: QCoro moves from a non-const lvalue given to co_return, which would empty the
        // cached pair for every later caller.
        co_return std::optional<FfmpegBinaries>(m_found);
    }
    const auto flight = m_flight;
    const quint64 generation = m_generation;
    co_return co_await flight->run([this, generation] { return search(generation); });
}

void FfmpegService::resetCache()
{
    m_found.reset();
    m_finished = false;
    ++m_generation;
    m_flight = std::make_shared<SingleFlight<std::optional<FfmpegBinaries>>>();
    m_encoder.reset();
}

QCoro::Task<std::optional<FfmpegBinaries>> FfmpegService::search(quint64 generation)
{
    const QStringList folders = candidateFolders();
    for (const QString& folder : folders) {
        FfmpegBinaries pair;
        if (folder.isEmpty()) {
            pair = {VideoToolsManager::ffmpegFileName(), VideoToolsManager::ffprobeFileName()};
        } else {
            pair = {VideoToolsManager::joinPath(folder, VideoToolsManager::ffmpegFileName()),
                    VideoToolsManager::joinPath(folder, VideoToolsManager::ffprobeFileName())};
        }
        const bool ffmpegRuns = co_await ffIsRunnable(pair.ffmpeg, folder);
        if (!ffmpegRuns) {
            continue;
        }
        const bool ffprobeRuns = co_await ffIsRunnable(pair.ffprobe, folder);
        if (!ffprobeRuns) {
            continue;
        }
        debugPrint(lcArtifacts(), QStringLiteral("[ffmpeg] ") + QStringLiteral("using ") +
                                      (folder.isEmpty() ? QStringLiteral("PATH") : folder));
        if (generation == m_generation) {
            m_found = pair;
            m_finished = true;
        }
        co_return pair;
    }
    debugPrint(lcArtifacts(),
               QStringLiteral("[ffmpeg] ") +
                   QStringLiteral("not found (bundled / PATH / configured all missed)"));
    if (generation == m_generation) {
        m_found.reset();
        m_finished = true;
    }
    co_return std::nullopt;
}

QCoro::Task<VideoSourceInfo> FfmpegService::probe(QString path)
{
    const std::optional<FfmpegBinaries> tools = co_await locate();
    if (!tools) {
        throw FfmpegUnavailableException();
    }
    const FfRun run = co_await ffRunTool(tools->ffprobe, ffProbeArguments(path), kProbeLimit, true);
    if (!run.completed || run.exitCode != 0 || run.output.size() > kFfMaxProbeOutput) {
        throw FfmpegException(kFfUnreadable);
    }
    const Json json = Json::parse(run.output.constBegin(), run.output.constEnd(), nullptr, false);
    if (!ffContainerHandled(json)) {
        throw FfmpegException(kFfUnreadable);
    }
    co_return readProbe(json);
}

VideoSourceInfo FfmpegService::readProbe(const Json& json)
{
    if (json.is_discarded() || !json.is_object()) {
        throw FfmpegException(kFfUnreadable);
    }
    VideoSourceInfo info;
    const Json* video = nullptr;
    const Json* streams = JsonRead::find(json, "streams");
    if (streams && streams->is_array()) {
        for (const Json& stream : *streams) {
            if (!stream.is_object()) {
                continue;
            }
            const std::optional<QString> type = JsonRead::lenientText(stream, "codec_type");
            if (type == QLatin1String("video") && !video) {
                video = &stream;
            } else if (type == QLatin1String("audio")) {
                info.hasAudio = true;
            }
        }
    }
    if (!video) {
        throw FfmpegException(kFfNoVideo);
    }
    std::optional<double> seconds;
    if (const Json* format = JsonRead::lenientObject(json, "format")) {
        seconds = ffNumber(*format, "duration");
    }
    if (!seconds) {
        seconds = ffNumber(*video, "duration");
    }
    const double duration = seconds.value_or(0);
    if (duration < 0 || duration > kFfMaxSeconds) {
        throw FfmpegException(kFfNoDuration);
    }
    info.durationMs = std::llround(duration * 1000);
    const int storedWidth = ffWholePixels(*video, "width");
    const int storedHeight = ffWholePixels(*video, "height");
    const int rotation = ffRotation(*video);
    const bool quarterTurn = rotation == 90 || rotation == 270;
    info.width = quarterTurn ? storedHeight : storedWidth;
    info.height = quarterTurn ? storedWidth : storedHeight;
    if (info.durationMs < 1 || info.width < 1 || info.height < 1) {
        throw FfmpegException(kFfNoDuration);
    }
    return info;
}

// --- builds, encoders, audio length and peaks ------------------------------------------------

namespace {

const QString kFfBuildFailed =
    QStringLiteral("Couldn't finish building the video. Please try again.");
const QString kFfAudioUnreadable = QStringLiteral("Couldn't read that audio file.");
const QString kFfNoAudio = QStringLiteral("That file doesn't contain any audio.");
const QString kFfNoAudioDuration =
    QStringLiteral("Couldn't read how long that audio is, so it can't be edited.");
constexpr int kFfTailLines = 20;
constexpr std::chrono::milliseconds kFfListLimit{30000};
constexpr std::chrono::milliseconds kFfPeakLimit{300000};
// Two hours of mono 16-bit sound at 4000 samples a second.
constexpr qint64 kFfMaxPeakBytes = qint64(2) * 3600 * 4000 * 2;

// Splits what arrived into whole lines, keeping a partial last line for the next read. The
// tool's output is decoded leniently: a byte that is not UTF-8 becomes a replacement character.
QStringList ffTakeLines(QByteArray& pending, const QByteArray& more, bool atEnd)
{
    pending += more;
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < pending.size(); ++i) {
        if (pending[i] == '\n') {
            QByteArray line = pending.mid(start, i - start);
            if (line.endsWith('\r')) {
                line.chop(1);
            }
            lines << QString::fromUtf8(line);
            start = i + 1;
        }
    }
    pending.remove(0, start);
    if (atEnd && !pending.isEmpty()) {
        lines << QString::fromUtf8(pending);
        pending.clear();
    }
    return lines;
}

} // namespace

void FfmpegRenderHandle::cancel()
{
    m_cancelled = true;
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
    }
}

void FfmpegRenderHandle::attach(QProcess* process)
{
    m_process = process;
    if (m_cancelled && process && process->state() != QProcess::NotRunning) {
        process->kill();
    }
}

void FfmpegRenderHandle::detach()
{
    m_process = nullptr;
}

std::optional<VideoEncoder> FfmpegService::pickEncoder(const QString& encoderList)
{
    for (const VideoEncoder encoder : FfmpegArgs::detectionOrder()) {
        const QRegularExpression line(
            QStringLiteral("^\\s*\\S+\\s+") +
                QRegularExpression::escape(FfmpegArgs::codecName(encoder)) + QStringLiteral("\\s"),
            QRegularExpression::MultilineOption);
        if (line.match(encoderList).hasMatch()) {
            return encoder;
        }
    }
    return std::nullopt;
}

QCoro::Task<std::optional<VideoEncoder>> FfmpegService::detectEncoder()
{
    if (m_encoder) {
        co_return std::optional<VideoEncoder>(m_encoder);
    }
    const std::optional<FfmpegBinaries> tools = co_await locate();
    if (!tools) {
        co_return std::nullopt;
    }
    QStringList arguments{QStringLiteral("-hide_banner"), QStringLiteral("-encoders")};
    const FfRun run = co_await ffRunTool(tools->ffmpeg, arguments, kFfListLimit, true);
    if (!run.completed) {
        debugPrint(lcArtifacts(),
                   QStringLiteral("[ffmpeg] ") +
                       QStringLiteral("could not list encoders: the tool did not run"));
        co_return std::nullopt;
    }
    if (run.exitCode != 0) {
        co_return std::nullopt;
    }
    const std::optional<VideoEncoder> encoder = pickEncoder(QString::fromUtf8(run.output));
    if (!encoder) {
        debugPrint(lcArtifacts(), QStringLiteral("[ffmpeg] ") +
                                      QStringLiteral("no usable H.264 encoder in this build"));
        co_return std::nullopt;
    }
    debugPrint(lcArtifacts(), QStringLiteral("[ffmpeg] ") + QStringLiteral("encoding with ") +
                                  FfmpegArgs::codecName(*encoder));
    m_encoder = encoder;
    co_return encoder;
}

std::optional<double> FfmpegService::progressOf(const QString& line, qint64 totalMs)
{
    if (totalMs <= 0 || !line.startsWith(QLatin1String("out_time_us="))) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 micros = line.mid(12).trimmed().toLongLong(&ok);
    if (!ok || micros < 0) {
        return std::nullopt;
    }
    return std::clamp(double(micros) / 1000.0 / double(totalMs), 0.0, 1.0);
}

QCoro::Task<void> FfmpegService::render(QStringList arguments, qint64 totalMs,
                                        std::shared_ptr<FfmpegRenderHandle> handle,
                                        std::function<void(double)> progress)
{
    const std::optional<FfmpegBinaries> tools = co_await locate();
    if (!tools) {
        throw FfmpegUnavailableException();
    }
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    QByteArray pendingOut;
    QByteArray pendingErr;
    QStringList tail;
    const auto takeOut = [&](bool atEnd) {
        for (const QString& line :
             ffTakeLines(pendingOut, process->readAllStandardOutput(), atEnd)) {
            if (const std::optional<double> fraction = progressOf(line, totalMs)) {
                if (progress) {
                    progress(*fraction);
                }
            }
        }
    };
    const auto takeErr = [&](bool atEnd) {
        for (const QString& line :
             ffTakeLines(pendingErr, process->readAllStandardError(), atEnd)) {
            tail << line;
            while (tail.size() > kFfTailLines) {
                tail.removeFirst();
            }
        }
    };
    QObject::connect(process.get(), &QProcess::readyReadStandardOutput, process.get(),
                     [&takeOut] { takeOut(false); });
    QObject::connect(process.get(), &QProcess::readyReadStandardError, process.get(),
                     [&takeErr] { takeErr(false); });
    SharedResult<void> ended;
    QObject::connect(process.get(), &QProcess::finished, process.get(),
                     [ended]() mutable { ended.complete(); });
    QObject::connect(process.get(), &QProcess::errorOccurred, process.get(),
                     [ended](QProcess::ProcessError error) mutable {
                         if (error == QProcess::FailedToStart) {
                             ended.complete();
                         }
                     });
    if (handle->isCancelled()) {
        // Cancelled while the tools were looked up: nothing is started.
        throw FfmpegCancelledException();
    }
    ffLowerPriority(*process);
    process->start(tools->ffmpeg, arguments, QIODevice::ReadOnly);
    handle->attach(process.get());
    co_await ended.wait();
    handle->detach();
    if (process->error() == QProcess::FailedToStart) {
        debugPrint(lcArtifacts(), QStringLiteral("[ffmpeg] ") +
                                      QStringLiteral("render could not start: ") +
                                      process->errorString());
        if (handle->isCancelled()) {
            throw FfmpegCancelledException();
        }
        throw FfmpegException(kFfBuildFailed);
    }
    takeOut(true);
    takeErr(true);
    const bool clean = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    if (!clean) {
        if (handle->isCancelled()) {
            throw FfmpegCancelledException();
        }
        debugPrint(lcArtifacts(),
                   QStringLiteral("[ffmpeg] ") +
                       QStringLiteral("render failed (%1):\n").arg(process->exitCode()) +
                       tail.join(u'\n'));
        throw FfmpegException(kFfBuildFailed);
    }
    if (progress) {
        progress(1.0);
    }
}

AudioSourceInfo FfmpegService::readAudioProbe(const Json& json)
{
    if (json.is_discarded() || !json.is_object()) {
        throw FfmpegException(kFfAudioUnreadable);
    }
    const Json* audio = nullptr;
    const Json* streams = JsonRead::find(json, "streams");
    if (streams && streams->is_array()) {
        for (const Json& stream : *streams) {
            if (stream.is_object() &&
                JsonRead::lenientText(stream, "codec_type") == QLatin1String("audio")) {
                audio = &stream;
                break;
            }
        }
    }
    if (!audio) {
        throw FfmpegException(kFfNoAudio);
    }
    // Each length read tolerantly: what does not parse counts as missing.
    const auto tolerant = [](const Json& object, const char* key) -> std::optional<double> {
        try {
            return ffNumber(object, key);
        } catch (const FfmpegException&) {
            return std::nullopt;
        }
    };
    std::optional<double> seconds;
    if (const Json* format = JsonRead::lenientObject(json, "format")) {
        seconds = tolerant(*format, "duration");
    }
    if (!seconds) {
        seconds = tolerant(*audio, "duration");
    }
    const double duration = seconds.value_or(0);
    if (duration < 0 || duration > kFfMaxSeconds) {
        throw FfmpegException(kFfNoAudioDuration);
    }
    AudioSourceInfo info;
    info.durationMs = std::llround(duration * 1000);
    if (info.durationMs < 1) {
        throw FfmpegException(kFfNoAudioDuration);
    }
    return info;
}

QCoro::Task<AudioSourceInfo> FfmpegService::probeAudio(QString path)
{
    const std::optional<FfmpegBinaries> tools = co_await locate();
    if (!tools) {
        throw FfmpegUnavailableException();
    }
    const FfRun run = co_await ffRunTool(tools->ffprobe, ffProbeArguments(path), kProbeLimit, true);
    if (!run.completed || run.exitCode != 0 || run.output.size() > kFfMaxProbeOutput) {
        throw FfmpegException(kFfAudioUnreadable);
    }
    const Json json = Json::parse(run.output.constBegin(), run.output.constEnd(), nullptr, false);
    if (!ffContainerHandled(json)) {
        throw FfmpegException(kFfAudioUnreadable);
    }
    co_return readAudioProbe(json);
}

QList<double> FfmpegService::peaksOf(const QByteArray& s16le)
{
    const qint64 n = s16le.size() / 2;
    if (n == 0) {
        return {};
    }
    QList<double> peaks(kPeakCount, 0.0);
    const qint64 bucket = std::clamp<qint64>((n + kPeakCount - 1) / kPeakCount, 1, n);
    const auto* bytes = reinterpret_cast<const unsigned char*>(s16le.constData());
    for (int i = 0; i < kPeakCount; ++i) {
        const qint64 first = bucket * i;
        if (first >= n) {
            break;
        }
        const qint64 last = std::min(bucket * (i + 1), n);
        int largest = 0;
        for (qint64 s = first; s < last; ++s) {
            const auto sample = qint16(quint16(bytes[2 * s]) | (quint16(bytes[2 * s + 1]) << 8));
            largest = std::max(largest, std::abs(int(sample)));
        }
        peaks[i] = double(largest) / 32768.0;
    }
    return peaks;
}

QCoro::Task<QList<double>> FfmpegService::decodePcmPeaks(QString path)
{
    try {
        const std::optional<FfmpegBinaries> tools = co_await locate();
        if (!tools) {
            co_return QList<double>{};
        }
        QStringList arguments{QStringLiteral("-v"), QStringLiteral("quiet")};
        arguments << FfmpegArgs::inputGuard() << QStringLiteral("-i")
                  << QFileInfo(path).absoluteFilePath() << QStringLiteral("-vn")
                  << QStringLiteral("-ac") << QStringLiteral("1") << QStringLiteral("-ar")
                  << QStringLiteral("4000") << QStringLiteral("-f") << QStringLiteral("s16le")
                  << QStringLiteral("pipe:1");
        const FfRun run = co_await ffRunTool(tools->ffmpeg, arguments, kFfPeakLimit, true);
        if (!run.completed || run.exitCode != 0 || run.output.size() > kFfMaxPeakBytes) {
            co_return QList<double>{};
        }
        co_return peaksOf(run.output);
    } catch (const std::exception& error) {
        debugPrint(lcArtifacts(), QStringLiteral("[FfmpegService] peak decode failed: ") +
                                      QString::fromUtf8(error.what()));
    }
    co_return QList<double>{};
}
