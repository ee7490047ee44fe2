#pragma once

#include "theme/ui/pagination/lazy_list_view.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class BroadcastActivityController;
class BroadcastSagaController;
class ElegantListControls;
class PageStates;
class SingleEntityScreenContext;
struct BroadcastPost;
struct BroadcastSagaCard;

// The broadcasts the assistant ran for the user, at "/broadcast/activity": a card per saga,
// pages of 20 appended as the list is scrolled to its end, a status filter and pull to refresh.
class BroadcastActivityPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<BroadcastActivityController> controller;
        std::function<void(const QString& sagaId)> openSaga;
    };
    explicit BroadcastActivityPage(Environment environment, QWidget* parent = nullptr);
    ~BroadcastActivityPage() override;

    [[nodiscard]] BroadcastActivityController& controller() const { return *m_env.controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] ElegantListControls* controls() const { return m_controls; }
    // The list while sagas are shown, else null.
    [[nodiscard]] LazyListView* list() const { return m_list; }

private:
    void refresh();
    void refreshFilter();
    [[nodiscard]] QWidget* buildList();
    [[nodiscard]] QWidget* buildRow(int index);
    [[nodiscard]] QWidget* buildSagaCard(const BroadcastSagaCard& saga);

    Environment m_env;
    ElegantListControls* m_controls = nullptr;
    PageStates* m_states = nullptr;
    QPointer<LazyListView> m_list;
    // What the list holds: its rows, and whether its last row is the trailing "more" row.
    int m_rowsShown = 0;
    bool m_trailingShown = false;
    QString m_filterShown;
};

// One saga at "/broadcast/saga/:sagaId": its header with the way to its conversation, and a card
// per post with its platform, status, text, media, live link and error. Publishes the saga to the
// chat's screen context.
class BroadcastSagaDetailPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<BroadcastSagaController> controller;
        std::function<void(const QString& location)> push;
        ScreenContextRegistrar::Lookup screenContext;
        QString routePath;
    };
    explicit BroadcastSagaDetailPage(Environment environment, QWidget* parent = nullptr);
    ~BroadcastSagaDetailPage() override;

    [[nodiscard]] BroadcastSagaController& controller() const { return *m_env.controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] SingleEntityScreenContext* screenContext() const { return m_context.get(); }

private:
    void refresh();
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildHeader();
    [[nodiscard]] QWidget* buildPost(const BroadcastPost& post);

    Environment m_env;
    PageStates* m_states = nullptr;
    std::unique_ptr<SingleEntityScreenContext> m_context;
};
