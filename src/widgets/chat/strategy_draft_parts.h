#pragma once

#include "theme/app_icons.h"
#include "theme/text_style.h"

#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>

class PrimaryButton;
class QHBoxLayout;
class QVBoxLayout;
class TextActionButton;

// A rich-text paragraph in one style of the type ramp: its font follows the zoom around it and
// its base colour is read at paint time. Spans carry their own colours and weights. Takes no
// input and is not selectable.
class StrategyDraftRichText final : public QLabel {
    Q_OBJECT
public:
    using ColorSource = std::function<QColor(const QWidget*)>;

    StrategyDraftRichText(const QString& html, const TextStyle& style, ColorSource color,
                          QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyFont();

    TextStyle m_style;
    ColorSource m_color;
};

// The pieces that the strategy draft's ratification card and sheet share: the card surface, the
// ribbon, section headings and hairline dividers, and the line icons they name by code point.
namespace StrategyDraftParts {

inline constexpr AppIcon kRadio{0xE142, "radio"};
inline constexpr AppIcon kCalendarClock{0xE304, "calendar-clock"};
inline constexpr AppIcon kCalendarDays{0xE2B9, "calendar-days"};
inline constexpr AppIcon kZap{0xE1B4, "zap"};

// The rounded card with a soft shadow; returns it and its content column (padding 24×22).
[[nodiscard]] QWidget* surface(QWidget* owner, QVBoxLayout** column);
// Fills `owner` with the surface and returns its content column, which starts with the ribbon
// titled `ribbonTitle` and 16 px under it.
[[nodiscard]] QVBoxLayout* sheet(QWidget* owner, const QString& ribbonTitle);

// A small round avatar (the accent in a diagonal gradient, the stars glyph in the accent), then
// `title` and, smaller in the tertiary colour, "<app name> · just now".
[[nodiscard]] QWidget* ribbon(const QString& title);
// The byline of the ribbon, named after the app.
[[nodiscard]] QString byline();

// A rounded square tinted with the accent at 12 % holding `glyph` in the deep accent, then the
// title, bold, in the primary text colour.
[[nodiscard]] QWidget* sectionLabel(const AppIcon& glyph, const QString& title);
// A smaller semi-bold heading in the primary text colour.
[[nodiscard]] QWidget* subLabel(const QString& text);
// A line half a logical pixel high in the tertiary text colour at 14 %.
[[nodiscard]] QWidget* hairline();
// `gap`, a hairline, then `gap` again, at the end of `column`.
void addDivider(QVBoxLayout* column, double gap);

// A section named `objectName`: its sectionLabel, `headingGap` (none for 0), then what the
// caller adds to `rows` (spaced `spacing` apart).
[[nodiscard]] QWidget* section(const QString& objectName, const AppIcon& glyph,
                               const QString& title, int spacing, double headingGap,
                               QVBoxLayout** rows);

// The closing row of the card and the sheet, at the end: "Tweak something" as a text action,
// then "Lock it in" as the primary button; neither does anything until given a callback.
[[nodiscard]] QHBoxLayout* lockInRow(TextActionButton** tweak, PrimaryButton** lockIn);

} // namespace StrategyDraftParts
