#pragma once

// The width of the centred band that lists and panels stand in on a wide layout. With W the
// width available: when W − 2 × gutter is positive, that value held to 0..maxWidth; otherwise
// maxWidth. The result is then held to W, so a control narrower than its gutters takes its
// full width. All values in the same unit (logical or zoomed pixels alike).
[[nodiscard]] double pageBandWidth(double available, double maxWidth, double gutter);
