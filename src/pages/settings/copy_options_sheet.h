#pragma once

#include "services/rest/diagnostics/diagnostics_actions.h"

class QWidget;
class TeamContextViewModel;

// The id the copy tools offer and whose it is: the active leader workspace's, else the
// signed-in `user`'s; an empty id counts as none.
[[nodiscard]] DiagnosticsActions::CopyTarget copyTargetFor(const TeamContextViewModel* team,
                                                           const std::optional<User>& user);

// The "Copy" sheet of the diagnostics page: the user id in use ("User ID", disabled without
// one) and the app version ("Version Number"); a tap copies the value, closes the sheet and
// shows its toast while `context` is still shown. It offers no credential. `user` is the
// signed-in user. Opens over the window of `context` and returns at once.
void showCopyOptionsSheet(QWidget* context, const TeamContextViewModel* team,
                          const std::optional<User>& user);
