#include "state/artifact_panel/media_build_steps.h"

#include "services/media/media_staging.h"
#include "services/media/video_tool_errors.h"
#include "state/artifact_panel/artifact.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QCryptographicHash>
#include <QFile>

#include <stdexcept>

namespace MediaBuildSteps {

QCoro::Task<bool> render(QPointer<Artifact> owner, QStringList arguments, qint64 totalMs,
                         std::shared_ptr<FfmpegRenderHandle> handle,
                         std::function<void(double)> progress, QString output)
{
    co_await FfmpegService::instance().render(std::move(arguments), totalMs, std::move(handle),
                                              std::move(progress));
    if (!owner || owner->isDisposed()) {
        MediaStaging::removeQuietly(output);
        co_return false;
    }
    co_return true;
}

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

std::optional<QString> failureMessage(const std::exception_ptr& failure, const QString& tag,
                                      const QString& fallback,
                                      const std::optional<QString>& notSetUp)
{
    const auto logged = [&tag, &fallback](const std::exception& error) {
        debugPrint(lcArtifacts(),
                   tag + QStringLiteral("export failed: ") + QString::fromUtf8(error.what()));
        return fallback;
    };
    try {
        std::rethrow_exception(failure);
    } catch (const FfmpegCancelledException&) {
        return std::nullopt;
    } catch (const FfmpegUnavailableException& error) {
        if (notSetUp) {
            return *notSetUp;
        }
        return logged(error);
    } catch (const FfmpegException& error) {
        return error.message();
    } catch (const std::exception& error) {
        return logged(error);
    } catch (...) {
        return fallback;
    }
}

QString hexHash(const QString& text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace MediaBuildSteps
