#include "widgets/markdown/module/markdown_document_builder.h"
#include "theme/keld_tokens.h"

#include "utils/code_highlighter.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

QString utf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

bool isType(cmark_node* node, const char* name)
{
    const char* type = cmark_node_get_type_string(node);
    return type && std::strcmp(type, name) == 0;
}

QColor tokenColor(CodeTokenRole role, bool dark)
{
    // The code roles of the theme the document is built for (documents are rebuilt when the
    // theme's brightness changes).
    static const KeldTokens lightTokens = KeldTokens::light();
    static const KeldTokens darkTokens = KeldTokens::dark();
    const KeldTokens& t = dark ? darkTokens : lightTokens;
    switch (role) {
    case CodeTokenRole::keyword:
        return t.codeKeyword;
    case CodeTokenRole::type:
    case CodeTokenRole::number:
    case CodeTokenRole::meta:
        return t.codeType;
    case CodeTokenRole::string:
        return t.codeString;
    case CodeTokenRole::comment:
        return t.codeComment;
    case CodeTokenRole::title:
        return t.codeTitle;
    case CodeTokenRole::variable:
    case CodeTokenRole::regexp:
        return t.codeVariable;
    }
    return {};
}

class Parsed {
public:
    explicit Parsed(const QByteArray& text)
    {
        cmark_gfm_core_extensions_ensure_registered();
        cmark_parser* parser = cmark_parser_new(CMARK_OPT_DEFAULT);
        for (const char* name : {"table", "strikethrough", "autolink", "tasklist"}) {
            if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name)) {
                cmark_parser_attach_syntax_extension(parser, extension);
            }
        }
        cmark_parser_feed(parser, text.constData(), size_t(text.size()));
        m_root = cmark_parser_finish(parser);
        cmark_parser_free(parser);
    }
    ~Parsed() { cmark_node_free(m_root); }
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;

    [[nodiscard]] cmark_node* root() const { return m_root; }

private:
    cmark_node* m_root = nullptr;
};

// What a list of the block walk holds while its items are written.
struct MarkdownListState {
    QTextListFormat format;
    // Made by the first item that writes a block; the later items join it. The document deletes
    // a list that loses its last block (a table's trailing block, taken over by the next item's
    // text, leaves its list that way): then the next item starts a new one.
    QPointer<QTextList> textList;
    cmark_node* item = nullptr;
    cmark_node* nextItem = nullptr;
    cmark_node* nextChild = nullptr;
    bool firstOfItem = true;
    // A child of `item` was started: once it is written, markItemChild() places its block.
    bool written = false;
    int blocksBefore = 0;
    bool wasFirst = false;
};

// A container of the block walk whose children are being written: a list (with `list`), or a
// quote or another container, whose children follow one another from `next`.
struct MarkdownBlockFrame {
    cmark_node* next = nullptr;
    // The list depth the children are written at.
    int listDepth = 0;
    // Leaving a quote lowers the quote depth again.
    bool quote = false;
    std::unique_ptr<MarkdownListState> list;
};

// Writes the blocks of one top-level node into a fresh document.
class FlowWriter {
public:
    FlowWriter(const MarkdownStyle& style, QTextDocument* document)
        : m_style(style)
        , m_doc(document)
        , m_cursor(document)
    {
        m_doc->setDocumentMargin(0);
        m_doc->setDefaultFont(style.body);
        m_doc->setIndentWidth(style.listIndent * style.zoom);
        QTextOption option = m_doc->defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_doc->setDefaultTextOption(option);
    }

    // Writes `root` and everything under it. The tree is walked with a stack of its own, never
    // by recursion: a reply may nest quotes, lists or emphasis a hundred thousand deep, and each
    // level of recursion would cost a frame of the UI thread's stack.
    void block(cmark_node* root)
    {
        std::vector<MarkdownBlockFrame> stack;
        enterBlock(root, 0, stack);
        while (!stack.empty()) {
            if (stack.back().list) {
                stepList(stack);
                continue;
            }
            MarkdownBlockFrame& frame = stack.back();
            cmark_node* child = frame.next;
            if (!child) {
                if (frame.quote) {
                    --m_quoteDepth;
                }
                stack.pop_back();
                continue;
            }
            frame.next = cmark_node_next(child);
            // May grow the stack: `frame` is not used after it.
            enterBlock(child, frame.listDepth, stack);
        }
    }

