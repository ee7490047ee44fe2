#pragma once

#include "services/media/ffmpeg_service.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class Artifact;

// The steps that the edited audio and the edited video take alike when ffmpeg builds their file.
namespace MediaBuildSteps {

// Renders `arguments` (`totalMs` of output) under `handle`, telling `progress` each fraction.
// Completes with true while `owner` still stands and is not disposed; otherwise removes the
// `output` file and completes with false. A render failure throws.
[[nodiscard]] QCoro::Task<bool> render(QPointer<Artifact> owner, QStringList arguments,
                                       qint64 totalMs, std::shared_ptr<FfmpegRenderHandle> handle,
                                       std::function<void(double)> progress, QString output);

// The whole built file at `path`; throws with the file's error when it cannot be opened.
[[nodiscard]] QByteArray readBuilt(const QString& path);

// Whether `failure` is a build the user cancelled.
[[nodiscard]] bool isCancel(const std::exception_ptr& failure);

// What a failed build shows: nothing for a cancel, the message of an ffmpeg error, `notSetUp`
// (when given) for a machine without ffmpeg, and `fallback` for anything else, whose cause is
// logged after `tag`.
[[nodiscard]] std::optional<QString> failureMessage(const std::exception_ptr& failure,
                                                    const QString& tag, const QString& fallback,
                                                    const std::optional<QString>& notSetUp = {});

// The SHA-256 of `text` in hex, for an artifact's fingerprint.
[[nodiscard]] QString hexHash(const QString& text);

} // namespace MediaBuildSteps
