#pragma once

#include <QString>

// How long a markdown document takes to read, at 150 words a minute, counting only the words a
// reader sees (no code fences, link targets, images or markup).
class ReadingTime final {
public:
    [[nodiscard]] static ReadingTime estimate(const QString& markdown);

    [[nodiscard]] int words() const { return m_words; }
    [[nodiscard]] int minutes() const { return m_minutes; }
    // "≈ 4 min read · 512 words", the count with thousands separators.
    [[nodiscard]] QString label() const;

    // The text of markdown with its markup removed, trimmed.
    [[nodiscard]] static QString stripMarkdown(const QString& markdown);
    // 1234567 gives "1,234,567".
    [[nodiscard]] static QString withThousands(qint64 number);

private:
    ReadingTime(int words, int minutes)
        : m_words(words)
        , m_minutes(minutes)
    {
    }

    int m_words = 0;
    int m_minutes = 0;
};
