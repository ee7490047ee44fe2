#pragma once

#include "services/media/ffmpeg_service.h"
#include "utils/shared_result.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class Artifact;

// The steps that the edited audio and the edited video take alike when ffmpeg builds their file.
namespace MediaBuildSteps {

// The build state that an artifact shows: references to its own members.
template <typename Phase> struct Shown {
    Phase& phase;
    double& progress;
    std::optional<QString>& error;
};

// The ffmpeg run that writes a build's file: its arguments and how many ms of output it writes.
struct Plan {
    QStringList arguments;
    qint64 totalMs = 0;
};

// Which failures of a build reach the callers that wait for it.
enum class Heard { none, allButCancel, all };

// What every build of one medium is called and says.
struct Kind {
    // The staged output is named prefix, a random part, then suffix.
    QString outputPrefix;
    QString outputSuffix;
    // A failure's log tag, the text shown for a cause without its own, and the text shown when
    // the machine has no ffmpeg (without it, that failure shows `fallback` too).
    QString tag;
    QString fallback;
    std::optional<QString> notSetUp;
};

// One build of `owner`'s file: what differs between the media. `shown` and the hooks belong to
// the owner, and build() reaches them only while it stands; the build's outcome (`changed`,
// `keep`, the phase and the error) only while it is not disposed either.
template <typename Phase> struct Job {
    Kind kind;
    QPointer<Artifact> owner;
    Shown<Phase> shown;
    // The owner's notify().
    std::function<void()> notify;
    std::shared_ptr<FfmpegRenderHandle> handle;
    // What the callers wait for; it completes or fails once, after `ended`.
    SharedResult<void> done;
    Heard heard = Heard::allButCancel;
    // Throws to refuse an edit that cannot be built; runs before the output is named.
    std::function<void()> check;
    // The run that writes `output`. It may suspend, and must not touch the owner after it did.
    std::function<QCoro::Task<Plan>(QString output)> plan;
    // Whether the edit changed while ffmpeg ran. Then the output is thrown away and the build
    // ends idle, or fails with `changedFailure` when one is given.
    std::function<bool()> changed;
    std::optional<QString> changedFailure;
    // Takes the built bytes and the file they were read from, dropping the owner's earlier build.
    std::function<void(QByteArray bytes, QString path)> keep;
    // Lets go of this build (the owner's pending build and render handle) and notifies.
    std::function<void()> ended;
};

// Runs `job`. Renders into a newly named staging file; on success the owner keeps the file and
// shows done at 1. A failure shows as the error phase with its message, a cancel as idle at 0;
// both remove the output. When the owner is disposed or destroyed while ffmpeg runs, the output
// is removed, `done` completes and nothing of the owner is touched. Awaited by the owner's own
// build coroutine, whose frame the hooks may refer to.
template <typename Phase> [[nodiscard]] QCoro::Task<void> build(Job<Phase> job);

// The SHA-256 of `text` in hex, for an artifact's fingerprint.
[[nodiscard]] QString hexHash(const QString& text);

} // namespace MediaBuildSteps
