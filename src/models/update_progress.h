#pragma once

#include <QString>

#include <optional>

// Where the self-updater stands with the available update.
enum class UpdatePhase { idle, downloading, readyToInstall, installing, error };

// The installer download's progress as the update notices show it.
struct UpdateProgress {
    UpdatePhase phase = UpdatePhase::idle;
    // 0 to 1; none before the size is known.
    std::optional<double> fraction;
    std::optional<QString> errorMessage;

    friend bool operator==(const UpdateProgress&, const UpdateProgress&) = default;
};