    void finish()
    {
        // No space after the last block: the segment's own spacing holds.
        QTextCursor end(m_doc);
        end.movePosition(QTextCursor::End);
        QTextBlockFormat format = end.blockFormat();
        format.setBottomMargin(0);
        end.setBlockFormat(format);
    }

private:
    QTextBlockFormat bodyBlock() const
    {
        QTextBlockFormat format;
        format.setLineHeight(m_style.bodyLineHeight * 100, QTextBlockFormat::ProportionalHeight);
        format.setBottomMargin(m_style.blockSpacing * m_style.zoom);
        if (m_quoteDepth > 0) {
            format.setLeftMargin(16 * m_quoteDepth * m_style.zoom);
        }
        return format;
    }

    QTextCharFormat bodyChar() const
    {
        QTextCharFormat format;
        format.setFont(m_style.body);
        format.setForeground(m_quoteDepth > 0 ? m_style.secondaryText : m_style.text);
        return format;
    }

    void startBlock(const QTextBlockFormat& format)
    {
        if (m_first) {
            m_cursor.setBlockFormat(format);
            m_cursor.setBlockCharFormat(bodyChar());
            m_first = false;
        } else {
            m_cursor.insertBlock(format, bodyChar());
        }
    }

    // Writes a leaf block at once; a container gets a frame that writes its children in turn.
    void enterBlock(cmark_node* node, int listDepth, std::vector<MarkdownBlockFrame>& stack)
    {
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_PARAGRAPH:
            startBlock(bodyBlock());
            inlines(node, bodyChar());
            break;
        case CMARK_NODE_HEADING: {
            const int level = std::clamp(cmark_node_get_heading_level(node), 1, 6);
            const MarkdownStyle::Heading& heading = m_style.headings.at(size_t(level - 1));
            QTextBlockFormat format = bodyBlock();
            format.setLineHeight(heading.lineHeight * 100, QTextBlockFormat::ProportionalHeight);
            format.setHeadingLevel(level);
            startBlock(format);
            QTextCharFormat chars = bodyChar();
            chars.setFont(heading.font);
            m_upperCase = heading.upperCase;
            inlines(node, chars);
            m_upperCase = false;
            break;
        }
        case CMARK_NODE_LIST:
            stack.push_back(listFrame(node, listDepth));
            break;
        case CMARK_NODE_BLOCK_QUOTE: {
            ++m_quoteDepth;
            MarkdownBlockFrame frame;
            frame.next = cmark_node_first_child(node);
            frame.listDepth = listDepth;
            frame.quote = true;
            stack.push_back(std::move(frame));
            break;
        }
        case CMARK_NODE_CODE_BLOCK: {
            QTextBlockFormat format = bodyBlock();
            format.setBackground(m_style.codeBoxFill);
            format.setLineHeight(m_style.codeLineHeight * 100,
                                 QTextBlockFormat::ProportionalHeight);
            format.setNonBreakableLines(false);
            startBlock(format);
            QTextCharFormat chars = bodyChar();
            chars.setFont(m_style.code);
            QString code = utf8(cmark_node_get_literal(node));
            while (code.endsWith(QLatin1Char('\n'))) {
                code.chop(1);
            }
            m_cursor.insertText(code.replace(QLatin1Char('\n'), QChar::LineSeparator), chars);
            break;
        }
        case CMARK_NODE_HTML_BLOCK: {
            startBlock(bodyBlock());
            QString html = utf8(cmark_node_get_literal(node)).trimmed();
            m_cursor.insertText(html.replace(QLatin1Char('\n'), QChar::LineSeparator), bodyChar());
            break;
        }
        case CMARK_NODE_THEMATIC_BREAK: {
            QTextBlockFormat format = bodyBlock();
            format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                               QTextLength(QTextLength::PercentageLength, 100));
            startBlock(format);
            break;
        }
        default:
            if (isType(node, "table")) {
                table(node);
            } else if (cmark_node* first = cmark_node_first_child(node)) {
                MarkdownBlockFrame frame;
                frame.next = first;
                frame.listDepth = listDepth;
                stack.push_back(std::move(frame));
            }
            break;
        }
    }

    [[nodiscard]] MarkdownBlockFrame listFrame(cmark_node* node, int depth) const
    {
        QTextListFormat format;
        const bool ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
        format.setStyle(
            ordered ? QTextListFormat::ListDecimal
                    : (depth % 2 == 0 ? QTextListFormat::ListDisc : QTextListFormat::ListCircle));
        format.setIndent(depth + 1 + m_quoteDepth);
        if (ordered) {
            // Markers count from 1 by position, whatever number the list starts at.
            format.setNumberSuffix(QStringLiteral("."));
        }
        MarkdownBlockFrame frame;
        frame.listDepth = depth;
        frame.list = std::make_unique<MarkdownListState>();
        frame.list->format = std::move(format);
        frame.list->nextItem = cmark_node_first_child(node);
        return frame;
    }

    // One step of the list on top of the stack: marks what the last child of an item wrote,
    // then starts the next child, of this item or the next one, or ends the list. A nested list
    // is written as a list of its own, one level deeper, and never marks its item.
    void stepList(std::vector<MarkdownBlockFrame>& stack)
    {
        MarkdownBlockFrame& frame = stack.back();
        MarkdownListState& list = *frame.list;
        const int depth = frame.listDepth;
        if (list.written) {
            list.written = false;
            markItemChild(list, depth);
        }
        while (!list.nextChild) {
            if (!list.nextItem) {
                stack.pop_back();
                return;
            }
            list.item = list.nextItem;
            list.nextItem = cmark_node_next(list.item);
            list.firstOfItem = true;
            list.nextChild = cmark_node_first_child(list.item);
        }
        cmark_node* child = list.nextChild;
        list.nextChild = cmark_node_next(child);
        if (cmark_node_get_type(child) == CMARK_NODE_LIST) {
            // May grow the stack: `frame` and `list` are not used after it.
            stack.push_back(listFrame(child, depth + 1));
            return;
        }
        list.written = true;
        list.blocksBefore = m_doc->blockCount();
        list.wasFirst = m_first;
        enterBlock(child, depth + 1, stack);
    }

    // After a child of an item is written: the first child that wrote a block becomes the
    // item's marked entry of the list; the blocks of later children are indented under it.
    void markItemChild(MarkdownListState& list, int depth)
    {
        QTextBlock written = m_cursor.block();
        if (list.firstOfItem && (m_doc->blockCount() > list.blocksBefore || list.wasFirst)) {
            QTextBlockFormat itemFormat = written.blockFormat();
            itemFormat.setBottomMargin(m_style.listItemSpacing * m_style.zoom);
            if (isType(list.item, "tasklist")) {
                itemFormat.setMarker(cmark_gfm_extensions_get_tasklist_item_checked(list.item)
                                         ? QTextBlockFormat::MarkerType::Checked
                                         : QTextBlockFormat::MarkerType::Unchecked);
            }
            m_cursor.setBlockFormat(itemFormat);
            if (!list.textList) {
                list.textList = m_cursor.createList(list.format);
            } else {
                list.textList->add(m_cursor.block());
            }
            list.firstOfItem = false;
        } else {
            QTextBlockFormat inner = written.blockFormat();
            inner.setIndent(depth + 1 + m_quoteDepth);
            m_cursor.setBlockFormat(inner);
        }
    }

    void table(cmark_node* node)
    {
        int rows = 0;
        for (cmark_node* row = cmark_node_first_child(node); row; row = cmark_node_next(row)) {
            ++rows;
        }
        const int columns = std::max<int>(1, cmark_gfm_extensions_get_table_columns(node));
        if (rows == 0) {
            return;
        }
        const uint8_t* alignments = cmark_gfm_extensions_get_table_alignments(node);
        if (m_first) {
            // The document's first block sits before the table; it takes no room.
            m_cursor.setBlockFormat(collapsedBlock());
            m_first = false;
        }
        QTextTableFormat format;
        format.setBorderCollapse(true);
        format.setBorder(0);
        format.setCellSpacing(0);
        format.setCellPadding(0);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setHeaderRowCount(1);
        QTextTable* textTable = m_cursor.insertTable(rows, columns, format);
        const double z = m_style.zoom;
        int r = 0;
        for (cmark_node* row = cmark_node_first_child(node); row; row = cmark_node_next(row), ++r) {
            const bool header = cmark_gfm_extensions_get_table_row_is_header(row) != 0;
            int c = 0;
            for (cmark_node* cell = cmark_node_first_child(row); cell && c < columns;
                 cell = cmark_node_next(cell), ++c) {
                QTextTableCell tableCell = textTable->cellAt(r, c);
                QTextTableCellFormat cellFormat = tableCell.format().toTableCellFormat();
                cellFormat.setLeftPadding(m_style.tableCellPaddingX * z);
                cellFormat.setRightPadding(m_style.tableCellPaddingX * z);
                cellFormat.setTopPadding(m_style.tableCellPaddingY * z);
                cellFormat.setBottomPadding(m_style.tableCellPaddingY * z);
                cellFormat.setLeftBorder(0);
                cellFormat.setRightBorder(0);
                cellFormat.setTopBorder(r == 0 ? std::max(1.0, z) : 0);
                cellFormat.setTopBorderBrush(m_style.tableOuterBorder);
                cellFormat.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                const bool last = r == rows - 1;
                cellFormat.setBottomBorder(last ? std::max(1.0, z) : (header ? 0.5 * z : 0));
                cellFormat.setBottomBorderBrush(last ? m_style.tableOuterBorder
                                                     : m_style.tableHeaderBorder);
                cellFormat.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                tableCell.setFormat(cellFormat);
                QTextCursor cellCursor = tableCell.firstCursorPosition();
                QTextBlockFormat blockFormat = bodyBlock();
                blockFormat.setBottomMargin(0);
                const uint8_t align = alignments ? alignments[c] : 0;
                blockFormat.setAlignment(align == 'r'   ? Qt::AlignRight
                                         : align == 'c' ? Qt::AlignHCenter
                                                        : Qt::AlignLeft);
                cellCursor.setBlockFormat(blockFormat);
                QTextCharFormat chars = bodyChar();
                if (header) {
                    QFont font = m_style.body;
                    font.setWeight(QFont::DemiBold);
                    chars.setFont(font);
                }
                std::swap(m_cursor, cellCursor);
                inlines(cell, chars);
                std::swap(m_cursor, cellCursor);
            }
        }
        // The block after the table takes no room until the next block of text reuses it.
        m_cursor.movePosition(QTextCursor::End);
        m_cursor.setBlockFormat(collapsedBlock());
        m_first = true;
    }

    static QTextBlockFormat collapsedBlock()
    {
        QTextBlockFormat format;
        format.setLineHeight(1, QTextBlockFormat::FixedHeight);
        format.setTopMargin(0);
        format.setBottomMargin(0);
        return format;
    }

    void text(const QString& value, const QTextCharFormat& format)
    {
        m_cursor.insertText(m_upperCase ? value.toUpper() : value, format);
    }

    // Writes the inline content under `parent` in `format`, walked with cmark's iterator: a
    // container with content pushes the format of that content, and leaving it pops that format.
    void inlines(cmark_node* parent, const QTextCharFormat& format)
    {
        struct Level {
            cmark_node* node;
            QTextCharFormat format;
        };
        std::vector<Level> levels{{parent, format}};
        cmark_iter* iter = cmark_iter_new(parent);
        for (cmark_event_type event = cmark_iter_next(iter); event != CMARK_EVENT_DONE;
             event = cmark_iter_next(iter)) {
            cmark_node* node = cmark_iter_get_node(iter);
            if (node == parent) {
                continue;
            }
            if (event == CMARK_EVENT_EXIT) {
                if (levels.back().node == node) {
                    levels.pop_back();
                }
                continue;
            }
            std::optional<QTextCharFormat> inner = inlineNode(node, levels.back().format);
            if (inner && cmark_node_first_child(node)) {
                levels.push_back({node, std::move(*inner)});
            }
        }
        cmark_iter_free(iter);
    }

    // Writes a leaf and answers nothing, or answers the format of a container's content (and
    // writes the stand-in text of an image without one).
    std::optional<QTextCharFormat> inlineNode(cmark_node* node, const QTextCharFormat& format)
    {
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_TEXT:
            text(utf8(cmark_node_get_literal(node)), format);
            return std::nullopt;
        case CMARK_NODE_SOFTBREAK:
            text(QStringLiteral(" "), format);
            return std::nullopt;
        case CMARK_NODE_LINEBREAK:
            m_cursor.insertText(QString(QChar::LineSeparator), format);
            return std::nullopt;
        case CMARK_NODE_CODE: {
            QTextCharFormat code = format;
            code.setFont(m_style.inlineCode);
            code.setBackground(m_style.inlineCodeBackground);
            code.setForeground(m_style.text);
            // Thin spaces keep the tinted ground off the glyphs.
            m_cursor.insertText(QStringLiteral("\u2009") + utf8(cmark_node_get_literal(node)) +
                                    QStringLiteral("\u2009"),
                                code);
            return std::nullopt;
        }
        case CMARK_NODE_HTML_INLINE:
            text(utf8(cmark_node_get_literal(node)), format);
            return std::nullopt;
        case CMARK_NODE_EMPH: {
            QTextCharFormat emphasis = format;
            emphasis.setFontItalic(true);
            return emphasis;
        }
        case CMARK_NODE_STRONG: {
            QTextCharFormat strong = format;
            strong.setFontWeight(std::max(int(QFont::Bold), format.fontWeight()));
            return strong;
        }
        case CMARK_NODE_LINK:
        case CMARK_NODE_IMAGE: {
            QTextCharFormat link = format;
            link.setAnchor(true);
            link.setAnchorHref(utf8(cmark_node_get_url(node)));
            link.setForeground(m_style.linkColor);
            link.setFontUnderline(true);
            link.setFontWeight(std::max(int(QFont::Medium), format.fontWeight()));
            link.setToolTip(utf8(cmark_node_get_url(node)));
            if (cmark_node_get_type(node) == CMARK_NODE_IMAGE && !cmark_node_first_child(node)) {
                text(QStringLiteral("Image"), link);
            }
            return link;
        }
        default:
            if (isType(node, "strikethrough")) {
                QTextCharFormat struck = format;
                struck.setFontStrikeOut(true);
                return struck;
            }
            return format;
        }
    }

    const MarkdownStyle& m_style;
    QTextDocument* m_doc;
    QTextCursor m_cursor;
    bool m_first = true;
    bool m_upperCase = false;
    int m_quoteDepth = 0;
};

