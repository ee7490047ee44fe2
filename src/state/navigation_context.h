#pragma once

#include <QObject>
#include <QPointer>

class TeamContextViewModel;

// What the home-route and permission checks read of the screen that asks: the workspace holder
// provided at the root (read without listening), the logical width of the asking window, and
// the object whose life counts as "still mounted" for work done after a frame or an await.
struct NavigationContext {
    // Null: no workspace holder is provided (the user counts as no team member).
    const TeamContextViewModel* teamContext = nullptr;
    // Logical pixels; 0 when the window is unknown.
    double windowWidth = 0.0;
    // Null owner: the context never counts as mounted after a frame or an await.
    QPointer<const QObject> owner;

    [[nodiscard]] bool isMounted() const { return !owner.isNull(); }
};
