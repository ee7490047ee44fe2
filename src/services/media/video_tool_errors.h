#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A failure of the encoder tools with one message fit to show to the user.
class VideoToolError : public std::exception {
public:
    explicit VideoToolError(QString message);

    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// Installing the tools failed; the message says what to do.
class VideoToolsException final : public VideoToolError {
public:
    using VideoToolError::VideoToolError;
};

// The user cancelled the install. Text: "Cancelled.".
class VideoToolsCancelledException final : public VideoToolError {
public:
    VideoToolsCancelledException();
};

// No runnable pair of ffmpeg and ffprobe was found. Text: "ffmpeg is not available on this
// machine.".
class FfmpegUnavailableException final : public VideoToolError {
public:
    FfmpegUnavailableException();
};

// ffprobe could not read a file.
class FfmpegException final : public VideoToolError {
public:
    using VideoToolError::VideoToolError;
};

// A build that the user cancelled; not an error to show.
class FfmpegCancelledException final : public std::exception {
public:
    [[nodiscard]] const char* what() const noexcept override { return "cancelled"; }
};
