#pragma once

#include <functional>
#include <memory>

// What showElegantPopup returns: a shared view of one popup. Copies share the same state, so a
// caller may keep one and close the menu from outside. A default-constructed handle stands for
// a popup that was never shown and is already dismissed.
class ElegantPopupHandle final {
public:
    ElegantPopupHandle();
    // A live handle; `close` removes the popup and runs at most once.
    explicit ElegantPopupHandle(std::function<void()> close);

    [[nodiscard]] bool isDismissed() const;
    // Marks the handle dismissed, then runs the close callback; later calls do nothing.
    void dismiss() const;
    // Marks the handle dismissed without running the close callback (the popup went by itself).
    void markDismissed() const;

private:
    struct State {
        std::function<void()> close;
        bool dismissed = false;
    };
    std::shared_ptr<State> m_state;
};
