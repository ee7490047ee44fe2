#pragma once

// Fixed icon sizes and spacings, in logical pixels before zoom.
struct AppScale final {
    static constexpr double kIconSm = 20.0;
    static constexpr double kIconMd = 24.0;
    static constexpr double kSpacing4 = 4.0;
    static constexpr double kSpacing8 = 8.0;
    static constexpr double kSpacing12 = 12.0;
    static constexpr double kSpacing16 = 16.0;

    AppScale() = delete;
};
