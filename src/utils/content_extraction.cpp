#include "utils/content_extraction.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

using Re = QRegularExpression;

const Re& heading()
{
    static const Re re(QStringLiteral(
        "^\\*\\*(News Article Added|Tweet Added|YouTube Video Added)\\*\\*\\s*\\n*"));
    return re;
}

const Re& sourceLine()
{
    static const Re re(QStringLiteral("^\\*\\*Source\\*\\*:?\\s*(.+)$"), Re::CaseInsensitiveOption);
    return re;
}

const Re& authorLine()
{
    static const Re re(QStringLiteral("^\\*\\*Tweet from @([\\w_.-]+)\\*\\*"),
                       Re::CaseInsensitiveOption);
    return re;
}

const Re& whyLine()
{
    static const Re re(QStringLiteral("^\\*\\*Why This Matters\\*\\*:?\\s*(.+)$"),
                       Re::CaseInsensitiveOption);
    return re;
}

const Re& contextLine()
{
    static const Re re(QStringLiteral("^\\*\\*Context\\*\\*:?\\s*(.+)$"),
                       Re::CaseInsensitiveOption);
    return re;
}

const Re& relevanceLine()
{
    static const Re re(QStringLiteral("^\\*\\*Relevance\\*\\*:?\\s*\\d+\\s*/\\s*10"
                                      "(?:\\s*[-\u2013\u2014]\\s*(.+))?$"),
                       Re::CaseInsensitiveOption);
    return re;
}

const Re& urlLine()
{
    static const Re re(QStringLiteral("^\\*\\*URL\\*\\*:?\\s*(https?://\\S+)$"),
                       Re::CaseInsensitiveOption);
    return re;
}

const Re& bareLink()
{
    static const Re re(QStringLiteral("^https?://\\S+$"));
    return re;
}

} // namespace

ExtractedContentData extractContentFromText(const QString& text)
{
    QString rest = text;
    if (const auto match = heading().match(rest); match.hasMatch()) {
        rest.remove(0, match.capturedLength());
    }
    const QStringList lines = rest.split(QLatin1Char('\n'));
    const qsizetype n = lines.size();

    QStringList body;
    QStringList reasons;
    std::optional<QString> source;
    std::optional<QString> link;
    bool reasonOpen = false;

    for (qsizetype i = 0; i < n; ++i) {
        const QString& line = lines.at(i);
        const QString t = line.trimmed();
        if (const auto m = sourceLine().match(t); m.hasMatch()) {
            source = m.captured(1).trimmed();
            reasonOpen = false;
            continue;
        }
        if (const auto m = authorLine().match(t); m.hasMatch()) {
            if (!source) {
                source = QLatin1Char('@') + m.captured(1);
            }
            reasonOpen = false;
            continue;
        }
        if (const auto m = whyLine().match(t); m.hasMatch()) {
            reasons.append(m.captured(1).trimmed());
            reasonOpen = true;
            continue;
        }
        if (const auto m = contextLine().match(t); m.hasMatch()) {
            reasons.append(m.captured(1).trimmed());
            reasonOpen = true;
            continue;
        }
        if (const auto m = relevanceLine().match(t); m.hasMatch()) {
            const QString reason = m.captured(1).trimmed();
            if (!reason.isEmpty() && reasons.isEmpty()) {
                reasons.append(reason);
            }
            reasonOpen = false;
            continue;
        }
        const auto url = urlLine().match(t);
        const bool bare = bareLink().match(t).hasMatch();
        if (reasonOpen) {
            if (t.isEmpty()) {
                reasonOpen = false;
                continue;
            }
            if (!url.hasMatch() && !bare) {
                reasons.append(t);
                continue;
            }
            reasonOpen = false;
        }
        if (url.hasMatch()) {
            link = url.captured(1).trimmed();
            continue;
        }
        if (bare && i >= n - 2) {
            if (!link) {
                link = t;
            }
            continue;
        }
        body.append(line);
    }

    while (!body.isEmpty() && body.last().trimmed().isEmpty()) {
        body.removeLast();
    }
    ExtractedContentData data;
    data.content = body.join(QLatin1Char('\n')).trimmed();
    data.sourceName = source;
    data.sourceUrl = link;
    if (!reasons.isEmpty()) {
        data.relevanceReason = reasons.join(QLatin1Char(' '));
    }
    return data;
}

namespace {

// Whether one line (of the text after its heading) gives a source name or a relevance reason.
bool lineGivesSourceOrReason(QStringView line)
{
    const QString t = line.trimmed().toString();
    if (!t.startsWith(QLatin1String("**"))) {
        return false;
    }
    if (sourceLine().match(t).hasMatch() || authorLine().match(t).hasMatch() ||
        whyLine().match(t).hasMatch() || contextLine().match(t).hasMatch()) {
        return true;
    }
    const auto m = relevanceLine().match(t);
    return m.hasMatch() && !m.captured(1).trimmed().isEmpty();
}

} // namespace

bool ContentExtractionScan::findsSourceOrReason(const QString& text)
{
    const auto head = heading().match(text);
    const qsizetype bodyStart = head.hasMatch() ? head.capturedLength() : 0;
    if (bodyStart != m_bodyStart || text.size() < m_scanned ||
        QStringView(text).left(m_scanned) != QStringView(m_text).left(m_scanned)) {
        m_bodyStart = bodyStart;
        m_scanned = bodyStart;
        m_found = false;
    }
    m_text = text;
    const QStringView view(text);
    qsizetype at = m_scanned;
    for (;;) {
        const qsizetype end = view.indexOf(QLatin1Char('\n'), at);
        if (end < 0) {
            break;
        }
        m_found = m_found || lineGivesSourceOrReason(view.mid(at, end - at));
        at = end + 1;
    }
    m_scanned = at;
    // The open last line is looked at again next time.
    return m_found || lineGivesSourceOrReason(view.mid(at));
}

std::optional<QString> firstMeaningfulLine(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    static const Re headingMarks(QStringLiteral("^#+\\s*"));
    static const Re leadingBold(QStringLiteral("^\\*\\*"));
    static const Re trailingBold(QStringLiteral("\\*\\*$"));
    static const Re label(QStringLiteral("^(Article|Video|News)\\s*:\\s*"),
                          Re::CaseInsensitiveOption);
    const QStringList lines = text->split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        QString line = raw.trimmed();
        if (line.isEmpty()) {
            continue;
        }
        line.remove(headingMarks);
        line.remove(leadingBold);
        line.remove(trailingBold);
        if (const auto m = label.match(line); m.hasMatch()) {
            line.remove(0, m.capturedLength());
        }
        if (!line.isEmpty()) {
            return line;
        }
    }
    return std::nullopt;
}

std::optional<QString> legacyTweetText(const QString& text)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    static const Re re(
        QStringLiteral("^\\*\\*Tweet from @[\\w_.-]+\\*\\*(?:\\s*\\([^)]*\\))?\\s*\\n+(.+)$"),
        Re::CaseInsensitiveOption | Re::DotMatchesEverythingOption);
    const auto match = re.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QString rest = match.captured(1).trimmed();
    return rest.isEmpty() ? std::nullopt : std::optional<QString>(rest);
}
