#pragma once

#include "theme/ui/shell/force_update_blocker.h"

#include <QPointer>
#include <QWidget>

#include <functional>

// Wraps every page. While the update service reports that the running version is no longer
// supported, it shows the blocking update screen instead of the page; otherwise the page.
// With a factory the page is built only while no update is required (never while blocked);
// a page given ready-made is hidden while blocked. The flag is never lowered during a run, so
// once blocked the gate stays blocked. A required offer refused because its build is not above
// the running one shows the screen that says so instead, until the user continues from it.
class ForceUpdateGate final : public QWidget {
    Q_OBJECT
public:
    using ChildFactory = std::function<QWidget*()>;

    explicit ForceUpdateGate(ChildFactory childFactory, QWidget* parent = nullptr);
    // Takes ownership of `child`.
    explicit ForceUpdateGate(QWidget* child, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* child() const { return m_child; }
    [[nodiscard]] ForceUpdateBlocker* blocker() const { return m_blocker; }
    [[nodiscard]] bool isBlocking() const { return m_blocker != nullptr; }

private:
    void rebuild();

    ChildFactory m_factory;
    QPointer<QWidget> m_child;
    QPointer<ForceUpdateBlocker> m_blocker;
};
