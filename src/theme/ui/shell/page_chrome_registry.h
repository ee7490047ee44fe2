#pragma once

#include "theme/ui/shell/page_chrome.h"

#include <QList>
#include <QObject>

#include <memory>

// The chromes of the pages alive now, in the order they were published; the top bar of the
// shell shows current(), the chrome of the last entry. Several pages are alive at once under an
// overlay page or during a transition: the last one published is shown, and removing any one
// shows the last one left. Process-wide, UI thread only.
//
// currentChanged() is emitted synchronously inside push, replace and pop, and only when current
// becomes a different chrome object. Pages publish while they are being built, so listeners
// put their own rebuild off to after the current turn of the event loop.
class PageChromeRegistry final : public QObject {
    Q_OBJECT
public:
    // One published chrome; the entry is the handle its publisher keeps.
    struct Entry {
        std::shared_ptr<const PageChrome> chrome;
    };
    using Handle = std::shared_ptr<Entry>;

    // The notifier of current(); lives for the run.
    [[nodiscard]] static PageChromeRegistry& instance();

    // Appends a new entry holding `chrome` and makes it current.
    [[nodiscard]] static Handle push(PageChrome chrome);
    // Stores `chrome` in `entry`; current follows only when the entry is the last one.
    static void replace(const Handle& entry, PageChrome chrome);
    // Removes `entry` wherever it stands; current becomes the last remaining entry's chrome, or
    // the empty chrome. An entry that is not on the stack changes nothing but current's check.
    static void pop(const Handle& entry);

    // Never null; the empty chrome (no title, no actions) before any push.
    [[nodiscard]] static std::shared_ptr<const PageChrome> current();
    // The entries, oldest first (diagnostics and tests).
    [[nodiscard]] static QList<Handle> stack();

    // Tests only: an empty stack and the empty chrome, without notifying.
    static void resetForTesting();

Q_SIGNALS:
    void currentChanged();

private:
    PageChromeRegistry() = default;
    void setCurrent(std::shared_ptr<const PageChrome> chrome);

    QList<Handle> m_stack;
    std::shared_ptr<const PageChrome> m_current;
};
