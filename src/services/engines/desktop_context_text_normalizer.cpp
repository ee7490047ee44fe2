#include "services/engines/desktop_context_text_normalizer.h"

#include "services/engines/desktop_context_patterns.h"

#include <QStringList>

namespace DesktopContextRedaction {

namespace {

bool isRemovedControl(char16_t u)
{
    return u <= 0x08 || (u >= 0x0B && u <= 0x1F) || u == 0x7F || (u >= 0x200B && u <= 0x200F) ||
           (u >= 0x202A && u <= 0x202E) || u == 0xFEFF;
}

// Runs of U+0020 and U+0009 become one space.
QString collapseHorizontalSpace(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool inRun = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (!inRun) {
                result += QLatin1Char(' ');
            }
            inRun = true;
            continue;
        }
        inRun = false;
        result += c;
    }
    return result;
}

// The first maxLength characters, cut before their last white space unless that is the first
// character; a high surrogate left without its pair at the end is dropped.
QString trimToWordBoundary(const QString& text, qsizetype maxLength)
{
    QString prefix = text.left(maxLength);
    if (!prefix.isEmpty() && prefix.back().isHighSurrogate()) {
        prefix.chop(1);
    }
    qsizetype last = -1;
    for (qsizetype i = prefix.size() - 1; i >= 0; --i) {
        if (DesktopContextPatterns::isSpace(prefix.at(i))) {
            last = i;
            break;
        }
    }
    if (last > 0) {
        return DesktopContextPatterns::trimmedEnd(prefix.left(last));
    }
    return prefix;
}

} // namespace

QString foldForMatching(const QString& text)
{
    if (text.isEmpty()) {
        return text;
    }
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19) {
            result += QChar(char16_t(u - 0xFF10 + u'0'));
        } else if (!isRemovedControl(u)) {
            result += c;
        }
    }
    return result;
}

QString normalize(const QString& text, std::optional<qsizetype> maxLength)
{
    if (text.isEmpty()) {
        return text;
    }
    const QString collapsed = collapseHorizontalSpace(foldForMatching(text));
    QStringList kept;
    for (const QString& raw : collapsed.split(QLatin1Char('\n'))) {
        QString line = DesktopContextPatterns::trimmed(raw);
        const qsizetype n = kept.size();
        if (!line.isEmpty() && n >= 3 && kept.at(n - 1) == line && kept.at(n - 2) == line &&
            kept.at(n - 3) == line) {
            continue;
        }
        kept.append(std::move(line));
    }
    QString result = DesktopContextPatterns::trimmed(kept.join(QLatin1Char('\n')));
    if (maxLength && *maxLength >= 0 && result.size() > *maxLength) {
        result = trimToWordBoundary(result, *maxLength);
    }
    return result;
}

} // namespace DesktopContextRedaction
