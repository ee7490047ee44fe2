#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// How the web engine's frames reach the window.
//
// Qt Quick composes each web view through OpenGL by default, and a window that holds such a view
// then redraws through OpenGL at every frame. Where OpenGL itself runs on the processor (Mesa's
// llvmpipe on a machine without a graphics processor: virtual machines, remote desktops, the
// test and benchmark displays) that costs more than drawing in software, and every new state of
// a frame has its drawing code compiled first: the first frame with a newly shown view took 20
// to 90 ms of the interface thread compiling, where the software path draws it in a few.
namespace WebGraphics {

// Whether the OpenGL renderer of this name (GL_RENDERER) draws on the processor. An empty name
// (no context could be made) counts as such: the OpenGL path cannot draw at all then.
[[nodiscard]] bool isSoftwareRenderer(QByteArrayView renderer);

// The renderer of the program's shared OpenGL context: an empty name when there is no such
// context (OpenGL is not available), none when its name cannot be read (no surface to make it
// current on, another thread than its own).
[[nodiscard]] std::optional<QByteArray> shareContextRenderer();

// Before the first web view: draws the web views in software where OpenGL is a software
// renderer or missing, and leaves Qt Quick's own choice elsewhere (also where the renderer
// cannot be read). A backend chosen through the environment (QT_QUICK_BACKEND) is kept. Gives
// whether software drawing was chosen.
bool chooseSceneGraph();

} // namespace WebGraphics
