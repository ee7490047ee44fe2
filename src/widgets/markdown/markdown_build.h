#pragma once

#include <QList>
#include <QString>

#include <memory>

class QTextDocument;

// One top-level block of a markdown section, laid out on its own: a text flow (paragraphs,
// headings, lists, quotes, tables), a fenced or indented code block, or a horizontal rule.
struct MarkdownSegment {
    enum class Kind { flow, code, rule };

    Kind kind = Kind::flow;
    // The block's source lines; a segment of the same key and look is reused as it is.
    QString key;
    // The raw code of a code block.
    QString code;
    // The level (1–6) of a heading, else 0.
    int headingLevel = 0;
    // The block's first and last source lines (from 1) in the whole text.
    int firstLine = 0;
    int lastLine = 0;
    std::shared_ptr<QTextDocument> document;
};

// The segments of a text, and how many of them text appended later can no longer change. A
// top-level block is settled once the block after it started on a line that is complete, and
// so is the line after that one (a table's delimiter row can still take a paragraph's last line
// as its header): then what follows is parsed on its own, from the first unsettled block, with
// the same result as parsing the whole text.
struct MarkdownBuild {
    QList<MarkdownSegment> segments;
    // The leading segments that are settled.
    int settled = 0;
    // Where the first unsettled block starts: its character offset and the lines before it.
    qsizetype tailOffset = 0;
    int tailLine = 0;
    // How many leading characters the settled segments depend on.
    qsizetype stableLength = 0;
    // False while the text may hold a link reference definition (it can turn text anywhere into
    // a link) or a carriage return: then every build parses the whole text.
    bool incremental = true;
};
