#pragma once

#include "state/notes/notes_controllers.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <QPlainTextEdit>
class QVBoxLayout;
class SingleEntityScreenContext;
struct RouterState;

// One note: read, edited in place, saved (the "Note Details" dialog asks for a title, tags and
// privacy only for a new or untitled note) and deleted; "/notes/new" starts in the editor.
// Leaving with unsaved edits asks first. Publishes "notes.detail" while a note is loaded.
class NoteDetailPage final : public QWidget {
    Q_OBJECT
public:
    // What the "Note Details" dialog answers.
    struct Details {
        QString title;
        QStringList tags;
        bool isPrivate = false;
    };
    enum class LeaveChoice { save, discard, cancel };

    struct Environment {
        // Required; the page takes it over.
        std::unique_ptr<NoteDetailController> controller;
        // Replaces the current location; default: NavigationSink.
        std::function<void(const QString& location)> go;
        // Leaves the page (pops, else "/notes"); default: the shell's back steps.
        std::function<void()> leave;
        // The dialogs; defaults: the design system's.
        std::function<QCoro::Task<std::optional<Details>>(QWidget* context, Details prefill)>
            askDetails;
        std::function<QCoro::Task<LeaveChoice>(QWidget* context)> askLeave;
        std::function<QCoro::Task<bool>(QWidget* context)> confirmDelete;
    };

    NoteDetailPage(const RouterState& state, Environment environment,
                   ScreenContextRegistrar::Lookup lookup = {}, QWidget* parent = nullptr);
    ~NoteDetailPage() override;

    [[nodiscard]] NoteDetailController& controller() const { return *m_controller; }
    [[nodiscard]] QPlainTextEdit* editor() const { return m_editor; }
    [[nodiscard]] const SingleEntityScreenContext& screenContext() const { return *m_context; }

    // "Save note": the dialog when needed, then the save. True when saved.
    QCoro::Task<bool> saveNote();
    // The back control.
    QCoro::Task<void> handleBack();
    void deleteNote();

private:
    void sync();
    void rebuildBar();
    void rebuildBody();

    std::unique_ptr<NoteDetailController> m_controller;
    Environment m_env;
    QVBoxLayout* m_barSlot = nullptr;
    QVBoxLayout* m_bodySlot = nullptr;
    QString m_barKey;
    QString m_bodyKey;
    QPointer<QPlainTextEdit> m_editor;
    std::unique_ptr<SingleEntityScreenContext> m_context;
};
