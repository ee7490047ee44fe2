#include "theme/ui/styled_text_label.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/text_measure.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Tabular figures: each ASCII digit takes a cell as wide as the widest digit, its glyph centred
// in it; the rest of the text keeps its own advances.
bool isFigure(QChar c)
{
    return c >= u'0' && c <= u'9';
}

double figureCell(const QFontMetricsF& metrics)
{
    double cell = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        cell = std::max(cell, metrics.horizontalAdvance(QChar(digit)));
    }
    return cell;
}

struct TabularMeasure {
    explicit TabularMeasure(const QFont& font)
        : font(font)
        , metrics(font)
        , cell(figureCell(metrics))
    {
    }

    // A run of the text between figures, answered from the run's measurements: a table's
    // figures are measured and drawn again at every layout and paint of its rows.
    [[nodiscard]] double runAdvance(const QString& run) const
    {
        if (run.isEmpty()) {
            return 0;
        }
        return run.contains(u'\n') ? metrics.horizontalAdvance(run)
                                   : cachedWidestParagraph(run, font);
    }

    [[nodiscard]] double advance(QStringView text) const
    {
        double width = 0;
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (isFigure(text[i])) {
                width += runAdvance(text.mid(start, i - start).toString()) + cell;
                start = i + 1;
            }
        }
        return width + runAdvance(text.mid(start).toString());
    }

    // `text` cut to `width` with an ellipsis when it does not fit.
    [[nodiscard]] QString elided(const QString& text, double width) const
    {
        if (advance(text) <= width) {
            return text;
        }
        const QString ellipsis(QChar(0x2026));
        for (qsizetype keep = text.size() - 1; keep > 0; --keep) {
            const QString cut = text.left(keep).trimmed() + ellipsis;
            if (advance(cut) <= width) {
                return cut;
            }
        }
        return ellipsis;
    }

    QFont font;
    QFontMetricsF metrics;
    double cell;
};

// `text` broken at `width` as wrapTextLines breaks it, measured with tabular figures.
QList<WrappedLine> tabularLines(const QString& text, const QFont& font, double width, bool wrap,
                                std::optional<int> maxLines)
{
    const TabularMeasure measure(font);
    const auto line = [&measure](const QString& shown) {
        return WrappedLine{shown, measure.advance(shown)};
    };
    if (!wrap) {
        return {line(measure.elided(text, width))};
    }
    QStringList broken;
    for (const QString& paragraph : text.split(u'\n')) {
        QString current;
        bool any = false;
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QString candidate = current.isEmpty() ? word : current + u' ' + word;
            if (measure.advance(candidate) <= width || current.isEmpty()) {
                current = candidate;
            } else {
                broken.append(current);
                current = word;
            }
            // A word longer than a line breaks anywhere.
            while (current.size() > 1 && measure.advance(current) > width) {
                qsizetype keep = current.size() - 1;
                while (keep > 1 && measure.advance(QStringView(current).left(keep)) > width) {
                    --keep;
                }
                broken.append(current.left(keep));
                current = current.mid(keep);
            }
            any = true;
        }
        broken.append(any ? current : QString());
    }
    QList<WrappedLine> lines;
    if (maxLines && broken.size() > *maxLines) {
        const QString rest = broken.mid(*maxLines - 1).join(u' ');
        broken = broken.mid(0, *maxLines - 1);
        broken.append(measure.elided(rest, width));
    }
    for (const QString& shown : std::as_const(broken)) {
        lines.append(line(shown));
    }
    return lines;
}

// `text` with tabular figures as pieces shaped once, each at its offset from the line's start:
// the runs between figures at their own advances, each figure centred in its cell.
QList<std::pair<double, QStaticText>> tabularPieces(const QString& text,
                                                    const TabularMeasure& measure)
{
    QList<std::pair<double, QStaticText>> pieces;
    double x = 0;
    qsizetype start = 0;
    const auto flush = [&](qsizetype end) {
        if (end > start) {
            const QString run = text.mid(start, end - start);
            pieces.append({x, cachedShapedLine(run, measure.font)});
            x += measure.runAdvance(run);
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isFigure(text[i])) {
            continue;
        }
        flush(i);
        const QString figure(text[i]);
        const double own = measure.runAdvance(figure);
        pieces.append({x + (measure.cell - own) / 2, cachedShapedLine(figure, measure.font)});
        x += measure.cell;
        start = i + 1;
    }
    flush(text.size());
    return pieces;
}

} // namespace

