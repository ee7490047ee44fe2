#include "services/engines/desktop_context_patterns.h"

#include "utils/console.h"
#include "utils/log_categories.h"

namespace DesktopContextPatterns {

QString space()
{
    return QStringLiteral("[") + QLatin1String(kSpaceChars) + QStringLiteral("]");
}

QString notSpace()
{
    return QStringLiteral("[^") + QLatin1String(kSpaceChars) + QStringLiteral("]");
}

bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\t' || u == u'\n' || u == 0x0B || u == u'\f' || u == u'\r' || u == u' ' ||
           u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 ||
           u == 0x202F || u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

QString trimmed(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpace(text.at(start))) {
        ++start;
    }
    while (end > start && isSpace(text.at(end - 1))) {
        --end;
    }
    return start == 0 && end == text.size() ? text : text.mid(start, end - start);
}

QString trimmedEnd(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && isSpace(text.at(end - 1))) {
        --end;
    }
    return end == text.size() ? text : text.left(end);
}

QString caseless(const QString& literal)
{
    QString pattern;
    for (const QChar c : literal) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')) {
            pattern += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        } else {
            pattern += QRegularExpression::escape(QString(c));
        }
    }
    return pattern;
}

QRegularExpression compiled(const QString& pattern)
{
    QRegularExpression expression(pattern);
    if (!expression.isValid()) {
        // A programming error in a fixed pattern; it then matches nothing.
        consolePrint(lcDesktopContext(),
                     QStringLiteral("[DesktopContextPatterns] invalid pattern: ") +
                         expression.errorString());
    }
    expression.optimize();
    return expression;
}

QString wellFormed(const QString& text)
{
    QString result;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate()) {
            if (result.isNull()) {
                result = text;
            }
            result[i] = QChar(QChar::ReplacementCharacter);
        }
    }
    return result.isNull() ? text : result;
}

} // namespace DesktopContextPatterns
