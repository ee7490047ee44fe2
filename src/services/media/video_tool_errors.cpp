#include "services/media/video_tool_errors.h"

VideoToolError::VideoToolError(QString message)
    : m_message(std::move(message))
    , m_what(m_message.toUtf8())
{
}

VideoToolsCancelledException::VideoToolsCancelledException()
    : VideoToolError(QStringLiteral("Cancelled."))
{
}

FfmpegUnavailableException::FfmpegUnavailableException()
    : VideoToolError(QStringLiteral("ffmpeg is not available on this machine."))
{
}