StyledTextLabel::StyledTextLabel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

StyledTextLabel::StyledTextLabel(const QString& text, const TextStyle& style,
                                 ColorSource colorSource, QWidget* parent)
    : StyledTextLabel(parent)
{
    m_text = text;
    m_style = style;
    m_colorSource = std::move(colorSource);
    setAccessibleName(text);
}

StyledTextLabel::StyledTextLabel(const QString& text, const TextStyle& style,
                                 const LabelStyle& labelStyle, QWidget* parent)
    : StyledTextLabel(text, style, ColorSource(), parent)
{
    m_labelStyle = &labelStyle;
}

void StyledTextLabel::setText(const QString& text)
{
    if (text == m_text && m_runs.isEmpty()) {
        return;
    }
    if (!m_runs.isEmpty()) {
        m_runs.clear();
        ++m_runsVersion;
    }
    m_text = text;
    setAccessibleName(text);
    dropHints();
    updateGeometry();
    update();
}

void StyledTextLabel::setRuns(const QList<TextRun>& runs)
{
    if (runs == m_runs) {
        return;
    }
    m_runs = runs;
    ++m_runsVersion;
    m_text.clear();
    for (const TextRun& run : runs) {
        m_text += run.text;
    }
    setAccessibleName(m_text);
    dropHints();
    updateGeometry();
    update();
}

void StyledTextLabel::setMaxLines(std::optional<int> lines)
{
    if (lines && *lines < 1) {
        lines = 1;
    }
    if (lines == m_maxLines) {
        return;
    }
    m_maxLines = lines;
    dropHints();
    updateGeometry();
    update();
}

void StyledTextLabel::setTextStyle(const TextStyle& style)
{
    m_style = style;
    // The caches are keyed by the font, which tabular figures do not change.
    m_shaped = ShapedLines{};
    m_lineCounts = LineCounts{};
    dropHints();
    updateGeometry();
    update();
}

void StyledTextLabel::setColorSource(ColorSource source)
{
    m_colorSource = std::move(source);
    m_labelStyle = nullptr;
    update();
}

void StyledTextLabel::setLabelStyle(const LabelStyle& labelStyle)
{
    m_labelStyle = &labelStyle;
    m_colorSource = {};
    update();
}

void StyledTextLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void StyledTextLabel::setWordWrap(bool wrap)
{
    m_wrap = wrap;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wrap);
    setSizePolicy(policy);
    dropHints();
    updateGeometry();
    update();
}

QColor StyledTextLabel::textColor() const
{
    if (m_labelStyle) {
        return roleColor(AppTheme::tokens(this), m_labelStyle->color);
    }
    return m_colorSource ? m_colorSource(this) : palette().color(QPalette::WindowText);
}

// The strike is drawn by the label over each whole line: the text's own decoration follows the
// glyph runs, and under a graphics effect (a done task's faded card) it stopped part-way.
QFont StyledTextLabel::currentFont() const
{
    // The label draws the strike and the underline itself, across each whole line.
    return ZoomScope::font(this, m_style.withStrikeOut(false).withUnderline(false));
}

QFont StyledTextLabel::boldFont() const
{
    return ZoomScope::font(this, m_style.withWeight(std::max(m_style.weight, 700))
                                     .withStrikeOut(false)
                                     .withUnderline(false));
}

double StyledTextLabel::lineHeight() const
{
    return m_style.lineHeight(ZoomScope::of(this));
}

QList<WrappedLine> StyledTextLabel::layoutLines(double width) const
{
    const QFont font = currentFont();
    if (tabular()) {
        return tabularLines(m_text, font, width, m_wrap, m_maxLines);
    }
    if (!m_wrap) {
        return {elidedTextLine(m_text, font, width)};
    }
    return wrapTextLines(m_text, font, width, m_maxLines);
}

int StyledTextLabel::lineCountAt(int width, const QFont& font) const
{
    if (hasRuns()) {
        return int(wrapRunLines(m_runs, font, boldFont(), width, m_maxLines).size());
    }
    if (tabular()) {
        return int(tabularLines(m_text, font, width, true, m_maxLines).size());
    }
    return int(wrapTextLines(m_text, font, width, m_maxLines).size());
}

