#include "utils/voice_note_files.h"

#include "utils/log_categories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace VoiceNoteFiles {

QString privateFolder()
{
    // QTemporaryDir makes the folder with a random name and owner-only permissions.
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        auto made = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                    QStringLiteral("/voice_notes-XXXXXX"));
        made->setAutoRemove(false);
        if (!made->isValid()) {
            qCWarning(lcUi) << "Voice notes have no folder:" << made->errorString();
        }
        return made;
    }();
    return folder->isValid() ? folder->path() : QString();
}

QString newNotePath(qint64 epochMs)
{
    const QString folder = privateFolder();
    if (folder.isEmpty()) {
        return {};
    }
    const QString stem = folder + QStringLiteral("/voice_note_") + QString::number(epochMs);
    QString path = stem + QStringLiteral(".m4a");
    for (int n = 1; QFileInfo::exists(path); ++n) {
        path = stem + QLatin1Char('_') + QString::number(n) + QStringLiteral(".m4a");
    }
    return path;
}

QString formatDuration(qint64 milliseconds)
{
    const qint64 totalSeconds = qMax<qint64>(0, milliseconds) / 1000;
    const qint64 hours = totalSeconds / 3600;
    const auto two = [](qint64 value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    const QString minutesSeconds =
        two((totalSeconds / 60) % 60) + QLatin1Char(':') + two(totalSeconds % 60);
    if (hours == 0) {
        return minutesSeconds;
    }
    return QString::number(hours) + QLatin1Char(':') + minutesSeconds;
}

void deleteQuietly(const QString& path)
{
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        QFile::remove(path);
    }
}

} // namespace VoiceNoteFiles
