#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class PrimaryButton;
class QHBoxLayout;
class QObject;
class QVBoxLayout;
class QWidget;
class StyledTextLabel;
class TextActionButton;

// The pieces the onboarding choice, connect, subjects and important-dates steps share: the tick
// cards, the footer buttons and the error and empty views.
namespace OnboardingStepControls {

// A column (a row) laid out on `box`, without margins and `spacing` apart.
[[nodiscard]] QVBoxLayout* vbox(QWidget* box, int spacing);
[[nodiscard]] QHBoxLayout* hbox(QWidget* box, int spacing);

// The primary button of a step (radius 8, height 44); an empty action disables it.
[[nodiscard]] PrimaryButton* primary(const QString& text, std::function<void()> action,
                                     const QString& objectName);
// A text button; an empty action disables it.
[[nodiscard]] TextActionButton* textButton(const QString& text, std::function<void()> action,
                                           const QString& objectName);
// The widgets in a row pushed to the end.
[[nodiscard]] QWidget* endRow(const QList<QWidget*>& widgets);
// The footer of a step: "Skip for now" (named "<prefix>-skip") and the primary button (named
// "<prefix>-continue") that reads "Saving..." while `saving`, else "Continue", at the end of the
// row; an empty action disables its button.
[[nodiscard]] QWidget* skipAndContinue(const QString& prefix, bool saving,
                                       std::function<void()> skip, std::function<void()> next);
// A column centred on the page, 40 above and below.
[[nodiscard]] QWidget* centred(QWidget* content);
// The centred error view: `title`, `detail` (3 lines at most) and "Retry".
[[nodiscard]] QWidget* errorView(const QString& title, const QString& detail,
                                 std::function<void()> retry);
// The centred view of a step with nothing to show: `heading`, `body`, then `actions` one under
// another, all centred; the box is named `objectName`.
[[nodiscard]] QWidget* emptyView(const QString& objectName, const QString& heading,
                                 const QString& body, const QList<QWidget*>& actions);
// The note above a step's footer that says what Continue still waits for, at the end of the row.
[[nodiscard]] StyledTextLabel* hint(const QString& text, const QString& objectName);

// A card with a tick before `content`: `onTick` runs when the tick changes, `onTap` on a tap
// anywhere else on the card. Ticked cards carry the accent outline; unticked cards at odd
// positions lie flat on a faint fill.
struct TickCard {
    bool ticked = false;
    bool striped = false;
    QString accessibleName;
    QString objectName;
    std::function<void()> onTick;
    std::function<void()> onTap;
};
[[nodiscard]] QWidget* tickCard(const TickCard& card, QWidget* content);

// Runs `refresh` whenever the application returns to the foreground, while `context` lives.
void refreshOnForeground(QObject* context, std::function<void()> refresh);

} // namespace OnboardingStepControls