QStringList StyledTextLabel::shownLines(int width) const
{
    const ShapedLines& shaped = shapedLines(width, currentFont());
    if (hasRuns()) {
        QStringList texts;
        for (const RunLine& line : shaped.runLines) {
            texts.append(runLineText(line));
        }
        return texts;
    }
    return lineTexts(shaped.lines);
}

void StyledTextLabel::dropHints()
{
    m_hints = Hints{};
}

StyledTextLabel::Hints& StyledTextLabel::hintsAtCurrentZoom() const
{
    const double zoom = ZoomScope::of(this);
    if (m_hints.zoom != zoom) {
        m_hints = Hints{zoom, std::nullopt, std::nullopt};
    }
    return m_hints;
}

QSize StyledTextLabel::sizeHint() const
{
    Hints& hints = hintsAtCurrentZoom();
    if (hints.size) {
        return *hints.size;
    }
    double widest = 0;
    if (tabular()) {
        const TabularMeasure measure(currentFont());
        for (const QString& paragraph : m_text.split(u'\n')) {
            widest = std::max(widest, measure.advance(paragraph));
        }
    } else if (!hasRuns()) {
        widest = cachedWidestParagraph(m_text, currentFont());
    } else {
        widest = 0;
        for (const RunLine& line :
             wrapRunLines(m_runs, currentFont(), boldFont(), 1e9, std::nullopt)) {
            widest = std::max(widest, line.width);
        }
    }
    // One pixel of slack: the line layout counts the letter spacing after the last glyph, so a
    // width of exactly the advance would wrap the last letter onto a line of its own.
    const int width =
        int(std::ceil(widest + std::abs(m_style.letterSpacing * ZoomScope::of(this)))) + 1;
    int count = m_wrap ? int(m_text.count(QLatin1Char('\n'))) + 1 : 1;
    if (m_wrap && m_maxLines) {
        count = std::min(count, *m_maxLines);
    }
    hints.size = QSize(width, int(std::ceil(lineHeight() * count)));
    return *hints.size;
}

QSize StyledTextLabel::minimumSizeHint() const
{
    if (!m_wrap) {
        return {0, int(std::ceil(lineHeight()))};
    }
    Hints& hints = hintsAtCurrentZoom();
    if (hints.minimum) {
        return *hints.minimum;
    }
    // The words are measured once per text and font in the run.
    const QFont font = currentFont();
    LineCounts& counts = lineCountsFor(font);
    if (!counts.minimumWidth) {
        // A long word breaks anywhere; do not let one word force a wide minimum.
        const QFont widest = hasRuns() ? boldFont() : font;
        double longest = 0;
        if (tabular()) {
            const TabularMeasure measure(font);
            for (const QString& word :
                 m_text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                longest = std::max(longest, measure.advance(word));
            }
        } else {
            longest = cachedLongestWord(m_text, widest);
        }
        counts.minimumWidth = int(
            std::ceil(std::min(longest, cachedWidestParagraph(QStringLiteral("MMMMMMMM"), font))));
    }
    hints.minimum =
        QSize(std::min(*counts.minimumWidth, sizeHint().width()), int(std::ceil(lineHeight())));
    return *hints.minimum;
}

StyledTextLabel::LineCounts& StyledTextLabel::lineCountsFor(const QFont& font) const
{
    if (m_lineCounts.text != m_text || m_lineCounts.font != font ||
        m_lineCounts.maxLines != m_maxLines || m_lineCounts.runsVersion != m_runsVersion) {
        m_lineCounts = LineCounts{font, m_text, m_maxLines, m_runsVersion, {}, std::nullopt};
    }
    return m_lineCounts;
}

int StyledTextLabel::heightForWidth(int width) const
{
    if (!m_wrap) {
        return int(std::ceil(lineHeight()));
    }
    const QFont font = currentFont();
    LineCounts& counts = lineCountsFor(font);
    auto known = counts.byWidth.constFind(width);
    if (known == counts.byWidth.constEnd()) {
        // A layout asks at a handful of widths; a long resize should not grow this for ever.
        if (counts.byWidth.size() >= 16) {
            counts.byWidth.clear();
        }
        known = counts.byWidth.insert(width, lineCountAt(width, font));
    }
    return int(std::ceil(lineHeight() * *known));
}

