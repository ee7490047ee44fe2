#pragma once

#include "state/home/desktop_home_controller.h"

#include <QList>
#include <QWidget>

#include <memory>

class QAbstractButton;

// The quiet start screen of the desktop layout: the brand monogram and a grid of prompt tiles,
// two to a row. A tile puts its prompt into the floating composer (through the controller); the
// user sends it from there.
class DesktopHomePage final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxWidth = 920;
    static constexpr double kGridMaxWidth = 680;
    static constexpr double kMonogramSize = 96;
    static constexpr double kMonogramGap = 56;
    // Width to height of a tile's card.
    static constexpr double kTileAspect = 3.8;

    struct Environment {
        std::unique_ptr<DesktopHomeController> controller;
    };

    explicit DesktopHomePage(Environment environment, QWidget* parent = nullptr);
    ~DesktopHomePage() override;

    [[nodiscard]] DesktopHomeController* controller() const { return m_controller.get(); }
    // In the presets' order.
    [[nodiscard]] const QList<QAbstractButton*>& tiles() const { return m_tiles; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<DesktopHomeController> m_controller;
    QList<QAbstractButton*> m_tiles;
};
