#pragma once

#include "state/supporters/my_leaders_controller.h"

#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>

class PageStates;
class ScreenFrame;

// "My Leaders": one card per leader the user backs, each leading to the edit support page. The
// list loads again when that page closes with a saved level or a withdrawal, not after its back
// arrow.
class MyLeadersPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Required; the page takes it over.
        std::unique_ptr<MyLeadersController> controller;
        // Opens the edit support page over `context` and answers whether the list must load
        // again (the page closed with true or "withdrawn").
        std::function<QCoro::Task<bool>(QWidget* context, MyLeadersController::EditTarget target)>
            openEditSupport;
    };

    explicit MyLeadersPage(Environment environment, QWidget* parent = nullptr);
    ~MyLeadersPage() override;

    [[nodiscard]] MyLeadersController* controller() const { return m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    // What a card's "Edit" does for `entry`.
    QCoro::Task<void> editSupport(JsonObject entry);

private:
    [[nodiscard]] QWidget* buildList();

    Environment m_env;
    MyLeadersController* m_controller = nullptr;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
};
