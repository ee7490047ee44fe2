#pragma once

#include <QString>

#include <optional>

// What an agent reply that announces a content item (an article, a post, a video) carries in
// its labelled lines: the body without heading, labels and link lines, and the three fields.
struct ExtractedContentData {
    // Trailing blank lines removed, trimmed at both ends; body lines keep their indentation.
    QString content;
    // The "**Source**" text, else "@" and the handle of a "**Tweet from @…**" line.
    std::optional<QString> sourceName;
    // The "**URL**" link, else a bare http(s) link on one of the last two lines.
    std::optional<QString> sourceUrl;
    // "**Why This Matters**" / "**Context**" texts and their continuation lines, or the text
    // after the dash of a "**Relevance**: 8/10 – …" line, joined with single blanks.
    std::optional<QString> relevanceReason;
};

// Splits an announcement text into its body and fields. Pure; never fails.
[[nodiscard]] ExtractedContentData extractContentFromText(const QString& text);

// Whether extractContentFromText() finds a source name or a relevance reason in a text, for a
// text that grows at its end (a streamed reply): each complete line is looked at once, and a
// text that no longer begins with the lines looked at is looked at from its start.
class ContentExtractionScan final {
public:
    [[nodiscard]] bool findsSourceOrReason(const QString& text);

private:
    QString m_text;
    // Where the body starts (after an announcement heading), and where the first line that
    // has not been looked at starts.
    qsizetype m_bodyStart = -1;
    qsizetype m_scanned = 0;
    bool m_found = false;
};

// The first line that still has text once heading marks, bold marks and an "Article:",
// "Video:" or "News:" label are taken off; none when no line has.
[[nodiscard]] std::optional<QString> firstMeaningfulLine(const std::optional<QString>& text);

// The post body after a "**Tweet from @handle**" line (and its optional "(…)" note); none when
// the text does not start that way or nothing follows.
[[nodiscard]] std::optional<QString> legacyTweetText(const QString& text);
