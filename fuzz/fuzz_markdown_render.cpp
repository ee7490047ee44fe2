// The markdown of a reply built into its documents, as the chat shows it: whatever the text,
// building ends without a crash, a sanitizer report or a stack exhausted by deep nesting; every
// text and code block gets a document, and building the same text again with the first result
// as the previous segments gives the same segments: the same keys, and documents (reused or
// built anew) with the same content.

#include "fuzz_support.h"

#include "utils/code_highlighter.h"
#include "utils/highlight/source_highlight_engine.h"
#include "widgets/markdown/module/markdown_document_builder.h"
#include "widgets/markdown/markdown_style.h"

#include <QHash>
#include <QMultiHash>
#include <QString>
#include <QTextDocument>

namespace {

// Fixed fonts and colours: the look does not change what is built, only how it is drawn.
const MarkdownStyle& fuzzMarkdownStyle()
{
    static const MarkdownStyle style = [] {
        MarkdownStyle s;
        s.text = QColor(0x22, 0x22, 0x22);
        s.secondaryText = QColor(0x66, 0x66, 0x66);
        s.linkColor = QColor(0x00, 0x55, 0xcc);
        s.inlineCodeBackground = QColor(0xee, 0xee, 0xee);
        s.codeBoxFill = QColor(0xf6, 0xf6, 0xf6);
        s.tableOuterBorder = QColor(0xcc, 0xcc, 0xcc);
        s.tableHeaderBorder = QColor(0xdd, 0xdd, 0xdd);
        for (std::size_t i = 0; i < s.headings.size(); ++i) {
            s.headings.at(i).upperCase = i == 1 || i == 2;
        }
        return s;
    }();
    return style;
}

} // namespace

// The code blocks are coloured by the highlight module's engine, compiled into this target: the
// same code the program loads with the module, without loading a library.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static SourceHighlightEngine engine;
    CodeHighlighter::useBackend(&engine);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString markdown =
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const MarkdownDocumentBuilder builder(fuzzMarkdownStyle());
    const QList<MarkdownSegment> first = builder.build(markdown);
    for (const MarkdownSegment& segment : first) {
        const bool needsDocument = segment.kind != MarkdownSegment::Kind::rule;
        if (needsDocument != bool(segment.document)) {
            FuzzSupport::fail("a segment without its document, or a rule with one");
        }
        if (segment.headingLevel < 0 || segment.headingLevel > 6) {
            FuzzSupport::fail("a heading level outside 1 to 6");
        }
    }
    const QList<MarkdownSegment> again = builder.build(markdown, first);
    if (again.size() != first.size()) {
        FuzzSupport::fail("the same text built again gives another number of segments");
    }
    for (qsizetype i = 0; i < again.size(); ++i) {
        const MarkdownSegment& was = first.at(i);
        const MarkdownSegment& now = again.at(i);
        if (now.key != was.key) {
            FuzzSupport::fail("the same text built again gives other segment keys");
        }
        if (bool(now.document) != bool(was.document) ||
            (now.document && now.document.get() != was.document.get() &&
             now.document->toHtml() != was.document->toHtml())) {
            FuzzSupport::fail("the same text built again gives other documents");
        }
    }
    return 0;
}
