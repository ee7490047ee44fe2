#pragma once

#include <QString>

// Where the shell's floating composer is shown, decided from the route's path alone.
// inheritFromArea has no area rule behind it and reads as never.
enum class FloatingComposerPolicy { always, never, inheritFromArea };

// "/" and "" give always; otherwise the longest table prefix covering the path (equal, or
// followed by "/") decides, and a path no row covers gives never. Pass the path without query.
[[nodiscard]] FloatingComposerPolicy policyForRoute(const QString& path);
