#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// What one page publishes to the top bar that shows it: title, actions, the back control and
// whether the shell's own toggles stay out. Immutable; the registry tells chromes apart by
// object (a shared pointer), not by value.
struct PageChrome {
    // Builds one action control for the bar that shows the chrome; a widget has one parent, so
    // every bar (and every rebuild of a bar) gets its own. The bar owns what it returns.
    using ActionFactory = std::function<QWidget*(QWidget* parent)>;
    // Compared by identity: a newly made list is a change even when it holds the same actions.
    using Actions = std::shared_ptr<const QList<ActionFactory>>;
    // Compared by identity: the page keeps one and passes the same one again.
    using BackCallback = std::shared_ptr<const std::function<void()>>;

    std::optional<QString> title = {};
    // Never null: the shared empty list when the page has none.
    Actions actions = noActions();
    // true: a back control; false: none; absent: the top bar decides.
    std::optional<bool> showBack = {};
    // Runs instead of the back control's default; null for the default.
    BackCallback onBack = {};
    bool hideShellToggles = false;

    // One list object for "no actions", so pages without actions never republish for them.
    [[nodiscard]] static const Actions& noActions();
    [[nodiscard]] static Actions makeActions(QList<ActionFactory> factories);
    // Null for an empty function.
    [[nodiscard]] static BackCallback makeBack(std::function<void()> callback);

    // The rule of a page rebuild: title and onBack by equality (onBack's object), actions,
    // showBack and hideShellToggles by identity.
    [[nodiscard]] bool publishesSameAs(const PageChrome& other) const;
};
