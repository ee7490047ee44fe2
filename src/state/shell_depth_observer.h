#pragma once

#include "state/navigator_observer.h"

// Counts the routes stacked on the shell navigator; never below 0.
class ShellDepthObserver final : public NavigatorObserver {
public:
    [[nodiscard]] int depth() const { return m_depth; }

    void didPush() override;
    void didPop() override;
    void didRemove() override;
    void didReplace(bool hadOldRoute) override;

private:
    void drop();

    int m_depth = 0;
};
