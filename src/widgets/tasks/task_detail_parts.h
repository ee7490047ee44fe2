#pragma once

#include "models/task.h"
#include "models/task_history_entry.h"
#include "models/task_ref.h"
#include "state/office/task_detail_rules.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "theme/ui/ink_tap_surface.h"

#include <QPlainTextEdit>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class ElegantToneChip;
class StyledTextLabel;

// The small controls of the task detail page. Each takes plain data and runs the callbacks it is
// given; none talks to a service.

[[nodiscard]] ElegantTone taskDetailTone(TaskDetailRules::Tone tone);

// The title or description being edited in place: a borderless field in the text's own style,
// between `minLines` and `maxLines` lines high (Enter inserts a line break). Losing the focus
// announces committed() with the text, Escape announces cancelled(); only the first of the two
// is announced. The editor never deletes itself: the page that listens replaces it after the
// event has ended.
class TaskInlineEditor final : public QPlainTextEdit {
    Q_OBJECT
public:
    TaskInlineEditor(const QString& text, const TextStyle& style, const QString& hint, int maxLines,
                     int minLines = 1, QWidget* parent = nullptr);

    [[nodiscard]] bool hasEnded() const { return m_ended; }

Q_SIGNALS:
    void committed(const QString& text);
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The font and colours of the surrounding theme and zoom, read once the field is shown.
    void restyle();
    void fitHeight();

    TextStyle m_style;
    int m_maxLines;
    int m_minLines;
    bool m_ended = false;
};

// Text that starts its editing when tapped anywhere on its area, with the text cursor on hover.
class TaskTapEditWrap final : public InkTapSurface {
    Q_OBJECT
public:
    TaskTapEditWrap(QWidget* child, const QString& accessibleName, std::function<void()> onTap,
                    QWidget* parent = nullptr);
};

// A labelled value of the field strip: the label in capitals above the value control.
class TaskMetaField final : public QWidget {
    Q_OBJECT
public:
    TaskMetaField(const QString& label, QWidget* value, QWidget* parent = nullptr);
};

// A tappable tone chip of the field strip (status, priority, tag); the anchor of its popup.
// Without a tap it takes no input.
class TaskChipButton final : public InkTapSurface {
    Q_OBJECT
public:
    TaskChipButton(const QString& label, ElegantTone tone, const QString& accessibleName,
                   std::function<void()> onTap, QWidget* parent = nullptr);
    [[nodiscard]] ElegantToneChip* chip() const { return m_chip; }

private:
    ElegantToneChip* m_chip = nullptr;
};

// A tappable text value; muted for placeholders.
[[nodiscard]] QWidget* taskMetaInlineValue(const QString& text, bool muted,
                                           const QString& accessibleName,
                                           std::function<void()> onTap);

// One task this task waits on or blocks: status pill, title, due date; a tap opens it. With a
// remove action a "×" button (tooltip "Remove") removes the reference.
class TaskDependencyRefRow final : public InkTapSurface {
    Q_OBJECT
public:
    TaskDependencyRefRow(const TaskRef& reference, std::function<void()> onOpen,
                         std::function<void()> onRemove = {}, QWidget* parent = nullptr);
    [[nodiscard]] QWidget* removeButton() const { return m_remove; }

private:
    QWidget* m_remove = nullptr;
};

// One step: the check box switches it between done and not started, the title is struck
// through when done or cancelled, a chip shows its completion when it has steps of its own, and
// a tap elsewhere opens it.
class TaskStepRow final : public InkTapSurface {
    Q_OBJECT
public:
    TaskStepRow(const Task& step, std::function<void()> onToggle, std::function<void()> onOpen,
                QWidget* parent = nullptr);
    [[nodiscard]] QWidget* checkBox() const { return m_check; }
    [[nodiscard]] StyledTextLabel* titleLabel() const { return m_title; }
    [[nodiscard]] ElegantToneChip* completionChip() const { return m_chip; }

private:
    QWidget* m_check = nullptr;
    StyledTextLabel* m_title = nullptr;
    ElegantToneChip* m_chip = nullptr;
};

// One progress note: its text, then the author and how long ago.
class TaskNoteParagraph final : public QWidget {
    Q_OBJECT
public:
    explicit TaskNoteParagraph(const TaskHistoryEntry& entry, QWidget* parent = nullptr);
};

// One entry of the history sheet: the sentence, then how long ago.
class TaskHistoryRow final : public QWidget {
    Q_OBJECT
public:
    explicit TaskHistoryRow(const TaskHistoryEntry& entry, QWidget* parent = nullptr);
    [[nodiscard]] QString sentence() const { return m_sentence; }

private:
    QString m_sentence;
};

// A row of a sheet that pops the sheet with `value`: icon, label and, when selected, a check
// mark; with a second line under the label.
class TaskSheetRow final : public InkTapSurface {
    Q_OBJECT
public:
    struct Look {
        QString label;
        std::optional<QString> secondLine = {};
        bool selected = false;
    };
    TaskSheetRow(const AppIcon& icon, const Look& look, QVariant value, QWidget* parent = nullptr);
    [[nodiscard]] const QString& label() const { return m_label; }
    [[nodiscard]] bool isSelected() const { return m_selected; }

private:
    QString m_label;
    bool m_selected = false;
};

// The accent affordance at the foot of the page ("+ Add an update").
[[nodiscard]] QWidget* taskAddAffordance(const QString& label, std::function<void()> onTap);
