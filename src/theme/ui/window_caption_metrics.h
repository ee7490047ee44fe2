#pragma once

// The strip along the top of the window where the shell draws the caption buttons. Controls
// that cover the whole window keep their own controls below it, so the buttons stay usable.
class WindowCaptionMetrics final {
public:
    // The height of the strip (that of a caption button).
    static constexpr int kHeight = 52;
    // The width of the three caption buttons at the top right.
    static constexpr int kButtonsWidth = 138;

    WindowCaptionMetrics() = delete;
};
