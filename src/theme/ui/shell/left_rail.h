#pragma once

#include "state/shell_mode.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class EnvBadge;
class LocationRouter;
class RailIcon;
class UpdatePill;
class UserAvatarSlot;

// The shell's left rail, 72 logical pixels wide, in the sidebar colours. Top to bottom: the
// dashboard and conversation icons; free space; the setup, command-center and settings icons;
// the screen-awareness status chip, the update pill, the build badge (outside production only)
// and the account slot, each followed by a 12-pixel gap. The scope area has no icon.
//
// The icon of the current path's mode is active (none for a path of no mode); it follows the
// router's location. A tap replaces the location with the mode's route, also when that icon is
// already active; without a router it goes through NavigationSink.
class LeftRail final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 72;
    static constexpr double kGap = 12;

    explicit LeftRail(QWidget* parent = nullptr);
    // `buildBadge`: the environment name to show in the build badge; none shows no badge.
    explicit LeftRail(std::optional<QString> buildBadge, QWidget* parent = nullptr);

    // Null outside production: the environment's name.
    [[nodiscard]] static std::optional<QString> defaultBuildBadge();

    void setRouter(LocationRouter* router);

    [[nodiscard]] std::optional<ShellMode> activeMode() const { return m_active; }
    // The icon of `mode`, or null (scope has none).
    [[nodiscard]] RailIcon* icon(ShellMode mode) const;
    [[nodiscard]] EnvBadge* buildBadge() const { return m_badge; }
    [[nodiscard]] UpdatePill* updatePill() const { return m_pill; }
    [[nodiscard]] UserAvatarSlot* avatarSlot() const { return m_avatar; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followLocation();
    void go(ShellMode mode);

    QPointer<LocationRouter> m_router;
    QList<RailIcon*> m_icons;
    EnvBadge* m_badge = nullptr;
    UpdatePill* m_pill = nullptr;
    UserAvatarSlot* m_avatar = nullptr;
    std::optional<ShellMode> m_active;
};
