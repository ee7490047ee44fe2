#pragma once

// The operating system's text scale is honoured only within these bounds.
class TextScale final {
public:
    TextScale() = delete;

    static constexpr double kMin = 0.9;
    static constexpr double kMax = 1.05;

    [[nodiscard]] static double clamp(double systemScale);
    // The factor to apply to a font the platform already scales by `systemScale`, so that the
    // result is scaled by clamp(systemScale) instead.
    [[nodiscard]] static double correction(double systemScale);
};