// Whether the text may hold a link reference definition: a line that opens with "[" once quote
// and list markers are passed over, in a text that holds "]:" somewhere. A carriage return ends
// lines in ways that the line count here does not follow: such a text is never continued either.
bool mdbMayDefineReference(QStringView text)
{
    if (text.contains(QLatin1Char('\r'))) {
        return true;
    }
    if (!text.contains(QLatin1String("]:"))) {
        return false;
    }
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype i = at;
        for (;;) {
            while (i < text.size() &&
                   (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') ||
                    text[i] == QLatin1Char('>'))) {
                ++i;
            }
            // A list marker: -, + or * or digits with . or ), then a space.
            qsizetype j = i;
            if (j < text.size() && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+') ||
                                    text[j] == QLatin1Char('*'))) {
                ++j;
            } else {
                while (j < text.size() && text[j].isDigit()) {
                    ++j;
                }
                if (j > i && j < text.size() &&
                    (text[j] == QLatin1Char('.') || text[j] == QLatin1Char(')'))) {
                    ++j;
                } else {
                    j = i;
                }
            }
            if (j > i && j < text.size() &&
                (text[j] == QLatin1Char(' ') || text[j] == QLatin1Char('\t'))) {
                i = j;
                continue;
            }
            break;
        }
        if (i < text.size() && text[i] == QLatin1Char('[')) {
            return true;
        }
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        if (end < 0) {
            break;
        }
        at = end + 1;
    }
    return false;
}

