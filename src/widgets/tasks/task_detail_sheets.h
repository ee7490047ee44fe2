#pragma once

#include "models/task_history_entry.h"
#include "models/user.h"
#include "state/voice_note_recording.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class ElegantTextField;
class QPlainTextEdit;
class TaskSheetRow;
class VoiceRecorderButton;

// The bodies of the task detail page's sheets. Each pops its sheet (ElegantRoute) with its
// answer; dismissing the sheet any other way answers nothing.

// "What would you like to add?": one row per addition, popping the addition's number
// (TaskDetailRules::AddKind).
class TaskAddSheet final : public QWidget {
    Q_OBJECT
public:
    explicit TaskAddSheet(QWidget* parent = nullptr);
    [[nodiscard]] const QList<TaskSheetRow*>& rows() const { return m_rows; }

private:
    QList<TaskSheetRow*> m_rows;
};

// "Add a photo": the one row "Choose from library", popping "library".
class TaskPhotoSourceSheet final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kLibrary = "library";
    explicit TaskPhotoSourceSheet(QWidget* parent = nullptr);
};

// "Assign to": "Yourself" (popping the self marker) then one row per choice (popping its id).
class TaskAssigneeSheet final : public QWidget {
    Q_OBJECT
public:
    // `choices` as TaskDetailRules::assigneeChoices gives them.
    TaskAssigneeSheet(const QList<User>& choices, bool selfSelected,
                      const std::optional<QString>& assignedTo, QWidget* parent = nullptr);
    [[nodiscard]] const QList<TaskSheetRow*>& rows() const { return m_rows; }

private:
    QList<TaskSheetRow*> m_rows;
};

// A one-line field that pops its text, exactly as typed, when submitted (a step, a tag).
class TaskLineComposer final : public QWidget {
    Q_OBJECT
public:
    explicit TaskLineComposer(const QString& hint, QWidget* parent = nullptr);
    [[nodiscard]] ElegantTextField* field() const { return m_field; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    ElegantTextField* m_field = nullptr;
};

// A note of 3 to 6 lines (Enter breaks the line) and "Save", which pops the text as typed.
class TaskNoteComposer final : public QWidget {
    Q_OBJECT
public:
    explicit TaskNoteComposer(QWidget* parent = nullptr);
    [[nodiscard]] QPlainTextEdit* editor() const { return m_editor; }
    [[nodiscard]] QWidget* saveButton() const { return m_save; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* m_editor = nullptr;
    QWidget* m_save = nullptr;
};

// The voice recorder: a stopped recording whose file exists pops its path, a cancelled one pops
// nothing. Without a recording the platform's microphone is used.
class TaskVoiceComposer final : public QWidget {
    Q_OBJECT
public:
    explicit TaskVoiceComposer(std::unique_ptr<VoiceNoteRecording> recording = {},
                               QWidget* parent = nullptr);
    [[nodiscard]] VoiceRecorderButton* recorder() const { return m_recorder; }

private:
    VoiceRecorderButton* m_recorder = nullptr;
};

// "History": one row per entry, in order, or "Nothing's happened yet.".
class TaskHistorySheet final : public QWidget {
    Q_OBJECT
public:
    explicit TaskHistorySheet(const QList<TaskHistoryEntry>& history, QWidget* parent = nullptr);
    [[nodiscard]] QStringList sentences() const;
};
