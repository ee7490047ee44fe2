#pragma once

#include <qcorotask.h>

class QWidget;

// The one-time explanation shown before screen awareness is first turned on: what it reads,
// what it never looks at and how the user stays in control, on three screens. An acceptance is
// remembered in the preferences ("desktopContextConsentVersion"), for every account on this
// computer.
class DesktopContextConsentDialog final {
public:
    static constexpr double kMaxWidth = 480;
    static constexpr double kPagerHeight = 320;

    DesktopContextConsentDialog() = delete;

    // Shows the dialog over the window of `context`. True when the user turned it on (and the
    // acceptance is stored); false for "Not now", Escape or a tap outside. Fails when the
    // acceptance cannot be stored.
    [[nodiscard]] static QCoro::Task<bool> show(QWidget* context);
    // Whether the user accepted before.
    [[nodiscard]] static QCoro::Task<bool> hasConsented();
};
