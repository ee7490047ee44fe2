#pragma once

#include <optional>

// The artifact panel's width rules against the window's width (never the zoomed pane's):
// the rail and the seam take 296, the panel is at least 430 and at most three quarters of
// what is left (never below 430), and defaults to 45 per cent of it.
struct ArtifactPanelWidth {
    static constexpr double kMinimum = 430.0;
    static constexpr double kReserved = 296.0;

    double maximum = kMinimum;
    double defaultWidth = kMinimum;
    // The saved width when there is one, else the default; within minimum … maximum.
    double width = kMinimum;

    [[nodiscard]] static ArtifactPanelWidth forWindow(double windowWidth,
                                                      std::optional<double> saved);
    // The width after a drag by `distance` (positive to the right, so leftward widens).
    [[nodiscard]] double dragged(double distance) const;
    [[nodiscard]] double clamped(double value) const;
};
