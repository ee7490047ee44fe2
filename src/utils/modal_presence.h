#pragma once

#include <QObject>

// Counts the modal dialogs and sheets that are open, so that the floating composer and the
// shell's bottom space step aside while one is up. A modal calls enter() just before it opens
// and exit() when its result completes, whatever the result. Process-wide, UI thread only.
class ModalPresence final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static ModalPresence& instance();

    // Never below 0.
    [[nodiscard]] int count() const { return m_count; }

    void enter();
    // Stays at 0 without a matching enter(); countChanged() only when the count moved.
    void exit();

Q_SIGNALS:
    void countChanged(int count);

private:
    ModalPresence() = default;

    int m_count = 0;
};
