#pragma once

#include "theme/app_icons.h"
#include "theme/text_style.h"

#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class LineIconView;
class StyledTextLabel;
class PrimaryButton;
class QHBoxLayout;
class QVBoxLayout;
class TextActionButton;

// What the strategy draft's ratification card and sheet do with their two answers: "Tweak
// something" runs the refine callback and "Lock it in" what the generation hands over; while
// busy neither runs. A generation builds its layout, ends it with addAnswers() and calls
// refreshBusy() at the end of its constructor.
class StrategyDraftAnswers : public QWidget {
    Q_OBJECT
public:
    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }

    [[nodiscard]] PrimaryButton* lockInButton() const { return m_lockIn; }
    [[nodiscard]] TextActionButton* tweakButton() const { return m_tweak; }

protected:
    StrategyDraftAnswers(const QString& objectName, bool busy, std::function<void()> onRefine,
                         QWidget* parent);

    // The closing row with both answers, at the end of `column`.
    void addAnswers(QVBoxLayout* column);
    // Hands "Lock it in" `lockIn` and "Tweak something" a copy of the refine callback (the
    // callbacks may replace this widget); neither while busy or without a callback.
    void refreshAnswers(const std::function<void()>& lockIn);
    // Brings the controls in line with the busy flag; runs on every change of it.
    virtual void refreshBusy() = 0;

private:
    bool m_busy;
    std::function<void()> m_onRefine;
    PrimaryButton* m_lockIn = nullptr;
    TextActionButton* m_tweak = nullptr;
};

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

// A label of `value` in `style` and `color`, named for screen readers by its text.
[[nodiscard]] StyledTextLabel* text(const QString& value, const TextStyle& style,
                                    std::function<QColor(const QWidget*)> color);
// The same label named `objectName`.
[[nodiscard]] StyledTextLabel* text(const QString& value, const TextStyle& style,
                                    std::function<QColor(const QWidget*)> color,
                                    const QString& objectName);

// The text colours the card and the sheet name.
[[nodiscard]] QColor deepAccent(const QWidget* context);
// The accent at 70 %, for the glyphs that lead a row.
[[nodiscard]] QColor softAccent(const QWidget* context);

// The glyph that leads a row of a list, in the soft accent, lined up with the row's first line.
[[nodiscard]] LineIconView* rowGlyph(const AppIcon& glyph, double size);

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
// The same section holding `rows`, in order.
[[nodiscard]] QWidget* section(const QString& objectName, const AppIcon& glyph,
                               const QString& title, int spacing, double headingGap,
                               const QList<QWidget*>& rows);

// The closing row of the card and the sheet, at the end: "Tweak something" as a text action,
// then "Lock it in" as the primary button; neither does anything until given a callback.
[[nodiscard]] QHBoxLayout* lockInRow(TextActionButton** tweak, PrimaryButton** lockIn);

} // namespace StrategyDraftParts
