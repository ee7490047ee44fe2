#pragma once

#include <QObject>

#include <qcorotask.h>

// The subject scope of the dashboard. Placeholder: no current subject and no subjects until the
// scope work lands; sign-out already clears the saved scopes.
class ScopeContextViewModel final : public QObject {
    Q_OBJECT
public:
    explicit ScopeContextViewModel(QObject* parent = nullptr);

    // Takes note that the active team workspace changed.
    void onActiveTeamChanged();
    [[nodiscard]] int activeTeamChanges() const { return m_activeTeamChanges; }

    // Removes the saved scope of every workspace (each preference key starting with "scope.").
    // Changes no holder's in-memory state and never fails.
    static QCoro::Task<void> clearForSignOut();

Q_SIGNALS:
    void changed();

private:
    int m_activeTeamChanges = 0;
};
