#pragma once

#include "models/project.h"

#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

// Where the links of a resolved interrupt navigate: go() replaces the router's current location,
// pushStudio() opens the manuscript studio of a project on top of the current page, and project()
// reads a story project for its link. The defaults hand go() and pushStudio() to the router
// through NavigationSink; project() is the app's to install (without it a project reads as
// unavailable); tests install their own. UI thread.
struct ResolvedInterruptNavigation {
    // May throw.
    std::function<void(const QString& location)> go;
    // May throw.
    std::function<void(const QString& location, const QString& projectId)> pushStudio;
    // The project, none when the service has no such project; may throw.
    std::function<QCoro::Task<std::optional<Project>>(QString projectId)> project;

    [[nodiscard]] static ResolvedInterruptNavigation& current();
    [[nodiscard]] static ResolvedInterruptNavigation defaults();
};