void StyledTextLabel::paintEvent(QPaintEvent*)
{
    if (m_text.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = currentFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(textColor());
    const double box = lineHeight();
    const double baseline = centredBaseline(box, metrics);
    // A static text is placed by the top of its line: the baseline less the font's ascent.
    const double top = baseline - metrics.ascent();
    const ShapedLines& shaped = shapedLines(width(), font);
    const auto lineStart = [this](double lineWidth) {
        if (m_alignment & Qt::AlignHCenter) {
            return (width() - lineWidth) / 2.0;
        }
        if (m_alignment & Qt::AlignRight) {
            return width() - lineWidth;
        }
        return 0.0;
    };
    // The strike and the underline: one line through or under each drawn line, at the font's
    // strike-out or underline position.
    const auto strike = [&](double x, double lineTop, double lineWidth) {
        if (lineWidth <= 0) {
            return;
        }
        const double thickness = std::max(1.0, metrics.lineWidth());
        if (m_style.strikeOut) {
            painter.fillRect(QRectF(x, lineTop + baseline - metrics.strikeOutPos() - thickness / 2,
                                    lineWidth, thickness),
                             painter.pen().color());
        }
        if (m_style.underline) {
            painter.fillRect(QRectF(x, lineTop + baseline + metrics.underlinePos() - thickness / 2,
                                    lineWidth, thickness),
                             painter.pen().color());
        }
    };
    double y = 0;
    // A static text is laid out again in the painter's font when that differs from the one it
    // was shaped in: each piece is drawn in its own.
    const QFont bold = shaped.runLines.isEmpty() ? QFont() : boldFont();
    for (qsizetype i = 0; i < shaped.runLines.size(); ++i) {
        const RunLine& line = shaped.runLines.at(i);
        const double x = lineStart(line.width);
        for (qsizetype k = 0; k < line.pieces.size(); ++k) {
            painter.setFont(line.pieces.at(k).bold ? bold : font);
            painter.drawStaticText(QPointF(x + line.pieces.at(k).x, y + top),
                                   shaped.shapedRuns.at(i).at(k));
        }
        strike(x, y, line.width);
        y += box;
    }
    for (qsizetype i = 0; i < shaped.lines.size(); ++i) {
        const WrappedLine& line = shaped.lines.at(i);
        if (!shaped.figurePieces.isEmpty()) {
            const double x = lineStart(line.width);
            for (const auto& [offset, piece] : shaped.figurePieces.at(i)) {
                painter.drawStaticText(QPointF(x + offset, y + top), piece);
            }
        } else {
            painter.drawStaticText(QPointF(lineStart(line.width), y + top), shaped.shaped.at(i));
        }
        strike(lineStart(line.width), y, line.width);
        y += box;
    }
}

const StyledTextLabel::ShapedLines& StyledTextLabel::shapedLines(double width,
                                                                 const QFont& font) const
{
    if (m_shaped.width == width && m_shaped.wrap == m_wrap && m_shaped.text == m_text &&
        m_shaped.font == font && m_shaped.maxLines == m_maxLines &&
        m_shaped.runsVersion == m_runsVersion) {
        return m_shaped;
    }
    if (hasRuns()) {
        const QFont bold = boldFont();
        m_shaped = ShapedLines{
            width,
            font,
            m_text,
            m_wrap,
            m_maxLines,
            m_runsVersion,
            {},
            {},
            wrapRunLines(m_runs, font, bold, width, m_wrap ? m_maxLines : std::optional<int>(1)),
            {},
            {}};
        for (const RunLine& line : std::as_const(m_shaped.runLines)) {
            QList<QStaticText> pieces;
            for (const RunPiece& piece : line.pieces) {
                pieces.append(cachedShapedLine(piece.text, piece.bold ? bold : font));
            }
            m_shaped.shapedRuns.append(pieces);
        }
        return m_shaped;
    }
    m_shaped = ShapedLines{
        width, font, m_text, m_wrap, m_maxLines, m_runsVersion, layoutLines(width), {}, {}, {}, {}};
    if (tabular()) {
        const TabularMeasure measure(font);
        m_shaped.figurePieces.reserve(m_shaped.lines.size());
        for (const WrappedLine& line : std::as_const(m_shaped.lines)) {
            m_shaped.figurePieces.append(tabularPieces(line.text, measure));
        }
        return m_shaped;
    }
    m_shaped.shaped.reserve(m_shaped.lines.size());
    for (const WrappedLine& line : std::as_const(m_shaped.lines)) {
        m_shaped.shaped.append(cachedShapedLine(line.text, font));
    }
    return m_shaped;
}

void StyledTextLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        dropHints();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
