#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// One block of a reply after the line conventions of the agent are picked out.
struct MarkdownBlock {
    enum class Kind {
        // Ordinary markdown, rendered as is.
        markdown,
        // A bold Relevance or Source line: a blue-tinted box.
        relevanceBox,
        // A paragraph opened by a bold "Why This Matters" label: a green-tinted box.
        whyThisMattersBox,
        // A lone markdown link into the application: a link card of `url` and `label`.
        linkCard,
        // A line that holds nothing but a web address: a clickable box of `url`.
        urlBox,
    };

    Kind kind = Kind::markdown;
    QString text;
    QString url;
    QString label;

    [[nodiscard]] bool operator==(const MarkdownBlock& other) const = default;
};

struct ProcessedMarkdown {
    QList<MarkdownBlock> blocks;
    // Set as soon as any block other than markdown was produced.
    bool hasSpecialSections = false;
};

// The label and the address of a line that is nothing but one markdown link; both trimmed and
// non-empty.
struct StandaloneRichLink {
    QString label;
    QString url;
};

// Splits the agent's markdown at its special lines, line by line, outside fenced code only.
// Pure and cheap enough to run on every streamed token batch.
class MarkdownSections final {
public:
    // Without a special line the result is one markdown block of `data` exactly as given.
    [[nodiscard]] static ProcessedMarkdown process(const QString& data,
                                                   const QSet<QString>& suppressedCardUrls = {});

    // Up to three spaces, then ``` (no backtick after) or ~~~; zero-width characters are
    // ignored.
    [[nodiscard]] static bool isCodeFenceDelimiter(const QString& line);
    [[nodiscard]] static bool isRelevanceRating(const QString& line);
    [[nodiscard]] static bool isWhyThisMatters(const QString& line);
    [[nodiscard]] static bool isStandaloneUrl(const QString& line);
    // The line as a lone markdown link, whatever it points at.
    [[nodiscard]] static std::optional<StandaloneRichLink> parseStandaloneLink(const QString& line);
    // The first http(s) address in the line, else the trimmed line.
    [[nodiscard]] static QString urlInLine(const QString& line);
    // At most 50 characters as is; longer: the first 27, "..." and the last 20.
    [[nodiscard]] static QString formatDisplayUrl(const QString& url);

    MarkdownSections() = delete;
};

// MarkdownSections::process() for a text that grows at its end (a streamed reply): the lines
// whose sections later text cannot change are worked out once, and each call goes on from the
// first line that is still open. A text that no longer begins with those lines is worked out
// from its start. The result is always that of process().
class MarkdownSectionsStream final {
public:
    explicit MarkdownSectionsStream(QSet<QString> suppressedCardUrls = {});

    [[nodiscard]] ProcessedMarkdown process(const QString& data);

    // What the walk over the lines holds between lines (the blocks so far and the lines not yet
    // in a block).
    struct State {
        ProcessedMarkdown out;
        bool inFence = false;
        // The lines taken since the last block, each with a line break: `head`, then the text's
        // characters [rangeStart, rangeEnd) and a line break when rangeEnd >= 0.
        QString head;
        qsizetype rangeStart = 0;
        qsizetype rangeEnd = -1;
        bool blank = true;
        bool lastLineEmpty = false;
        // Where the next line starts.
        qsizetype offset = 0;
    };

private:
    QSet<QString> m_suppressed;
    // The walk after the last line that later text cannot change, and how many characters of the
    // text it read.
    State m_settled;
    qsizetype m_read = 0;
    QString m_text;
};
