#pragma once

#include <QString>

#include <functional>

// A labelled button in a toast and what pressing it runs.
struct ToastAction {
    QString label;
    std::function<void()> onPressed;
};
