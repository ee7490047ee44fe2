#pragma once

#include <QList>
#include <QString>

// Splits a playbook (a markdown document) into an introduction and one chapter per line that
// begins with exactly "## ". Line ends "\r\n" and a lone "\r" count as "\n". Fenced code blocks
// are not recognised: a "## " line inside one still starts a chapter.
class PlaybookParser final {
public:
    struct Chapter {
        // Trimmed; may be empty ("## " alone).
        QString title;
        // Trimmed markdown up to the next chapter heading.
        QString body;

        [[nodiscard]] bool operator==(const Chapter&) const = default;
    };

    struct Parsed {
        // The lines before the first chapter, without a leading first-level heading, trimmed.
        QString intro;
        // In document order; empty when the text has no chapter heading.
        QList<Chapter> chapters;

        [[nodiscard]] bool operator==(const Parsed&) const = default;
    };

    PlaybookParser() = delete;

    [[nodiscard]] static bool hasChapters(const QString& markdown);
    [[nodiscard]] static Parsed parse(const QString& markdown);
    // Removes the first non-blank line when it begins with "# "; every other line stays.
    [[nodiscard]] static QString stripLeadingH1(const QString& text);
    // "\r\n", then a lone "\r", become "\n".
    [[nodiscard]] static QString normalizeLineEnds(const QString& text);
};
