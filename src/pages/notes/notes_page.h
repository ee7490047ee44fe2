#pragma once

#include "models/note.h"
#include "state/notes/notes_controllers.h"
#include "widgets/chat/contextual_list_view.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "theme/ui/elegant/elegant_text_field.h"
#include "widgets/pagination/paginated_list_view_base.h"
class QVBoxLayout;

// "Notes": the user's free-form notes searched on the service, pages of 25; a long press starts
// choosing notes to delete together (the title then counts them, and back only ends the choice).
class NotesPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Required; the page takes it over.
        std::unique_ptr<NotesListController> controller;
        // Pushes a location ("/notes/<id>", "/notes/new"); default: NavigationSink.
        std::function<void(const QString& location)> push;
        ContextualListView::Lookup screenContext;
        // Asks before a bulk delete; default: the design system's confirmation.
        std::function<QCoro::Task<bool>(QWidget* context, QString question)> confirmDelete;
    };

    explicit NotesPage(Environment environment, QWidget* parent = nullptr);
    ~NotesPage() override;

    [[nodiscard]] NotesListController& controller() const { return *m_controller; }
    [[nodiscard]] PaginatedListViewBase* list() const { return m_list; }
    [[nodiscard]] ElegantTextField* searchField() const { return m_search; }
    [[nodiscard]] ContextualListView* contextView() const { return m_context; }

    // What a long press on a note does.
    void longPress(const QString& id);
    // What a tap on a note does.
    void tap(const QString& id);
    // The delete button: asks, then deletes the selection.
    void deleteSelected();
    // The back control, guarded while choosing.
    void back();

private:
    void rebuildBar();
    void rebuildList();
    void refreshRows();
    [[nodiscard]] QWidget* buildCard(const Note& note);
    [[nodiscard]] ContextualListView::Inputs contextInputs() const;

    std::unique_ptr<NotesListController> m_controller;
    Environment m_env;
    QVBoxLayout* m_barSlot = nullptr;
    QVBoxLayout* m_listSlot = nullptr;
    QString m_barKey;
    ElegantTextField* m_search = nullptr;
    ContextualListView* m_context = nullptr;
    QPointer<PaginatedListViewBase> m_list;
};
