#pragma once

#include "widgets/markdown/markdown_build.h"
#include "widgets/markdown/markdown_style.h"

#include <QList>
#include <QString>

#include <memory>

class QTextDocument;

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
    // Builds `markdown`, continuing `previous` (the build of `previousText`): when the text
    // still begins with what the settled segments depend on, those are kept as they are and
    // only the text from the first unsettled block on is parsed; its segments reuse the
    // documents of the earlier unsettled ones by key. The segments are the same as those of
    // build(markdown).
    [[nodiscard]] MarkdownBuild extend(const QString& markdown, const QString& previousText,
                                       const MarkdownBuild& previous) const;
    // A code block's document: monospace, highlighted for `language`.
    [[nodiscard]] std::shared_ptr<QTextDocument> codeDocument(const QString& code,
                                                              const QString& language) const;

private:
    // The segments of `text`, whose lines are numbered from lineBase + 1; those whose key
    // matches one of `reusable` take its document.
    [[nodiscard]] QList<MarkdownSegment> segmentsOf(const QString& text, int lineBase,
                                                    const QList<MarkdownSegment>& reusable) const;

    const MarkdownStyle& m_style;
};