// The offset just after the n-th line break of `text` at or after `from` (n from 1); the
// text's size when there are fewer.
qsizetype mdbAfterBreaks(QStringView text, qsizetype from, int n)
{
    qsizetype at = from;
    for (int i = 0; i < n; ++i) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        if (end < 0) {
            return text.size();
        }
        at = end + 1;
    }
    return at;
}

// Moves the build's settled count forward as far as the text allows, and with it the offsets
// of the text that the next build parses again and that it must find unchanged.
void mdbSettle(MarkdownBuild& build, QStringView text)
{
    const QList<MarkdownSegment>& segments = build.segments;
    // Lines 1 to `complete` end with a line break.
    const int complete = build.tailLine + int(text.mid(build.tailOffset).count(QLatin1Char('\n')));
    // The text can be cut before segment k when every segment before it ends above its first
    // line, and that line and the next are complete.
    int settled = build.settled;
    int above = 0;
    for (int k = 0; k + 1 < segments.size(); ++k) {
        above = std::max(above, segments.at(k).lastLine);
        const int first = segments.at(k + 1).firstLine;
        if (first + 1 > complete) {
            break;
        }
        if (k + 1 > settled && above < first) {
            settled = k + 1;
        }
    }
    if (settled == build.settled) {
        return;
    }
    const int tailLine = segments.at(settled).firstLine - 1;
    build.tailOffset = mdbAfterBreaks(text, build.tailOffset, tailLine - build.tailLine);
    build.tailLine = tailLine;
    // The settled blocks hold while the lines up to the one after the tail's first are kept.
    build.stableLength = mdbAfterBreaks(text, build.tailOffset, 2);
    build.settled = settled;
}

