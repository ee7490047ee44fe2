#pragma once

#include "models/user.h"
#include "theme/ui/shell/menu_section_model.h"

#include <QList>

#include <optional>

// The command-centre menu: six sections, the same on every call.
[[nodiscard]] QList<MenuSection> commandCenterMenuSections();

// The setup menu's eight sections, `trackedSources` appended, in their order, at the end of
// "WHAT I AM TRACKING".
[[nodiscard]] QList<MenuSection> setupMenuSections(const QList<MenuItem>& trackedSources);

// The settings menu's four sections for the signed-in user of the session service.
[[nodiscard]] QList<MenuSection> settingsMenuSections();
// The same for `user`: "Upload Logs" is listed only for an administrator.
[[nodiscard]] QList<MenuSection> settingsMenuSections(const std::optional<User>& user);

// The user's role, in capitals, is "ADMIN" or "DEBUG"; no user or no role is no administrator.
[[nodiscard]] bool isMenuAdministrator(const std::optional<User>& user);

// "assets/icons/<name>".
[[nodiscard]] QString menuIconAsset(const char* name);
