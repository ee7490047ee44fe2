#pragma once

#include "state/decisions/decision_scope.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class PrimaryButton;
class QVBoxLayout;
class TextActionButton;

// A person or topic the picker offers: only its id and name are shown.
struct DecisionSubjectChoice {
    QString id;
    QString name;
};

// The subjects of the person-or-topic mode; an empty list when they cannot be had. Never fails.
using DecisionSubjectsLoader = std::function<QCoro::Task<QList<DecisionSubjectChoice>>()>;

// Where a rule applies, chosen in a sheet: six modes with their selections, the warning of what
// saving drops, Cancel and Save. Closes its sheet with the new tag list, or with nothing when the
// scope would not change.
class DecisionScopePickerForm final : public QWidget {
    Q_OBJECT
public:
    DecisionScopePickerForm(QStringList tags, DecisionSubjectsLoader loadSubjects,
                            QWidget* parent = nullptr);

    [[nodiscard]] const DecisionScope::PickerModel& model() const { return m_model; }
    [[nodiscard]] bool isLoadingSubjects() const { return !m_subjects.has_value(); }
    // The warning line's text; empty when none shows.
    [[nodiscard]] QString warningText() const { return m_model.droppedWarning(); }

    void selectMode(DecisionScope::Mode mode);
    void toggleKey(const QString& key);
    void setTrackingEverything(bool everything);
    void setTrackingKeep(bool keep);
    // Saves when Save is enabled: closes the sheet with the new list or with nothing.
    void submit();
    void cancel();

Q_SIGNALS:
    // The picker ended: with a new scope, or without one (nothing to change).
    void finished(const std::optional<QStringList>& tags);

private:
    QCoro::Task<void> loadSubjects();
    void rebuild();
    [[nodiscard]] QWidget* buildModeRow(DecisionScope::Mode mode, const QString& title,
                                        const QString& description);
    [[nodiscard]] QWidget* buildCheckRow(const QString& key, const QString& label, bool checked,
                                         std::function<void()> onToggle);
    [[nodiscard]] QWidget* buildSubControls();
    void close(const std::optional<QStringList>& tags);

    DecisionScope::PickerModel m_model;
    DecisionSubjectsLoader m_loadSubjectsFn;
    // Nothing while they load.
    std::optional<QList<DecisionSubjectChoice>> m_subjects;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    PrimaryButton* m_save = nullptr;
};

// The "Where this applies" card of a rule: its scope as chips and, when editing is allowed, the
// Edit action that opens the picker and saves what it returns (one save at a time).
class DecisionScopeSection final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QStringList tags;
        bool canEdit = false;
        // A scope save is under way: Edit shows a spinner and does nothing.
        bool saving = false;
        // Saves the new scope; answers whether the rule was saved.
        std::function<QCoro::Task<bool>(QStringList tags)> save;
        DecisionSubjectsLoader loadSubjects;
        // Where the save's toast shows: the page, which outlives the rebuilds of this section.
        QWidget* toastContext = nullptr;
    };

    explicit DecisionScopeSection(Inputs inputs, QWidget* parent = nullptr);

    [[nodiscard]] QStringList chipTexts() const;
    // Opens the picker in a sheet and saves its result.
    QCoro::Task<void> openPicker();
    // Saves `tags` as the picker's result would (also what tests drive).
    QCoro::Task<void> applyPickerResult(QStringList tags);

private:
    Inputs m_inputs;
    QList<QWidget*> m_chips;
    TextActionButton* m_edit = nullptr;
};
