#pragma once

#include "theme/ui/primary_button.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

class HomeWidgetPreviewItem;
class QWidget;

class IndeterminateSpinner;
class StyledTextLabel;
class TextActionButton;

// The pieces the cards' decision sheets share: the main button that turns into a spinner while
// its request runs, the quiet text buttons, and the inline failure line.
namespace DecisionSheetParts {

// A PrimaryButton 44 high with radius 8 labelled `label`; while busy it shows a white 16 × 16
// spinner instead of the label and cannot be pressed. Keeps `label` as its accessible name.
class BusyPrimaryButton final : public QObject {
public:
    BusyPrimaryButton(const QString& label, std::function<void()> onPressed);
    [[nodiscard]] PrimaryButton* button() const { return m_button; }
    void setLabel(const QString& label);
    void setBusy(bool busy);
    void setEnabled(bool enabled);

private:
    void apply();

    QPointer<PrimaryButton> m_button;
    IndeterminateSpinner* m_spinner = nullptr;
    QString m_label;
    std::function<void()> m_onPressed;
    bool m_busy = false;
    bool m_enabled = true;
};

enum class TextTone { primary, secondary };

// A text action button in 14-point medium text of that tone; `danger` tints hover and press red.
[[nodiscard]] TextActionButton* textButton(const QString& label, TextTone tone, bool danger,
                                           std::function<void()> onPressed);
// Turns the button's label to `tone` (the busy sheets dim their text buttons).
void setTextTone(TextActionButton* button, TextTone tone);

// The 12-point medium failure line under a sheet's content; hidden while `text` is empty.
[[nodiscard]] StyledTextLabel* errorLine();
void showError(StyledTextLabel* line, const QString& text);

// The string under `key` in a card row's meta, or nothing when the meta is not an object or the
// value is not a string.
[[nodiscard]] std::optional<QString> metaText(const HomeWidgetPreviewItem& item, const char* key);

// What a sheet's decision request needs: the sheet and its busy flag and failure text, how it
// redraws, the request, the failure sentence and the value its route is closed with.
struct Decision {
    QWidget* sheet = nullptr;
    bool* busy = nullptr;
    std::optional<QString>* error = nullptr;
    std::function<void()> refresh;
    std::function<QCoro::Task<void>()> request;
    QString failure;
    int result = 0;
};

// Sends one decision: nothing while the sheet is already busy; otherwise the sheet turns busy
// with no failure shown, and the request runs. Success closes the sheet's route with the result
// (the sheet stays busy until it is gone); a failure gives the buttons back and shows the
// failure sentence. The sheet may be closed while the request runs.
QCoro::Task<void> sendDecision(Decision decision);

} // namespace DecisionSheetParts
