#pragma once

#include "state/studio/manuscript_open_payload.h"

#include <QString>

#include <functional>

// Where the links of a resolved interrupt navigate: go() replaces the router's current location,
// pushStudio() opens the manuscript studio on top of the current page with its payload. The
// defaults hand both to the router through NavigationSink; tests install their own. UI thread.
struct ResolvedInterruptNavigation {
    // May throw.
    std::function<void(const QString& location)> go;
    // May throw.
    std::function<void(const QString& location, const ManuscriptOpenPayload& payload)> pushStudio;

    [[nodiscard]] static ResolvedInterruptNavigation& current();
    [[nodiscard]] static ResolvedInterruptNavigation defaults();
};
