#include "utils/markdown_sections.h"

#include "utils/link_classifier.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <vector>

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

using SectionState = MarkdownSectionsStream::State;

class SectionBuilder {
public:
    SectionBuilder(SectionState& state, QStringView data)
        : m_state(state)
        , m_data(data)
    {
    }

    // The line [start, end) of the text.
    void append(qsizetype start, qsizetype end)
    {
        SectionState& s = m_state;
        if (s.rangeEnd >= 0 && s.rangeEnd + 1 != start) {
            materialise();
        }
        if (s.rangeEnd < 0) {
            s.rangeStart = start;
        }
        s.rangeEnd = end;
        const QStringView line = m_data.mid(start, end - start);
        s.blank = s.blank && line.trimmed().isEmpty();
        s.lastLineEmpty = line.isEmpty();
    }

    // A blank buffer is left as it is.
    void flush()
    {
        SectionState& s = m_state;
        if (s.blank) {
            return;
        }
        materialise();
        s.out.blocks.append({MarkdownBlock::Kind::markdown, s.head, {}, {}});
        s.head.clear();
        s.lastLineEmpty = false;
        s.blank = true;
    }

    void special(MarkdownBlock block)
    {
        flush();
        m_state.out.blocks.append(std::move(block));
        m_state.out.hasSpecialSections = true;
    }

    [[nodiscard]] bool opensParagraph() const
    {
        // The buffer ends with a blank line: it holds at least one line before an empty one.
        return m_state.blank || m_state.lastLineEmpty;
    }

private:
    void materialise()
    {
        SectionState& s = m_state;
        if (s.rangeEnd < 0) {
            return;
        }
        s.head += m_data.mid(s.rangeStart, s.rangeEnd - s.rangeStart);
        s.head += QLatin1Char('\n');
        s.rangeEnd = -1;
    }

    SectionState& m_state;
    QStringView m_data;
};

// The lines of a text as [start, end) ranges; the last one ends the text (it may be empty).
struct SectionLines {
    explicit SectionLines(QStringView data, qsizetype from)
        : text(data)
    {
        qsizetype at = from;
        for (;;) {
            const qsizetype end = data.indexOf(QLatin1Char('\n'), at);
            if (end < 0) {
                starts.push_back(at);
                ends.push_back(data.size());
                break;
            }
            starts.push_back(at);
            ends.push_back(end);
            at = end + 1;
        }
    }
    [[nodiscard]] qsizetype size() const { return qsizetype(starts.size()); }
    [[nodiscard]] QString at(qsizetype i) const
    {
        return text.mid(starts[size_t(i)], ends[size_t(i)] - starts[size_t(i)]).toString();
    }
    // Whether a line break ends line i: later text cannot change it.
    [[nodiscard]] bool complete(qsizetype i) const { return i < size() - 1; }

    QStringView text;
    std::vector<qsizetype> starts;
    std::vector<qsizetype> ends;
};

// Walks the lines of `data` from state.offset. With `settled`, the state is copied there before
// the first line whose sections depend on a line that is not complete, and `read` is set to how
// many characters of the text that state depends on.
void walkSections(SectionState& state, QStringView data, const QSet<QString>& suppressedCardUrls,
                  SectionState* settled, qsizetype* read)
{
    SectionBuilder builder(state, data);
    const SectionLines lines(data, state.offset);
    bool open = settled == nullptr;
    // The end of the furthest line looked at ahead of the current one.
    qsizetype ahead = 0;
    const auto lookAt = [&](qsizetype j) { ahead = std::max(ahead, lines.ends[size_t(j)] + 1); };
    const auto settle = [&](qsizetype i) {
        if (!open) {
            state.offset = lines.starts[size_t(i)];
            *settled = state;
            *read = std::max(ahead, state.offset);
            open = true;
        }
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.complete(i)) {
            settle(i);
        }
        const QString line = lines.at(i);
        const qsizetype start = lines.starts[size_t(i)];
        const qsizetype end = lines.ends[size_t(i)];
        if (MarkdownSections::isCodeFenceDelimiter(line)) {
            state.inFence = !state.inFence;
            builder.append(start, end);
            continue;
        }
        if (state.inFence) {
            builder.append(start, end);
            continue;
        }
        if (MarkdownSections::isRelevanceRating(line)) {
            builder.special({MarkdownBlock::Kind::relevanceBox, line, {}, {}});
            continue;
        }
        if (MarkdownSections::isWhyThisMatters(line)) {
            QString content = line + QLatin1Char('\n');
            qsizetype last = i;
            qsizetype j = i + 1;
            for (; j < lines.size(); ++j) {
                lookAt(j);
                const QString next = lines.at(j);
                if (next.trimmed().isEmpty() || MarkdownSections::isRelevanceRating(next) ||
                    MarkdownSections::isWhyThisMatters(next)) {
                    break;
                }
                content += next + QLatin1Char('\n');
                last = j;
            }
            // Where the box ends depends on the line that ended it.
            if (j >= lines.size() || !lines.complete(j)) {
                settle(i);
            }
            builder.special({MarkdownBlock::Kind::whyThisMattersBox, content, {}, {}});
            i = last;
            continue;
        }
        if (const auto link = MarkdownSections::parseStandaloneLink(line)) {
            if (i + 1 >= lines.size() || !lines.complete(i + 1)) {
                settle(i);
            } else {
                lookAt(i + 1);
            }
            const bool closesParagraph =
                i == lines.size() - 1 || lines.at(i + 1).trimmed().isEmpty();
            if (builder.opensParagraph() && closesParagraph &&
                classifyLink(link->url).kind != LinkKind::external) {
                if (suppressedCardUrls.contains(link->url)) {
                    builder.append(start, end);
                } else {
                    builder.special({MarkdownBlock::Kind::linkCard, line, link->url, link->label});
                }
                continue;
            }
        }
        if (MarkdownSections::isStandaloneUrl(line)) {
            const QString trimmed = line.trimmed();
            builder.special(
                {MarkdownBlock::Kind::urlBox, trimmed, MarkdownSections::urlInLine(trimmed), {}});
            continue;
        }
        builder.append(start, end);
    }
    state.offset = data.size();
}

// The blocks of a walk that reached the text's end.
ProcessedMarkdown finishSections(SectionState& state, const QString& data)
{
    if (!state.out.hasSpecialSections) {
        // One view of the text exactly as given.
        ProcessedMarkdown out;
        if (!QStringView(data).trimmed().isEmpty()) {
            out.blocks.append({MarkdownBlock::Kind::markdown, data, {}, {}});
        }
        return out;
    }
    SectionBuilder(state, data).flush();
    return std::move(state.out);
}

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
    SectionState state;
    walkSections(state, data, suppressedCardUrls, nullptr, nullptr);
    return finishSections(state, data);
}

MarkdownSectionsStream::MarkdownSectionsStream(QSet<QString> suppressedCardUrls)
    : m_suppressed(std::move(suppressedCardUrls))
{
}

ProcessedMarkdown MarkdownSectionsStream::process(const QString& data)
{
    if (data.size() < m_read ||
        QStringView(data).left(m_read) != QStringView(m_text).left(m_read)) {
        m_settled = State();
        m_read = 0;
    }
    State state = m_settled;
    walkSections(state, data, m_suppressed, &m_settled, &m_read);
    m_text = data;
    return finishSections(state, data);
}
