#include "widgets/markdown/markdown_text_view.h"

#include "widgets/markdown/code_block_copy_wrapper.h"
#include "widgets/markdown/markdown_module.h"

#include <QAbstractTextDocumentLayout>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <cstdlib>

namespace {
// How close (in pixels, or a twentieth) a width must be to a measured one to be told its height
// while the view is hidden.
constexpr int kNearWidth = 24;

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

// A new width lays the whole document out again, even when it is the width it has.
void mtvSetTextWidth(QTextDocument* document, double width)
{
    if (document->textWidth() != width) {
        document->setTextWidth(width);
    }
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
    const bool sameLook = m_style.sameLook(style) && !m_build.segments.isEmpty();
    m_style = style;
    // A streamed text keeps its settled blocks: only the blocks after them are parsed again.
    m_build = sameLook ? MarkdownModule::extend(m_style, markdown, m_markdown, m_build)
                       : MarkdownModule::extend(m_style, markdown, QString(), MarkdownBuild());
    m_markdown = markdown;
    if (!sameLook) {
        m_geometry.clear();
    }

    int codeIndex = 0;
    for (const MarkdownSegment& segment : std::as_const(m_build.segments)) {
        if (segment.kind != MarkdownSegment::Kind::code) {
            continue;
        }
        if (codeIndex >= m_buttons.size()) {
            auto* button = new CodeBlockCopyWrapper(segment.code, this);
            button->show();
            m_buttons.append(button);
        } else if (m_buttons.at(codeIndex)) {
            m_buttons.at(codeIndex)->setCode(segment.code);
        }
        ++codeIndex;
    }
    while (m_buttons.size() > codeIndex) {
        delete m_buttons.takeLast().data();
    }
    m_selFrom = m_selTo = {};
    m_layoutWidth = -1;
    m_heightByWidth.clear();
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
    // A segment whose document was laid out for this width keeps its height: a streamed text
    // lays out only the blocks that changed.
    QList<Geometry> before = std::move(m_geometry);
    m_geometry.clear();
    m_geometry.reserve(m_build.segments.size());
    const double z = m_style.zoom;
    const double gap = 2 * m_style.blockSpacing * z;
    double y = 0;
    for (int i = 0; i < m_build.segments.size(); ++i) {
        const MarkdownSegment& segment = m_build.segments.at(i);
        Geometry g;
        g.top = y;
        g.document = segment.document.get();
        g.width = width;
        if (g.document && i < before.size() && before.at(i).document == g.document &&
            before.at(i).width == width) {
            const Geometry& old = before.at(i);
            g.height = old.height;
            g.origin = QPointF(old.origin.x(), y + (old.origin.y() - old.top));
            m_geometry.append(g);
            y += g.height + gap;
            continue;
        }
        switch (segment.kind) {
        case MarkdownSegment::Kind::code: {
            const double pad = kCodePadding * z;
            mtvSetTextWidth(segment.document.get(),
                            std::max(1.0, width - 2 * pad - kCodeButtonRoom * z));
            g.origin = {pad, y + pad};
            g.height = segment.document->size().height() + 2 * pad;
            break;
        }
        case MarkdownSegment::Kind::rule:
            g.height = std::max(1.0, 0.5 * z) + 2 * m_style.blockSpacing * z;
            break;
        case MarkdownSegment::Kind::flow: {
            mtvSetTextWidth(segment.document.get(), std::max(1, width));
            const auto& heading =
                m_style.headings.at(size_t(std::max(1, segment.headingLevel) - 1));
            // The layout puts a line's extra leading below its text; half of it goes above
            // instead, so text sits in the middle of its line box.
            const QFont& font = segment.headingLevel > 0 ? heading.font : m_style.body;
            const double lineHeight =
                segment.headingLevel > 0 ? heading.lineHeight : m_style.bodyLineHeight;
            const double shift = std::max(0.0, (lineHeight - 1) * font.pixelSize() / 2);
            g.origin = {0, y + shift};
            g.height = segment.document->size().height();
            if (segment.headingLevel > 0 && heading.rule) {
                g.height += kRuleGap * z + std::max(1.0, heading.ruleHeight * z);
            }
            break;
        }
        }
        m_geometry.append(g);
        y += g.height + gap;
    }
    m_height = m_build.segments.isEmpty() ? 0 : y - gap;
}

int MarkdownTextView::heightForWidth(int width) const
{
    // One layout pass asks at more than one width (the least and the one given), and each other
    // width lays the whole text out again: the height of each width asked is kept until the
    // text changes.
    width = std::max(width, 40);
    for (const auto& [measured, height] : m_heightByWidth) {
        if (measured == width) {
            return height;
        }
    }
    // While hidden, a layout settling around the view asks at widths a few pixels apart (with
    // and without margins, a scroll bar): a width close to one measured is told that one's
    // height, scaled, instead of laying the whole text out again. Once shown, every width is
    // measured.
    if (!isVisible()) {
        for (const auto& [measured, height] : m_heightByWidth) {
            if (std::abs(measured - width) <= std::max(kNearWidth, measured / 20)) {
                m_estimated = true;
                return int(std::ceil(double(height) * measured / width));
            }
        }
    }
    layoutFor(width);
    const int height = int(std::ceil(m_height));
    if (m_heightByWidth.size() >= 4) {
        m_heightByWidth.removeFirst();
    }
    m_heightByWidth.append({width, height});
    return height;
}

std::optional<int> MarkdownTextView::expectedWidth() const
{
    if (!testAttribute(Qt::WA_Resized) && !isVisible()) {
        // Not given a width yet: the room that the nearest ancestor with one leaves inside its
        // margins. The layouts around ask for the height at the hint's width before they hand
        // out any, and laying the text out costs the same at every width: the hint's width is
        // best the one the view will get.
        // An ancestor held to a maximum width (a centred column) caps the room below it.
        int inset = 0;
        int cap = QWIDGETSIZE_MAX;
        for (const QWidget* ancestor = parentWidget(); ancestor;
             ancestor = ancestor->parentWidget()) {
            const QMargins margins = ancestor->contentsMargins();
            inset += margins.left() + margins.right();
            if (const QLayout* layout = ancestor->layout()) {
                const QMargins inner = layout->contentsMargins();
                inset += inner.left() + inner.right();
            }
            if (ancestor->maximumWidth() < QWIDGETSIZE_MAX) {
                cap = std::min(cap, ancestor->maximumWidth() - inset);
            }
            if (ancestor->testAttribute(Qt::WA_Resized) || ancestor->isVisible()) {
                return std::max(1, std::min(ancestor->width() - inset, cap));
            }
            if (ancestor->isWindow()) {
                break;
            }
        }
    }
    return std::nullopt;
}

QSize MarkdownTextView::sizeHint() const
{
    const int w = expectedWidth().value_or(width() > 0 ? width() : 480);
    return {w, heightForWidth(w)};
}

QSize MarkdownTextView::minimumSizeHint() const
{
    return {0, heightForWidth(expectedWidth().value_or(std::max(1, width())))};
}

void MarkdownTextView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_estimated) {
        m_estimated = false;
        updateGeometry();
    }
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
    for (int i = 0; i < m_build.segments.size(); ++i) {
        if (m_build.segments.at(i).kind != MarkdownSegment::Kind::code) {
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
    for (int i = 0; i < m_build.segments.size(); ++i) {
        const MarkdownSegment& segment = m_build.segments.at(i);
        const Geometry& g = m_geometry.at(i);
        if (!event->rect().intersects(QRect(0, int(g.top), width(), int(g.height) + 1))) {
            continue;
        }
        if (segment.kind == MarkdownSegment::Kind::rule) {
            const double thickness = std::max(1.0, 0.5 * z);
            painter.fillRect(QRectF(0, g.top + m_style.blockSpacing * z, width(), thickness),
                             m_style.ruleColor);
            continue;
        }
        if (segment.kind == MarkdownSegment::Kind::code) {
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
        if (from != to && i >= from.segment && i <= to.segment) {
            QTextCursor cursor(segment.document.get());
            cursor.setPosition(i == from.segment ? from.offset : 0);
            cursor.setPosition(i == to.segment ? to.offset : docLength(segment.document.get()),
                               QTextCursor::KeepAnchor);
            QAbstractTextDocumentLayout::Selection selection;
            selection.cursor = cursor;
            selection.format.setBackground(m_style.selection);
            context.selections.append(selection);
        }
        segment.document->documentLayout()->draw(&painter, context);
        painter.restore();
        const auto& heading = m_style.headings.at(size_t(std::max(1, segment.headingLevel) - 1));
        if (segment.kind == MarkdownSegment::Kind::flow && segment.headingLevel > 0 &&
            heading.rule) {
            const double thickness = std::max(1.0, heading.ruleHeight * z);
            painter.fillRect(QRectF(0, g.top + g.height - thickness, width(), thickness),
                             heading.ruleColor);
        }
    }
}

MarkdownTextView::Position MarkdownTextView::hitTest(const QPoint& point) const
{
    layoutFor(width());
    if (m_build.segments.isEmpty()) {
        return {};
    }
    for (int i = 0; i < m_build.segments.size(); ++i) {
        const Geometry& g = m_geometry.at(i);
        const double gapEnd = g.top + g.height + m_style.blockSpacing * m_style.zoom;
        if (point.y() < g.top && i == 0) {
            return {0, 0};
        }
        if (point.y() <= gapEnd || i == m_build.segments.size() - 1) {
            const MarkdownSegment& segment = m_build.segments.at(i);
            if (!segment.document) {
                return {i, 0};
            }
            if (point.y() > g.top + g.height) {
                return {i, docLength(segment.document.get())};
            }
            const QPointF local = QPointF(point) - g.origin;
            const int offset = segment.document->documentLayout()->hitTest(local, Qt::FuzzyHit);
            return {i, std::max(0, offset)};
        }
    }
    return endPosition();
}

MarkdownTextView::Position MarkdownTextView::endPosition() const
{
    if (m_build.segments.isEmpty()) {
        return {};
    }
    const int last = int(m_build.segments.size() - 1);
    return {last, docLength(m_build.segments.at(last).document.get())};
}

QString MarkdownTextView::anchorAt(const QPoint& point) const
{
    layoutFor(width());
    for (int i = 0; i < m_build.segments.size(); ++i) {
        const Geometry& g = m_geometry.at(i);
        const MarkdownSegment& segment = m_build.segments.at(i);
        if (segment.kind != MarkdownSegment::Kind::flow || point.y() < g.top ||
            point.y() > g.top + g.height) {
            continue;
        }
        return segment.document->documentLayout()->anchorAt(QPointF(point) - g.origin);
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

QString MarkdownTextView::textOf(int segment, int from, int to) const
{
    const MarkdownSegment& p = m_build.segments.at(segment);
    if (p.kind == MarkdownSegment::Kind::rule || !p.document) {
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
    for (int i = m_selFrom.segment; i <= m_selTo.segment && i < m_build.segments.size(); ++i) {
        const int from = i == m_selFrom.segment ? m_selFrom.offset : 0;
        const int to = i == m_selTo.segment ? m_selTo.offset
                                            : docLength(m_build.segments.at(i).document.get());
        if (m_build.segments.at(i).kind == MarkdownSegment::Kind::rule || from != to) {
            parts.append(textOf(i, from, to));
        }
    }
    return parts.join(QStringLiteral("\n\n"));
}

QString MarkdownTextView::plainText() const
{
    QStringList parts;
    for (int i = 0; i < m_build.segments.size(); ++i) {
        parts.append(textOf(i, 0, docLength(m_build.segments.at(i).document.get())));
    }
    return parts.join(QStringLiteral("\n\n"));
}
