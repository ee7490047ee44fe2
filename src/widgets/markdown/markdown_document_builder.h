#pragma once

#include "widgets/markdown/markdown_style.h"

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
    std::shared_ptr<QTextDocument> document;
};

// Parses markdown (GitHub flavour: tables, strikethrough, autolinks, task lists) and builds one
// document per top-level block from the tree, with the look of `style`. Raw HTML is kept as
// literal text and never interpreted; images are not fetched, they show as a link to their
// address.
class MarkdownDocumentBuilder final {
public:
    explicit MarkdownDocumentBuilder(const MarkdownStyle& style)
        : m_style(style)
    {
    }

    // Segments whose key matches one of `previous` reuse its document.
    [[nodiscard]] QList<MarkdownSegment> build(const QString& markdown,
                                               const QList<MarkdownSegment>& previous = {}) const;
    // A code block's document: monospace, highlighted for `language`.
    [[nodiscard]] std::shared_ptr<QTextDocument> codeDocument(const QString& code,
                                                              const QString& language) const;

private:
    const MarkdownStyle& m_style;
};
