#include "theme/ui/styled_text_label.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/text_measure.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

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
    if (text == m_text) {
        return;
    }
    m_text = text;
    setAccessibleName(text);
    dropHints();
    updateGeometry();
    update();
}

void StyledTextLabel::setTextStyle(const TextStyle& style)
{
    m_style = style;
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

QFont StyledTextLabel::currentFont() const
{
    return ZoomScope::font(this, m_style);
}

double StyledTextLabel::lineHeight() const
{
    return m_style.lineHeight(ZoomScope::of(this));
}

QList<WrappedLine> StyledTextLabel::layoutLines(double width) const
{
    const QFont font = currentFont();
    if (!m_wrap) {
        const QFontMetricsF metrics(font);
        const QString shown = metrics.elidedText(m_text, Qt::ElideRight, width);
        return {{shown, metrics.horizontalAdvance(shown)}};
    }
    return wrapTextLines(m_text, font, width);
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
    const double widest = cachedWidestParagraph(m_text, currentFont());
    // One pixel of slack: the line layout counts the letter spacing after the last glyph, so a
    // width of exactly the advance would wrap the last letter onto a line of its own.
    const int width =
        int(std::ceil(widest + std::abs(m_style.letterSpacing * ZoomScope::of(this)))) + 1;
    const int count = m_wrap ? int(m_text.count(QLatin1Char('\n'))) + 1 : 1;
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
        counts.minimumWidth =
            int(std::ceil(std::min(cachedLongestWord(m_text, font),
                                   cachedWidestParagraph(QStringLiteral("MMMMMMMM"), font))));
    }
    hints.minimum =
        QSize(std::min(*counts.minimumWidth, sizeHint().width()), int(std::ceil(lineHeight())));
    return *hints.minimum;
}

StyledTextLabel::LineCounts& StyledTextLabel::lineCountsFor(const QFont& font) const
{
    if (m_lineCounts.text != m_text || m_lineCounts.font != font) {
        m_lineCounts = LineCounts{font, m_text, {}, std::nullopt};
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
        known = counts.byWidth.insert(width, int(wrapTextLines(m_text, font, width).size()));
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
    double y = 0;
    for (qsizetype i = 0; i < shaped.lines.size(); ++i) {
        const WrappedLine& line = shaped.lines.at(i);
        double x = 0;
        if (m_alignment & Qt::AlignHCenter) {
            x = (width() - line.width) / 2.0;
        } else if (m_alignment & Qt::AlignRight) {
            x = width() - line.width;
        }
        painter.drawStaticText(QPointF(x, y + top), shaped.shaped.at(i));
        y += box;
    }
}

const StyledTextLabel::ShapedLines& StyledTextLabel::shapedLines(double width,
                                                                 const QFont& font) const
{
    if (m_shaped.width == width && m_shaped.wrap == m_wrap && m_shaped.text == m_text &&
        m_shaped.font == font) {
        return m_shaped;
    }
    m_shaped = ShapedLines{width, font, m_text, m_wrap, layoutLines(width), {}};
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