QString sourceOf(const QStringList& lines, cmark_node* node)
{
    const int start = std::max(1, cmark_node_get_start_line(node));
    const int end = std::max(start, cmark_node_get_end_line(node));
    return lines.mid(start - 1, end - start + 1).join(QLatin1Char('\n'));
}

} // namespace

std::shared_ptr<QTextDocument> MarkdownDocumentBuilder::codeDocument(const QString& code,
                                                                     const QString& language) const
{
    auto document = std::make_shared<QTextDocument>();
    document->setDocumentMargin(0);
    document->setDefaultFont(m_style.code);
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    QTextCursor cursor(document.get());
    QTextCharFormat chars;
    chars.setFont(m_style.code);
    chars.setForeground(m_style.text);
    QTextBlockFormat block;
    block.setLineHeight(m_style.codeLineHeight * 100, QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(block);
    cursor.insertText(code, chars);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(block);
    for (const CodeToken& token : CodeHighlighter::highlight(code, language)) {
        QTextCursor range(document.get());
        range.setPosition(int(token.start));
        range.setPosition(int(token.start + token.length), QTextCursor::KeepAnchor);
        QTextCharFormat colour;
        colour.setForeground(tokenColor(token.role, m_style.dark));
        if (token.role == CodeTokenRole::comment) {
            colour.setFontItalic(true);
        }
        range.mergeCharFormat(colour);
    }
    return document;
}

QList<MarkdownSegment>
MarkdownDocumentBuilder::segmentsOf(const QString& text, int lineBase,
                                    const QList<MarkdownSegment>& reusable) const
{
    QHash<QString, const MarkdownSegment*> byKey;
    for (const MarkdownSegment& segment : reusable) {
        if (!segment.key.isEmpty()) {
            byKey.insert(segment.key, &segment);
        }
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    const Parsed parsed(text.toUtf8());
    QList<MarkdownSegment> segments;
    for (cmark_node* node = cmark_node_first_child(parsed.root()); node;
         node = cmark_node_next(node)) {
        MarkdownSegment segment;
        const cmark_node_type type = cmark_node_get_type(node);
        segment.kind = type == CMARK_NODE_CODE_BLOCK       ? MarkdownSegment::Kind::code
                       : type == CMARK_NODE_THEMATIC_BREAK ? MarkdownSegment::Kind::rule
                                                           : MarkdownSegment::Kind::flow;
        int first = cmark_node_get_start_line(node);
        int last = cmark_node_get_end_line(node);
        if (first > 0) {
            segment.key =
                QString::number(int(segment.kind)) + QLatin1Char('\x1f') + sourceOf(lines, node);
        } else {
            // The paragraph that a table split off the lines above its header carries no source
            // position: it sits where the table's lines begin, and is never reused by key.
            cmark_node* next = cmark_node_next(node);
            first = last = next ? std::max(1, cmark_node_get_start_line(next)) : 1;
        }
        segment.firstLine = lineBase + first;
        segment.lastLine = lineBase + std::max(first, last);
        if (type == CMARK_NODE_HEADING) {
            segment.headingLevel = std::clamp(cmark_node_get_heading_level(node), 1, 6);
        }
        if (segment.kind == MarkdownSegment::Kind::code) {
            segment.code = utf8(cmark_node_get_literal(node));
        }
        const MarkdownSegment* old = segment.key.isEmpty() ? nullptr : byKey.value(segment.key);
        if (old) {
            const int firstLine = segment.firstLine;
            const int lastLine = segment.lastLine;
            segment = *old;
            segment.firstLine = firstLine;
            segment.lastLine = lastLine;
            segments.append(std::move(segment));
            continue;
        }
        if (segment.kind == MarkdownSegment::Kind::code) {
            QString shown = segment.code;
            while (shown.endsWith(QLatin1Char('\n'))) {
                shown.chop(1);
            }
            segment.document = codeDocument(shown, utf8(cmark_node_get_fence_info(node)));
        } else if (segment.kind == MarkdownSegment::Kind::flow) {
            segment.document = std::make_shared<QTextDocument>();
            FlowWriter writer(m_style, segment.document.get());
            writer.block(node);
            writer.finish();
        }
        segments.append(std::move(segment));
    }
    return segments;
}

QList<MarkdownSegment> MarkdownDocumentBuilder::build(const QString& markdown,
                                                      const QList<MarkdownSegment>& previous) const
{
    // A definition can change how text elsewhere reads: no block is reused then.
    return segmentsOf(markdown, 0,
                      mdbMayDefineReference(markdown) ? QList<MarkdownSegment>() : previous);
}

MarkdownBuild MarkdownDocumentBuilder::extend(const QString& markdown, const QString& previousText,
                                              const MarkdownBuild& previous) const
{
    MarkdownBuild next;
    const QStringView text(markdown);
    const qsizetype stable = previous.stableLength;
    const bool continues = previous.incremental && text.size() >= stable &&
                           previousText.size() >= stable &&
                           text.left(stable) == QStringView(previousText).left(stable) &&
                           !mdbMayDefineReference(text.mid(previous.tailOffset));
    if (!continues) {
        next.incremental = !mdbMayDefineReference(text);
        next.segments = segmentsOf(markdown, 0,
                                   next.incremental ? previous.segments : QList<MarkdownSegment>());
        if (next.incremental) {
            mdbSettle(next, text);
        }
        return next;
    }
    next.settled = previous.settled;
    next.tailOffset = previous.tailOffset;
    next.tailLine = previous.tailLine;
    next.segments.reserve(previous.segments.size() + 1);
    for (int i = 0; i < previous.settled; ++i) {
        next.segments.append(previous.segments.at(i));
    }
    next.segments.append(segmentsOf(markdown.mid(previous.tailOffset), previous.tailLine,
                                    previous.segments.mid(previous.settled)));
    mdbSettle(next, text);
    return next;
}
