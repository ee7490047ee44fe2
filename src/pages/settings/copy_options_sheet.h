#pragma once

class QWidget;
class TeamContextViewModel;

// The "Copy" sheet of the diagnostics page: the user id in use ("User ID", disabled without
// one) and the app version ("Version Number"); a tap copies the value, closes the sheet and
// shows its toast while `context` is still shown. It offers no credential. Opens over the
// window of `context` and returns at once.
void showCopyOptionsSheet(QWidget* context, const TeamContextViewModel* team);
