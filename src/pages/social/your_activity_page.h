#pragma once

#include "state/social/social_controllers.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class PageStates;
class ScreenFrame;

// The user's connected social accounts as a grid of cards, narrowed by a platform filter; a
// card opens that account's page. Publishes no screen snapshot.
class YourActivityPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Taken over.
        std::unique_ptr<YourActivityController> controller;
        // Pushes a location (back returns here).
        std::function<void(const QString& location)> open;
    };

    explicit YourActivityPage(Environment environment, QWidget* parent = nullptr);
    ~YourActivityPage() override;

    [[nodiscard]] YourActivityController& controller() const { return *m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    // Opens the account's page as a tap on its card does.
    void openAccount(const SMAccount& account);

private:
    [[nodiscard]] QWidget* buildContent();

    std::unique_ptr<YourActivityController> m_controller;
    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
};
