#pragma once

#include <QStaticText>
#include <QString>

class QFont;

// The advance of the longest paragraph of `text` in `font`, unbroken: widestParagraph, answered
// from the run's measurements when the same text was measured in the same font before (see
// wrapTextLines).
[[nodiscard]] double cachedWidestParagraph(const QString& text, const QFont& font);
// The advance of the longest word of `text` in `font` (words part at white space), answered
// from the run's measurements like cachedWidestParagraph.
[[nodiscard]] double cachedLongestWord(const QString& text, const QFont& font);
// `line` shaped once in `font` for QPainter::drawStaticText, answered from the run's
// measurements (see shapedLine): labels built anew on every open of a screen paint their texts
// without shaping them again.
[[nodiscard]] QStaticText cachedShapedLine(const QString& line, const QFont& font);
