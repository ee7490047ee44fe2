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
