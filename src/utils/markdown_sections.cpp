#include "utils/markdown_sections.h"

#include "utils/link_classifier.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QRegularExpression& zeroWidth()
{
    static const QRegularExpression re(QStringLiteral("[\\x{200B}\\x{200C}\\x{200D}\\x{FEFF}]"));
    return re;
}

const QRegularExpression& fence()
{
    static const QRegularExpression re(QStringLiteral("^ {0,3}(?:`{3,}[^`]*|~{3,}.*)$"));
    return re;
}

const QRegularExpression& relevance()
{
    static const QRegularExpression re(
        QStringLiteral("\\*\\*Relevance.*?\\*\\*:?\\s*\\d+(/10|/\\d+)?|\\*\\*Source\\*\\*:?\\s*"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& whyThisMatters()
{
    static const QRegularExpression re(QStringLiteral("\\*\\*Why This Matters\\*\\*:?"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& standaloneUrl()
{
    static const QRegularExpression re(
        QStringLiteral(
            "^(?:\\*\\*URL\\*\\*:?\\s*)?(?:\\[.*?\\]\\()?https?:\\/\\/[^\\s\\)]+(?:\\))?\\.?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& standaloneLink()
{
    static const QRegularExpression re(QStringLiteral("^\\s*\\[([^\\]]+)\\]\\(([^)]+)\\)\\s*$"));
    return re;
}

const QRegularExpression& webAddress()
{
    static const QRegularExpression re(QStringLiteral("https?:\\/\\/[^\\s\\)]+"));
    return re;
}

class SectionBuilder {
public:
    explicit SectionBuilder(ProcessedMarkdown& out)
        : m_out(out)
    {
    }

    void append(const QString& line)
    {
        m_buffer += line;
        m_buffer += QLatin1Char('\n');
    }

    // A blank buffer is left as it is.
    void flush()
    {
        if (m_buffer.trimmed().isEmpty()) {
            return;
        }
        m_out.blocks.append({MarkdownBlock::Kind::markdown, m_buffer, {}, {}});
        m_buffer.clear();
    }

    void special(MarkdownBlock block)
    {
        flush();
        m_out.blocks.append(std::move(block));
        m_out.hasSpecialSections = true;
    }

    [[nodiscard]] bool opensParagraph() const
    {
        return m_buffer.trimmed().isEmpty() || m_buffer.endsWith(QLatin1String("\n\n"));
    }

private:
    ProcessedMarkdown& m_out;
    QString m_buffer;
};

} // namespace

bool MarkdownSections::isCodeFenceDelimiter(const QString& line)
{
    QString cleaned = line;
    cleaned.remove(zeroWidth());
    return fence().match(cleaned).hasMatch();
}

bool MarkdownSections::isRelevanceRating(const QString& line)
{
    return relevance().match(line).hasMatch();
}

bool MarkdownSections::isWhyThisMatters(const QString& line)
{
    return whyThisMatters().match(line).hasMatch();
}

bool MarkdownSections::isStandaloneUrl(const QString& line)
{
    return standaloneUrl().match(line.trimmed()).hasMatch();
}

std::optional<StandaloneRichLink> MarkdownSections::parseStandaloneLink(const QString& line)
{
    if (line.trimmed().isEmpty()) {
        return std::nullopt;
    }
    const QRegularExpressionMatch match = standaloneLink().match(line);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    StandaloneRichLink link{match.captured(1).trimmed(), match.captured(2).trimmed()};
    if (link.label.isEmpty() || link.url.isEmpty()) {
        return std::nullopt;
    }
    return link;
}

QString MarkdownSections::urlInLine(const QString& line)
{
    const QRegularExpressionMatch match = webAddress().match(line);
    return match.hasMatch() ? match.captured(0) : line.trimmed();
}

QString MarkdownSections::formatDisplayUrl(const QString& url)
{
    if (url.size() <= 50) {
        return url;
    }
    return url.left(27) + QStringLiteral("...") + url.right(20);
}

ProcessedMarkdown MarkdownSections::process(const QString& data,
                                            const QSet<QString>& suppressedCardUrls)
{
    ProcessedMarkdown out;
    SectionBuilder builder(out);
    const QStringList lines = data.split(QLatin1Char('\n'));
    bool inFence = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (isCodeFenceDelimiter(line)) {
            inFence = !inFence;
            builder.append(line);
            continue;
        }
        if (inFence) {
            builder.append(line);
            continue;
        }
        if (isRelevanceRating(line)) {
            builder.special({MarkdownBlock::Kind::relevanceBox, line, {}, {}});
            continue;
        }
        if (isWhyThisMatters(line)) {
            QString content = line + QLatin1Char('\n');
            qsizetype end = i;
            for (qsizetype j = i + 1; j < lines.size(); ++j) {
                const QString& next = lines.at(j);
                if (next.trimmed().isEmpty() || isRelevanceRating(next) || isWhyThisMatters(next)) {
                    break;
                }
                content += next + QLatin1Char('\n');
                end = j;
            }
            builder.special({MarkdownBlock::Kind::whyThisMattersBox, content, {}, {}});
            i = end;
            continue;
        }
        if (const auto link = parseStandaloneLink(line)) {
            const bool closesParagraph =
                i == lines.size() - 1 || lines.at(i + 1).trimmed().isEmpty();
            if (builder.opensParagraph() && closesParagraph &&
                classifyLink(link->url).kind != LinkKind::external) {
                if (suppressedCardUrls.contains(link->url)) {
                    builder.append(line);
                } else {
                    builder.special({MarkdownBlock::Kind::linkCard, line, link->url, link->label});
                }
                continue;
            }
        }
        if (isStandaloneUrl(line)) {
            const QString trimmed = line.trimmed();
            builder.special({MarkdownBlock::Kind::urlBox, trimmed, urlInLine(trimmed), {}});
            continue;
        }
        builder.append(line);
    }
    if (!out.hasSpecialSections) {
        // One view of the text exactly as given.
        out.blocks.clear();
        if (!data.trimmed().isEmpty()) {
            out.blocks.append({MarkdownBlock::Kind::markdown, data, {}, {}});
        }
        return out;
    }
    builder.flush();
    return out;
}
