#pragma once

class QWidget;

// The pieces the goals, subjects and input streams pages share.
namespace GoalsPageParts {

// The width of the list's rows for `available` logical pixels: at most 1280, 96 gutters.
[[nodiscard]] double bandWidth(double available);

// `card` centred at the top of a padded host, at most `maxWidth` wide.
[[nodiscard]] QWidget* centred(QWidget* card, int maxWidth = 1280);

// One row of a list: `content` with `gap` above and below.
[[nodiscard]] QWidget* rowCell(QWidget* content, int gap);

} // namespace GoalsPageParts
