#pragma once

#include <QString>

class QFont;

// The advance of the longest paragraph of `text` in `font`, unbroken: widestParagraph, answered
// from the run's measurements when the same text was measured in the same font before (see
// wrapTextLines).
[[nodiscard]] double cachedWidestParagraph(const QString& text, const QFont& font);
