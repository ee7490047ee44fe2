#include "utils/download_file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DownloadFileNames {

namespace {

// More numbered names than anyone keeps beside each other; past it the download fails.
constexpr int kMaxNumberForDownloads = 9999;

} // namespace

bool isSafeName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return false;
    }
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

QString numberedName(const QString& name, int number)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString tag = QStringLiteral(" (") + QString::number(number) + QLatin1Char(')');
    if (dot <= 0) {
        return name + tag;
    }
    return name.left(dot) + tag + name.mid(dot);
}

std::unique_ptr<QFile> createUnique(const QString& folder, const QString& name)
{
    if (!isSafeName(name) || folder.isEmpty()) {
        return nullptr;
    }
    QDir dir(folder);
    if (!dir.exists() && !dir.mkpath(QStringLiteral("."))) {
        return nullptr;
    }
    const QString root = QDir::cleanPath(QFileInfo(dir.absolutePath()).absoluteFilePath());
    for (int number = 0; number <= kMaxNumberForDownloads; ++number) {
        const QString candidate = number == 0 ? name : numberedName(name, number);
        const QString path = QDir::cleanPath(dir.absoluteFilePath(candidate));
        if (QFileInfo(path).absolutePath() != root) {
            return nullptr;
        }
        auto file = std::make_unique<QFile>(path);
        // NewOnly fails on an existing name, so a file that appears meanwhile is not replaced.
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            return file;
        }
        if (!QFileInfo::exists(path)) {
            return nullptr;
        }
    }
    return nullptr;
}

} // namespace DownloadFileNames
