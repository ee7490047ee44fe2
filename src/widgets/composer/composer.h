#pragma once

#include "widgets/composer/composer_inputs.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class AiStatusRow;
class BoundArtifactChipStrip;
class ChatInputBar;
class ElegantSegmentedControl;
class QVBoxLayout;
class StyledTextLabel;

// The chat composer every chat surface places at its foot. It keeps no state of its own: each
// setInputs() (and each crossing of the expanded width by the window) rebuilds it from the
// host's inputs, choosing, top to bottom:
// - the bound-artifact chips of the conversation, when a conversation id is given;
// - the AI status row instead of any input bar while in aiRegen with a binding; else the
//   desktop bar in the expanded layout, the home-style bar otherwise (which shows the
//   disclaimer itself and, when the host asks, the mode toggle inside);
// - the mode toggle 8 below, while bound and not inside the bar;
// - the disclaimer, centred, 6 below, when the host asks for it and the bar is not the compact
//   one.
// It never changes the text, the mode or the attachments: a picked mode goes to the host.
class Composer final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kToggleGap = 8;
    static constexpr double kDisclaimerGap = 6;
    static constexpr double kDisclaimerSize = 11;

    explicit Composer(ComposerInputs inputs, QWidget* parent = nullptr);
    ~Composer() override;

    void setInputs(ComposerInputs inputs);
    [[nodiscard]] const ComposerInputs& inputs() const { return m_inputs; }

    // The hint and disclaimer texts of the current inputs.
    [[nodiscard]] QString hint() const;
    [[nodiscard]] QString disclaimer() const;
    [[nodiscard]] bool isExpandedLayout() const { return m_expanded; }

    // The parts of the current build; null when not shown.
    [[nodiscard]] ChatInputBar* inputBar() const { return m_bar; }
    [[nodiscard]] AiStatusRow* statusRow() const { return m_statusRow; }
    [[nodiscard]] ElegantSegmentedControl* modeToggle() const { return m_toggle; }
    // The line under the bar (the home-style bar's own line is its disclaimerLabel()).
    [[nodiscard]] StyledTextLabel* disclaimerLabel() const { return m_disclaimer; }
    [[nodiscard]] BoundArtifactChipStrip* chipStrip() const { return m_chips; }

    // Puts the keyboard focus into the text field, when there is one.
    void focusField();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void watchWindow();
    [[nodiscard]] bool computeExpanded() const;
    [[nodiscard]] ElegantSegmentedControl* buildModeToggleControl();
    [[nodiscard]] const ComposerCapabilities& capabilities() const;

    ComposerInputs m_inputs;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
    bool m_expanded = false;
    QPointer<QWidget> m_window;
    ChatInputBar* m_bar = nullptr;
    AiStatusRow* m_statusRow = nullptr;
    ElegantSegmentedControl* m_toggle = nullptr;
    StyledTextLabel* m_disclaimer = nullptr;
    BoundArtifactChipStrip* m_chips = nullptr;
};
