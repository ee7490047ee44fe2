#include "utils/reading_time.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>

namespace {

struct ReadingTimeRule {
    QRegularExpression pattern;
    QString replacement;
};

const QList<ReadingTimeRule>& readingTimeRules()
{
    const auto multiLine = QRegularExpression::MultilineOption;
    static const QList<ReadingTimeRule> rules = {
        {QRegularExpression(QStringLiteral("```[\\s\\S]*?```")), QStringLiteral(" ")},
        {QRegularExpression(QStringLiteral("~~~[\\s\\S]*?~~~")), QStringLiteral(" ")},
        {QRegularExpression(QStringLiteral("`([^`]*)`")), QStringLiteral(" \\1 ")},
        {QRegularExpression(QStringLiteral("!\\[[^\\]]*\\]\\([^)]*\\)")), QStringLiteral(" ")},
        {QRegularExpression(QStringLiteral("\\[([^\\]]*)\\]\\([^)]*\\)")), QStringLiteral(" \\1 ")},
        {QRegularExpression(QStringLiteral("<https?://[^>]*>")), QStringLiteral(" ")},
        {QRegularExpression(QStringLiteral("https?://\\S+")), QStringLiteral(" ")},
        {QRegularExpression(QStringLiteral("^\\s{0,3}#{1,6}\\s+"), multiLine), QStringLiteral(" ")},
        {QRegularExpression(QStringLiteral("^\\s*>+\\s?"), multiLine), QStringLiteral(" ")},
        {QRegularExpression(QStringLiteral("^\\s*([-*+]|\\d+[.)])\\s+"), multiLine),
         QStringLiteral(" ")},
        {QRegularExpression(QStringLiteral("^\\s*([-*_])(\\s*\\1){2,}\\s*$"), multiLine),
         QStringLiteral(" ")},
        {QRegularExpression(QStringLiteral("^\\s*\\|[\\s:\\-|]*\\|\\s*$"), multiLine),
         QStringLiteral(" ")},
        {QRegularExpression(QStringLiteral("\\|")), QStringLiteral(" ")},
        {QRegularExpression(QStringLiteral("[*_~]{1,3}")), QString()},
        {QRegularExpression(QStringLiteral("<[^>]+>")), QStringLiteral(" ")},
    };
    return rules;
}

} // namespace

ReadingTime ReadingTime::estimate(const QString& markdown)
{
    const QString stripped = stripMarkdown(markdown);
    int words = 0;
    if (!stripped.isEmpty()) {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        words = int(stripped.split(blanks, Qt::SkipEmptyParts).size());
    }
    const int minutes = words == 0 ? 0 : std::max(1, (words + 149) / 150);
    return ReadingTime(words, minutes);
}

QString ReadingTime::label() const
{
    return QStringLiteral("≈ ") + QString::number(m_minutes) + QStringLiteral(" min read · ") +
           withThousands(m_words) + QStringLiteral(" words");
}

QString ReadingTime::stripMarkdown(const QString& markdown)
{
    QString text = markdown;
    for (const ReadingTimeRule& rule : readingTimeRules()) {
        text.replace(rule.pattern, rule.replacement);
    }
    return text.trimmed();
}

QString ReadingTime::withThousands(qint64 number)
{
    const QString digits = QString::number(number);
    QString out;
    const qsizetype start = digits.startsWith(QLatin1Char('-')) ? 1 : 0;
    out.append(digits.left(start));
    for (qsizetype i = start; i < digits.size(); ++i) {
        if (i > start && (digits.size() - i) % 3 == 0) {
            out.append(QLatin1Char(','));
        }
        out.append(digits.at(i));
    }
    return out;
}
