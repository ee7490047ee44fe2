#pragma once

// How the regular layout of an environment arranges the stage and the inspector.
enum class EnvironmentViewMode {
    // Side by side: the stage (with its footer under it) and the inspector at a fixed width.
    standard,
    // Stacked: the inspector under the stage and its footer.
    wide,
};
