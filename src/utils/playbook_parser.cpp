#include "utils/playbook_parser.h"

#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace {
const QRegularExpression& headingPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^## .*$"),
                                            QRegularExpression::MultilineOption);
    return pattern;
}

const QRegularExpression& headingLinePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^## (.*)$"));
    return pattern;
}

const QRegularExpression& h1Pattern()
{
    static const QRegularExpression pattern(QStringLiteral("^# (.*)$"));
    return pattern;
}
} // namespace

QString PlaybookParser::normalizeLineEnds(const QString& text)
{
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normalized;
}

bool PlaybookParser::hasChapters(const QString& markdown)
{
    return headingPattern().match(normalizeLineEnds(markdown)).hasMatch();
}

QString PlaybookParser::stripLeadingH1(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty()) {
            continue;
        }
        if (h1Pattern().match(lines.at(i)).hasMatch()) {
            lines.removeAt(i);
        }
        break;
    }
    return lines.join(QLatin1Char('\n'));
}

PlaybookParser::Parsed PlaybookParser::parse(const QString& markdown)
{
    const QStringList lines = normalizeLineEnds(markdown).split(QLatin1Char('\n'));
    // A line is a chapter heading exactly when the single-line pattern matches it whole; "."
    // never crosses a line end here, as the text is already split.
    const auto headingTitle = [](const QString& line) -> std::optional<QString> {
        const QRegularExpressionMatch match = headingLinePattern().match(line);
        if (!match.hasMatch()) {
            return std::nullopt;
        }
        return match.captured(1);
    };

    qsizetype first = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (headingTitle(lines.at(i))) {
            first = i;
            break;
        }
    }

    Parsed parsed;
    parsed.intro = stripLeadingH1(lines.mid(0, first).join(QLatin1Char('\n'))).trimmed();
    std::optional<Chapter> current;
    QStringList body;
    const auto close = [&] {
        if (current) {
            current->body = body.join(QLatin1Char('\n')).trimmed();
            parsed.chapters.append(*current);
        }
        body.clear();
    };
    for (qsizetype i = first; i < lines.size(); ++i) {
        if (const auto title = headingTitle(lines.at(i))) {
            close();
            current = Chapter{title->trimmed(), {}};
        } else {
            body.append(lines.at(i));
        }
    }
    close();
    return parsed;
}
