#pragma once

#include "models/subject.h"
#include "widgets/chat/contextual_list_view.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>

class LazyListView;
class PageStates;
class ScreenFrame;
class WatchedSubjectsController;

// "Things I’m watching" at "/subjects": one card per watched subject, sorted by name; a user
// who may manage subjects stops watching one (after a confirmation) or starts watching a new one
// through the chat composer. The list is published to the assistant.
class SubjectsPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<WatchedSubjectsController> controller;
        // "subjects_management", or outside a team workspace.
        bool mayManage = true;
        // Puts a draft into the shell's composer and focuses it.
        std::function<void(const QString& seed)> focusComposer;
        ContextualListView::Lookup screenContext;
    };

    explicit SubjectsPage(Environment environment, QWidget* parent = nullptr);
    ~SubjectsPage() override;

    [[nodiscard]] WatchedSubjectsController& controller() const { return *m_env.controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] LazyListView* list() const;
    [[nodiscard]] ContextualListView* contextView() const { return m_context; }

    void startWatching();
    // Asks first; stops watching the subject when confirmed.
    QCoro::Task<void> stopWatching(QString id);
    void toggleExpanded(const QString& id);

private:
    void publishContext();
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildRow(int index);
    void openMenu(QWidget* anchor, const QString& id);

    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    ContextualListView* m_context = nullptr;
    QPointer<LazyListView> m_list;
    // The list was built for the content shown now and has every row.
    bool m_listFresh = false;
    QSet<QString> m_expanded;
};
