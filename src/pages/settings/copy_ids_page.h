#pragma once

#include "state/settings/copy_ids_controller.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class AppScaffold;
class SettingsActionRow;
class SettingsColumn;
class TeamContextViewModel;

// "Copy IDs": the identifiers a support conversation needs (the user id in use, the access
// token, the app version), each copied with one tap. The token is read from the secure store
// only at the tap, copied marked as secret, and never shown, logged or put into a toast; its row
// shows a fixed mask. Rebuilds its rows when the active workspace changes.
class CopyIdsPage final : public QWidget {
    Q_OBJECT
public:
    // Twelve bullets in place of the token.
    static const QString kTokenMask;

    struct Environment {
        std::unique_ptr<CopyIdsController> controller;
        QPointer<TeamContextViewModel> team = {};
    };

    explicit CopyIdsPage(Environment environment, QWidget* parent = nullptr);

    [[nodiscard]] AppScaffold* scaffold() const { return m_scaffold; }
    [[nodiscard]] SettingsActionRow* userIdRow() const { return m_userId; }
    [[nodiscard]] SettingsActionRow* tokenRow() const { return m_token; }
    [[nodiscard]] SettingsActionRow* versionRow() const { return m_version; }
    [[nodiscard]] bool isFetchingToken() const { return m_controller->isFetchingToken(); }

private:
    void rebuildRows();
    void refreshTokenRow();

    std::unique_ptr<CopyIdsController> m_controller;
    QPointer<TeamContextViewModel> m_team;
    AppScaffold* m_scaffold = nullptr;
    SettingsColumn* m_column = nullptr;
    SettingsActionRow* m_userId = nullptr;
    SettingsActionRow* m_token = nullptr;
    SettingsActionRow* m_version = nullptr;
};
