#include "state/artifact_panel/media_build_steps.h"

#include "services/media/media_staging.h"
#include "services/media/video_tool_errors.h"
#include "state/artifact_panel/artifact.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <QCryptographicHash>
#include <QFile>

#include <exception>
#include <stdexcept>

namespace MediaBuildSteps {

namespace {

// Renders `plan` under `handle`, telling `progress` each fraction. Completes with true while
// `owner` still stands and is not disposed; otherwise removes the `output` file and completes
// with false. A render failure throws.
QCoro::Task<bool> render(QPointer<Artifact> owner, Plan plan,
                         std::shared_ptr<FfmpegRenderHandle> handle,
                         std::function<void(double)> progress, QString output)
{
    co_await FfmpegService::instance().render(std::move(plan.arguments), plan.totalMs,
                                              std::move(handle), std::move(progress));
    if (!owner || owner->isDisposed()) {
        MediaStaging::removeQuietly(output);
        co_return false;
    }
    co_return true;
}

// The whole built file at `path`; throws with the file's error when it cannot be opened.
QByteArray readBuilt(const QString& path)
{
    QFile built(path);
    if (!built.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(built.errorString().toStdString());
    }
    QByteArray bytes = built.readAll();
    built.close();
    return bytes;
}

bool isCancel(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const FfmpegCancelledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

// What a failed build shows: nothing for a cancel, the message of an ffmpeg error, the kind's
// `notSetUp` (when given) for a machine without ffmpeg, and its `fallback` for anything else,
// whose cause is logged after its tag.
std::optional<QString> failureMessage(const std::exception_ptr& failure, const Kind& kind)
{
    const auto logged = [&kind](const std::exception& error) {
        debugPrint(lcArtifacts(),
                   kind.tag + QStringLiteral("export failed: ") + QString::fromUtf8(error.what()));
        return kind.fallback;
    };
    try {
        std::rethrow_exception(failure);
    } catch (const FfmpegCancelledException&) {
        return std::nullopt;
    } catch (const FfmpegUnavailableException& error) {
        if (kind.notSetUp) {
            return *kind.notSetUp;
        }
        return logged(error);
    } catch (const FfmpegException& error) {
        return error.message();
    } catch (const std::exception& error) {
        return logged(error);
    } catch (...) {
        return kind.fallback;
    }
}

} // namespace

template <typename Phase> QCoro::Task<void> build(Job<Phase> job)
{
    std::optional<QString> output;
    bool gone = false;
    // Awaited at once: the body holds references to this frame.
    auto building = settle([&]() -> QCoro::Task<void> {
        job.check();
        QString error;
        output = MediaStaging::newPath(job.kind.outputPrefix, job.kind.outputSuffix, error);
        if (!output) {
            throw std::runtime_error(error.toStdString());
        }
        Plan plan = co_await job.plan(*output);
        std::function<void(double)> onProgress = [&job](double fraction) {
            if (job.owner) {
                job.shown.progress = fraction;
                job.notify();
            }
        };
        if (!co_await render(job.owner, std::move(plan), job.handle, std::move(onProgress),
                             *output)) {
            gone = true;
            co_return;
        }
        if (job.changed()) {
            MediaStaging::removeQuietly(*output);
            output.reset();
            job.shown.phase = Phase::idle;
            job.shown.progress = 0.0;
            job.notify();
            if (job.changedFailure) {
                throw FfmpegException(*job.changedFailure);
            }
            co_return;
        }
        job.keep(readBuilt(*output), *output);
        output.reset();
        job.shown.phase = Phase::done;
        job.shown.progress = 1.0;
    });
    const Settled<void> settled = co_await std::move(building);
    const std::exception_ptr failure = settled.failure;
    if (gone) {
        job.done.complete();
        co_return;
    }
    // Still named only when the build failed.
    if (output) {
        MediaStaging::removeQuietly(*output);
    }
    if (failure && job.owner && !job.owner->isDisposed()) {
        job.shown.error = failureMessage(failure, job.kind);
        if (job.shown.error) {
            job.shown.phase = Phase::error;
        } else {
            // Cancelled: not an error to show.
            job.shown.phase = Phase::idle;
            job.shown.progress = 0.0;
        }
    }
    if (job.owner) {
        job.ended();
    }
    const bool heard = failure && (job.heard == Heard::all ||
                                   (job.heard == Heard::allButCancel && !isCancel(failure)));
    if (heard) {
        job.done.fail(failure);
    } else {
        job.done.complete();
    }
}

template QCoro::Task<void> build(Job<AudioRenderPhase> job);
template QCoro::Task<void> build(Job<VideoRenderPhase> job);

QString hexHash(const QString& text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace MediaBuildSteps
