#pragma once

// Told of every change of a navigator's page stack, after the change.
class NavigatorObserver {
public:
    virtual ~NavigatorObserver() = default;

    virtual void didPush() = 0;
    virtual void didPop() = 0;
    virtual void didRemove() = 0;
    // `hadOldRoute`: a page was replaced (false when the replacement only added one).
    virtual void didReplace(bool hadOldRoute) = 0;
};
