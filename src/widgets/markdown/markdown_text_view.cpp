#include "widgets/markdown/markdown_text_view.h"

#include "widgets/markdown/code_block_copy_wrapper.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace {

constexpr double kCodePadding = 12;
constexpr double kCodeButtonRoom = 34;
constexpr double kRuleGap = 6;

int docLength(const QTextDocument* document)
{
    return document ? std::max(0, document->characterCount() - 1) : 0;
}

QString normalised(QString text)
{
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar(0x2009), QString());
    return text;
}

} // namespace

MarkdownTextView::MarkdownTextView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("markdownTextView"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
}

MarkdownTextView::~MarkdownTextView() = default;

void MarkdownTextView::setContent(const QString& markdown, const MarkdownStyle& style)
{
    const bool sameLook = m_style.sameLook(style) && !m_pieces.isEmpty();
    m_style = style;
    m_markdown = markdown;
    MarkdownDocumentBuilder builder(m_style);
    m_pieces = builder.build(markdown, sameLook ? m_pieces : QList<MarkdownPiece>{});

    int codeIndex = 0;
    for (const MarkdownPiece& piece : std::as_const(m_pieces)) {
        if (piece.kind != MarkdownPiece::Kind::code) {
            continue;
        }
        if (codeIndex >= m_buttons.size()) {
            auto* button = new CodeBlockCopyWrapper(piece.code, this);
            button->show();
            m_buttons.append(button);
        } else if (m_buttons.at(codeIndex)) {
            m_buttons.at(codeIndex)->setCode(piece.code);
        }
        ++codeIndex;
    }
    while (m_buttons.size() > codeIndex) {
        delete m_buttons.takeLast().data();
    }
    m_selFrom = m_selTo = {};
    m_layoutWidth = -1;
    // The source's opening is name enough; the whole text is read through the view.
    setAccessibleName(markdown.left(200).simplified());
    updateGeometry();
    placeButtons();
    update();
}

QList<CodeBlockCopyWrapper*> MarkdownTextView::copyButtons() const
{
    QList<CodeBlockCopyWrapper*> buttons;
    for (const auto& button : m_buttons) {
        if (button) {
            buttons.append(button.data());
        }
    }
    return buttons;
}

void MarkdownTextView::layoutFor(int width) const
{
    width = std::max(width, 40);
    if (width == m_layoutWidth) {
        return;
    }
    m_layoutWidth = width;
    m_geometry.clear();
    const double z = m_style.zoom;
    const double gap = 2 * m_style.blockSpacing * z;
    double y = 0;
    for (const MarkdownPiece& piece : m_pieces) {
        Geometry g;
        g.top = y;
        switch (piece.kind) {
        case MarkdownPiece::Kind::code: {
            const double pad = kCodePadding * z;
            piece.document->setTextWidth(std::max(1.0, width - 2 * pad - kCodeButtonRoom * z));
            g.origin = {pad, y + pad};
            g.height = piece.document->size().height() + 2 * pad;
            break;
        }
        case MarkdownPiece::Kind::rule:
            g.height = std::max(1.0, 0.5 * z) + 2 * m_style.blockSpacing * z;
            break;
        case MarkdownPiece::Kind::flow: {
            piece.document->setTextWidth(std::max(1, width));
            const auto& heading = m_style.headings.at(size_t(std::max(1, piece.headingLevel) - 1));
            // The layout puts a line's extra leading below its text; half of it goes above
            // instead, so text sits in the middle of its line box.
            const QFont& font = piece.headingLevel > 0 ? heading.font : m_style.body;
            const double lineHeight =
                piece.headingLevel > 0 ? heading.lineHeight : m_style.bodyLineHeight;
            const double shift = std::max(0.0, (lineHeight - 1) * font.pixelSize() / 2);
            g.origin = {0, y + shift};
            g.height = piece.document->size().height();
            if (piece.headingLevel > 0 && heading.rule) {
                g.height += kRuleGap * z + std::max(1.0, heading.ruleHeight * z);
            }
            break;
        }
        }
        m_geometry.append(g);
        y += g.height + gap;
    }
    m_height = m_pieces.isEmpty() ? 0 : y - gap;
}

int MarkdownTextView::heightForWidth(int width) const
{
    layoutFor(width);
    return int(std::ceil(m_height));
}

QSize MarkdownTextView::sizeHint() const
{
    const int w = width() > 0 ? width() : 480;
    return {w, heightForWidth(w)};
}

QSize MarkdownTextView::minimumSizeHint() const
{
    return {0, heightForWidth(std::max(1, width()))};
}

void MarkdownTextView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

void MarkdownTextView::placeButtons()
{
    if (width() <= 0 || m_buttons.isEmpty()) {
        return;
    }
    layoutFor(width());
    int codeIndex = 0;
    const double inset = 6 * m_style.zoom;
    for (int i = 0; i < m_pieces.size(); ++i) {
        if (m_pieces.at(i).kind != MarkdownPiece::Kind::code) {
            continue;
        }
        if (codeIndex < m_buttons.size() && m_buttons.at(codeIndex)) {
            CodeBlockCopyWrapper* button = m_buttons.at(codeIndex);
            button->resize(button->sizeHint());
            button->move(int(width() - button->width() - inset), int(m_geometry.at(i).top + inset));
        }
        ++codeIndex;
    }
}

