#pragma once

#include <QImage>

class QWidget;

// The blurred picture of what lies behind a sheet: a Gaussian blur approximated by three box
// blurs per direction, worked at half resolution (the result is soft anyway).
class BackdropBlur final {
public:
    BackdropBlur() = delete;

    // `sigma` in logical pixels; the image's device pixel ratio is honoured and kept.
    [[nodiscard]] static QImage blurred(const QImage& source, double sigma);

    // What `host` shows below `above`: its children stacked under `above` (all of them when
    // `above` is null), painted into an image of the host's size.
    [[nodiscard]] static QImage grabBehind(QWidget* host, const QWidget* above);
};
