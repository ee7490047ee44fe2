#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtDebug>

// Runs Debian's ffmpeg to make a small media file at `out` from `arguments` (its lavfi sources,
// codecs); gives `out`, or an empty text with ffmpeg's complaint printed when it failed.
inline QString makeGeneratedMedia(const QString& out, const QStringList& arguments)
{
    QProcess ffmpeg;
    QStringList all{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                    QStringLiteral("error"), QStringLiteral("-y")};
    all << arguments << out;
    ffmpeg.start(QStringLiteral("ffmpeg"), all);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        qWarning() << ffmpeg.readAllStandardError();
        return {};
    }
    return out;
}
