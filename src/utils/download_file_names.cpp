#include "utils/download_file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DownloadFileNames {

namespace {

// More numbered names than anyone keeps beside each other; past it the download fails.
constexpr int kMaxNumberForDownloads = 9999;

bool dfnIsReplaced(char32_t c)
{
    switch (c) {
    case U'/':
    case U'\\':
    case U':':
    case U'*':
    case U'?':
    case U'"':
    case U'<':
    case U'>':
    case U'|':
        return true;
    default:
        return false;
    }
}

bool dfnIsDropped(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// The code points of the text; an unpaired surrogate stands as itself (and is dropped).
QList<char32_t> dfnCodePoints(const QString& text)
{
    QList<char32_t> out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else {
            out.append(c.unicode());
        }
    }
    return out;
}

// Windows opens a device for these stems whatever follows the first dot, and ignores spaces
// at the stem's end.
bool dfnHasReservedStem(const QString& name)
{
    QString stem = name.left(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    while (stem.endsWith(u' ')) {
        stem.chop(1);
    }
    stem = stem.toUpper();
    static const QStringList devices{QStringLiteral("CON"), QStringLiteral("PRN"),
                                     QStringLiteral("AUX"), QStringLiteral("NUL")};
    if (devices.contains(stem)) {
        return true;
    }
    if (stem.size() != 4 ||
        !(stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))) {
        return false;
    }
    const char16_t digit = stem.at(3).unicode();
    return (digit >= u'1' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' ||
           digit == u'\u00B3';
}

} // namespace

bool isSafeName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.endsWith(u'.') || name.endsWith(u' ') || dfnHasReservedStem(name)) {
        return false;
    }
    for (const char32_t c : dfnCodePoints(name)) {
        if (dfnIsReplaced(c) || dfnIsDropped(c)) {
            return false;
        }
    }
    return true;
}

QString safeName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const char32_t c : dfnCodePoints(name)) {
        if (dfnIsReplaced(c)) {
            out += u'_';
        } else if (!dfnIsDropped(c)) {
            out += QString::fromUcs4(&c, 1);
        }
    }
    while (out.endsWith(u'.') || out.endsWith(u' ')) {
        out.chop(1);
    }
    if (out.isEmpty()) {
        return QStringLiteral("download");
    }
    if (dfnHasReservedStem(out)) {
        out.prepend(u'_');
    }
    return out;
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
