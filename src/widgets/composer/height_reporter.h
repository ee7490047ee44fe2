#pragma once

#include <QWidget>

#include <functional>

// Wraps one child and, after every layout of it, passes the child's laid-out height (logical
// pixels) to the callback, once the event loop is back: nothing while the child is not laid
// out or the reporter is gone.
class HeightReporter final : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void(double height)>;

    // Takes over `child`.
    HeightReporter(Callback onHeight, QWidget* child, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* child() const { return m_child; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();

    Callback m_onHeight;
    QWidget* m_child;
    bool m_scheduled = false;
};