void MarkdownTextView::paintEvent(QPaintEvent* event)
{
    layoutFor(width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double z = m_style.zoom;
    for (int i = 0; i < m_pieces.size(); ++i) {
        const MarkdownPiece& piece = m_pieces.at(i);
        const Geometry& g = m_geometry.at(i);
        if (!event->rect().intersects(QRect(0, int(g.top), width(), int(g.height) + 1))) {
            continue;
        }
        if (piece.kind == MarkdownPiece::Kind::rule) {
            const double thickness = std::max(1.0, 0.5 * z);
            painter.fillRect(QRectF(0, g.top + m_style.blockSpacing * z, width(), thickness),
                             m_style.ruleColor);
            continue;
        }
        if (piece.kind == MarkdownPiece::Kind::code) {
            QPainterPath box;
            const QRectF rect(0.5, g.top + 0.5, width() - 1, g.height - 1);
            box.addRoundedRect(rect, 8 * z, 8 * z);
            painter.fillPath(box, m_style.codeBoxFill);
            painter.setPen(QPen(m_style.codeBoxBorder, 1));
            painter.drawPath(box);
        }
        painter.save();
        painter.translate(g.origin);
        QAbstractTextDocumentLayout::PaintContext context;
        // Only what the repaint covers is laid out into glyphs.
        context.clip = QRectF(event->rect()).translated(-g.origin);
        context.palette = palette();
        context.palette.setColor(QPalette::Text, m_style.text);
        context.palette.setColor(QPalette::Link, m_style.linkColor);
        const Position from = m_selFrom;
        const Position to = m_selTo;
        if (from != to && i >= from.piece && i <= to.piece) {
            QTextCursor cursor(piece.document.get());
            cursor.setPosition(i == from.piece ? from.offset : 0);
            cursor.setPosition(i == to.piece ? to.offset : docLength(piece.document.get()),
                               QTextCursor::KeepAnchor);
            QAbstractTextDocumentLayout::Selection selection;
            selection.cursor = cursor;
            selection.format.setBackground(m_style.selection);
            context.selections.append(selection);
        }
        piece.document->documentLayout()->draw(&painter, context);
        painter.restore();
        const auto& heading = m_style.headings.at(size_t(std::max(1, piece.headingLevel) - 1));
        if (piece.kind == MarkdownPiece::Kind::flow && piece.headingLevel > 0 && heading.rule) {
            const double thickness = std::max(1.0, heading.ruleHeight * z);
            painter.fillRect(QRectF(0, g.top + g.height - thickness, width(), thickness),
                             heading.ruleColor);
        }
    }
}

MarkdownTextView::Position MarkdownTextView::hitTest(const QPoint& point) const
{
    layoutFor(width());
    if (m_pieces.isEmpty()) {
        return {};
    }
    for (int i = 0; i < m_pieces.size(); ++i) {
        const Geometry& g = m_geometry.at(i);
        const double gapEnd = g.top + g.height + m_style.blockSpacing * m_style.zoom;
        if (point.y() < g.top && i == 0) {
            return {0, 0};
        }
        if (point.y() <= gapEnd || i == m_pieces.size() - 1) {
            const MarkdownPiece& piece = m_pieces.at(i);
            if (!piece.document) {
                return {i, 0};
            }
            if (point.y() > g.top + g.height) {
                return {i, docLength(piece.document.get())};
            }
            const QPointF local = QPointF(point) - g.origin;
            const int offset = piece.document->documentLayout()->hitTest(local, Qt::FuzzyHit);
            return {i, std::max(0, offset)};
        }
    }
    return endPosition();
}

MarkdownTextView::Position MarkdownTextView::endPosition() const
{
    if (m_pieces.isEmpty()) {
        return {};
    }
    const int last = int(m_pieces.size() - 1);
    return {last, docLength(m_pieces.at(last).document.get())};
}

QString MarkdownTextView::anchorAt(const QPoint& point) const
{
    layoutFor(width());
    for (int i = 0; i < m_pieces.size(); ++i) {
        const Geometry& g = m_geometry.at(i);
        const MarkdownPiece& piece = m_pieces.at(i);
        if (piece.kind != MarkdownPiece::Kind::flow || point.y() < g.top ||
            point.y() > g.top + g.height) {
            continue;
        }
        return piece.document->documentLayout()->anchorAt(QPointF(point) - g.origin);
    }
    return {};
}

void MarkdownTextView::setSelection(Position from, Position to)
{
    if (to < from) {
        std::swap(from, to);
    }
    if (from == m_selFrom && to == m_selTo) {
        return;
    }
    m_selFrom = from;
    m_selTo = to;
    update();
}

QString MarkdownTextView::textOf(int piece, int from, int to) const
{
    const MarkdownPiece& p = m_pieces.at(piece);
    if (p.kind == MarkdownPiece::Kind::rule || !p.document) {
        return QStringLiteral("---");
    }
    QTextCursor cursor(p.document.get());
    cursor.setPosition(std::clamp(from, 0, docLength(p.document.get())));
    cursor.setPosition(std::clamp(to, 0, docLength(p.document.get())), QTextCursor::KeepAnchor);
    return normalised(cursor.selectedText());
}

QString MarkdownTextView::selectedText() const
{
    if (!hasSelection()) {
        return {};
    }
    QStringList parts;
    for (int i = m_selFrom.piece; i <= m_selTo.piece && i < m_pieces.size(); ++i) {
        const int from = i == m_selFrom.piece ? m_selFrom.offset : 0;
        const int to =
            i == m_selTo.piece ? m_selTo.offset : docLength(m_pieces.at(i).document.get());
        if (m_pieces.at(i).kind == MarkdownPiece::Kind::rule || from != to) {
            parts.append(textOf(i, from, to));
        }
    }
    return parts.join(QStringLiteral("\n\n"));
}

QString MarkdownTextView::plainText() const
{
    QStringList parts;
    for (int i = 0; i < m_pieces.size(); ++i) {
        parts.append(textOf(i, 0, docLength(m_pieces.at(i).document.get())));
    }
    return parts.join(QStringLiteral("\n\n"));
}
