#include "state/artifact_panel/video_tools_setup.h"

#include "services/media/ffmpeg_service.h"
#include "services/media/video_tool_errors.h"
#include "services/media/video_tools_manager.h"
#include "services/net/http_request.h"
#include "utils/async_errors.h"

#include <QPointer>

VideoToolsSetup::VideoToolsSetup(QObject* parent)
    : QObject(parent)
{
}

VideoToolsSetup::~VideoToolsSetup()
{
    // Moved out first, so a download that ends within cancel() sees itself superseded.
    if (const std::shared_ptr<HttpCancelToken> token = std::move(m_token)) {
        token->cancel();
    }
}

QCoro::Task<bool> VideoToolsSetup::toolsPresent()
{
    const std::optional<FfmpegBinaries> tools = co_await FfmpegService::instance().locate();
    co_return tools.has_value();
}

void VideoToolsSetup::start()
{
    m_error.reset();
    m_progress.reset();
    m_phase = Phase::running;
    m_token = std::make_shared<HttpCancelToken>();
    Q_EMIT changed();
    AsyncErrors::detach(run(m_token));
}

void VideoToolsSetup::cancel()
{
    if (m_phase != Phase::running) {
        return;
    }
    m_phase = Phase::cancelled;
    const std::shared_ptr<HttpCancelToken> token = std::move(m_token);
    token->cancel();
    Q_EMIT changed();
}

QCoro::Task<void> VideoToolsSetup::run(std::shared_ptr<HttpCancelToken> token)
{
    QPointer<VideoToolsSetup> self(this);
    const auto current = [self, token] { return self && self->m_token == token; };
    VideoToolsManager::Progress onProgress = [this, current](double fraction) {
        if (current()) {
            m_progress = fraction;
            Q_EMIT changed();
        }
    };
    VideoToolsManager::Size onSize = [this, current](qint64 bytes) {
        if (current()) {
            m_size = bytes;
            Q_EMIT changed();
        }
    };
    std::optional<QString> failure;
    bool cancelled = false;
    try {
        co_await VideoToolsManager::instance().ensureTools(token, onProgress, onSize);
        FfmpegService::instance().resetCache();
    } catch (const VideoToolsCancelledException&) {
        cancelled = true;
    } catch (const VideoToolsException& error) {
        failure = error.message();
    } catch (...) {
        failure = QStringLiteral("That didn't finish. Please try again.");
    }
    if (!current()) {
        co_return;
    }
    m_token.reset();
    if (failure) {
        m_phase = Phase::failed;
        m_error = failure;
        Q_EMIT changed();
        co_return;
    }
    m_phase = cancelled ? Phase::cancelled : Phase::installed;
    Q_EMIT changed();
    Q_EMIT finished(!cancelled);
}
