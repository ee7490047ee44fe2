#pragma once

#include "models/decision_action.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ElegantSegmentedControl;
class ElegantTextField;
class ElegantToneChip;
class PrimaryButton;
class QSlider;

// What the option editor closes with.
struct DecisionActionEditorResult {
    QString prose;
    int relevance = 6;
    bool requiresApproval = true;
};

// The form in the add / edit sheet of a response option: what to do, how important, and whether
// it is drafted or sent when sure. Save is enabled once the text is not blank.
class DecisionActionEditorForm final : public QWidget {
    Q_OBJECT
public:
    explicit DecisionActionEditorForm(const std::optional<DecisionAction>& editing,
                                      QWidget* parent = nullptr);

    [[nodiscard]] ElegantTextField* proseField() const { return m_prose; }
    [[nodiscard]] QSlider* slider() const { return m_slider; }
    [[nodiscard]] ElegantSegmentedControl* sendChoice() const { return m_send; }
    [[nodiscard]] QString importanceText() const;
    [[nodiscard]] bool canSave() const;
    [[nodiscard]] DecisionActionEditorResult result() const;
    void submit();
    void cancel();

Q_SIGNALS:
    void finished(const std::optional<DecisionActionEditorResult>& result);

private:
    void refresh();
    void close(const std::optional<DecisionActionEditorResult>& result);

    ElegantTextField* m_prose = nullptr;
    QSlider* m_slider = nullptr;
    ElegantToneChip* m_importance = nullptr;
    ElegantSegmentedControl* m_send = nullptr;
    PrimaryButton* m_save = nullptr;
    bool m_requiresApproval = true;
};

// The "How I'd respond" card of the rule detail page: the options in order, each with its
// approval mode and, for a user who may change the rule, a menu to edit, move or remove it.
class DecisionActionsSection final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QList<DecisionAction> actions;
        bool canManage = false;
        // No index: add an option.
        std::function<void(std::optional<qsizetype> index)> onEdit;
        std::function<void(qsizetype from, qsizetype to)> onMove;
        std::function<void(qsizetype index)> onRemove;
    };

    explicit DecisionActionsSection(Inputs inputs, QWidget* parent = nullptr);

    // The menu values offered for the row at `index`: "edit", "moveUp", "moveDown", "delete".
    [[nodiscard]] QStringList menuFor(qsizetype index) const;
    // Runs a menu choice for the row at `index`.
    void choose(qsizetype index, const QString& choice);

private:
    Inputs m_inputs;
};

// One response option on the list page: its text, its approval mode and, when the user may
// change it, the "Edit or remove" menu.
class DecisionActionRow final : public QWidget {
    Q_OBJECT
public:
    DecisionActionRow(const DecisionAction& action, bool canEdit, std::function<void()> onEdit,
                      std::function<void()> onRemove, QWidget* parent = nullptr);
};

// "I'll send it myself when I'm sure" or "I'll always ask first".
[[nodiscard]] QWidget* decisionApprovalLine(const DecisionAction& action);
