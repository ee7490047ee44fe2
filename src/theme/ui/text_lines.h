#pragma once

#include <QList>
#include <QStaticText>
#include <QString>

#include <optional>

class QFont;
class QFontMetricsF;

// The line breaking the painted text labels share.
struct WrappedLine {
    QString text;
    // The advance of `text` in the font it was broken with.
    double width = 0;
};

// `text` broken at `width`: each paragraph ('\n') on lines of its own, at word boundaries (and
// anywhere inside a word longer than a line); an empty paragraph keeps an empty line. Lines are
// trimmed. With `maxLines`, the last allowed line takes everything left (paragraphs joined by a
// space), cut with an ellipsis when it does not fit.
[[nodiscard]] QList<WrappedLine> wrapTextLines(const QString& text, const QFont& font, double width,
                                               std::optional<int> maxLines = std::nullopt);
[[nodiscard]] QStringList lineTexts(const QList<WrappedLine>& lines);
// `text` on one line, cut at `width` with an ellipsis at its end when it does not fit, with the
// advance of what is shown; answered from the run's measurements like wrapTextLines.
[[nodiscard]] WrappedLine elidedTextLine(const QString& text, const QFont& font, double width);

// A stretch of a text drawn in the label's font or in its bold form, as in a spoken claim whose
// speaker leads in bold. Plain strings: nothing in them is read as markup.
struct TextRun {
    QString text;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};
// One piece of a broken line: a run's text on that line, at `x` from the line's start.
struct RunPiece {
    QString text;
    bool bold = false;
    double x = 0;
    double width = 0;
};
struct RunLine {
    QList<RunPiece> pieces;
    double width = 0;
};
// `runs` broken at `width` as wrapTextLines breaks a text, the bold runs measured in `boldFont`.
// With `maxLines`, the last allowed line takes everything left and is cut with an ellipsis when
// it does not fit. Pieces left empty by the break or the trimming are dropped.
[[nodiscard]] QList<RunLine> wrapRunLines(const QList<TextRun>& runs, const QFont& font,
                                          const QFont& boldFont, double width,
                                          std::optional<int> maxLines = std::nullopt);
// The text a broken line shows, its pieces joined.
[[nodiscard]] QString runLineText(const RunLine& line);
// `line` shaped in `font` for QPainter::drawStaticText: plain text, unscaled, its glyphs kept
// for painting again and again.
[[nodiscard]] QStaticText shapedLine(const QString& line, const QFont& font);
// The advance of the longest paragraph of `text`, unbroken.
[[nodiscard]] double widestParagraph(const QString& text, const QFontMetricsF& metrics);
// The baseline in a line box `box` high, the leading shared evenly above and below the glyphs.
[[nodiscard]] double centredBaseline(double box, const QFontMetricsF& metrics);
