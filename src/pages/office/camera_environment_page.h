#pragma once

#include "state/office/camera_environment_controller.h"
#include "theme/ui/elegant/live_camera_tile.h"
#include "theme/ui/environment/view_environment_scaffold.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class ScreenFrame;

// The page at "/cameras" and "/cameras/<feed id>": the live picture of the selected feed with a
// caption that says whether its camera is live, the strip of the workspace's cameras, the
// headline figures (live while the camera runs) and what the assistant sees and would do next.
// A workspace without cameras shows "No cameras connected yet".
class CameraEnvironmentPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<CameraEnvironmentController> controller;
        // Makes the stage's web view; empty: the web module's.
        LiveCameraTile::ViewFactory viewFactory;
    };

    explicit CameraEnvironmentPage(Environment environment, QWidget* parent = nullptr);
    ~CameraEnvironmentPage() override;

    [[nodiscard]] CameraEnvironmentController* controller() const { return m_controller.get(); }
    // Null while loading or without cameras.
    [[nodiscard]] ViewEnvironmentScaffold* environment() const { return m_scaffold; }
    // The selected feed's tile, null without one.
    [[nodiscard]] LiveCameraTile* stage() const;
    // The empty card, null unless shown.
    [[nodiscard]] QWidget* noCameras() const { return m_empty; }

private:
    void refresh();
    [[nodiscard]] LiveCameraTile* tileFor(const CameraFeed& feed);
    // The card of a workspace without cameras.
    [[nodiscard]] QWidget* buildNoCameras();
    [[nodiscard]] QWidget* buildFooter(const CameraFeed& feed) const;
    [[nodiscard]] QWidget* buildInspector(const CameraFeed& feed) const;

    std::unique_ptr<CameraEnvironmentController> m_controller;
    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    QPointer<ViewEnvironmentScaffold> m_scaffold;
    QPointer<QWidget> m_empty;
    // One tile per feed id, so that a feed's picture is not reloaded when the page redraws.
    QHash<QString, QPointer<LiveCameraTile>> m_tiles;
};
