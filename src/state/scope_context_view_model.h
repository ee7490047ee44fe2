#pragma once

#include <QObject>

// The subject scope of the dashboard. Placeholder: no current subject and no subjects until the
// scope work lands.
class ScopeContextViewModel final : public QObject {
    Q_OBJECT
public:
    explicit ScopeContextViewModel(QObject* parent = nullptr);

    // Takes note that the active team workspace changed.
    void onActiveTeamChanged();
    [[nodiscard]] int activeTeamChanges() const { return m_activeTeamChanges; }

Q_SIGNALS:
    void changed();

private:
    int m_activeTeamChanges = 0;
};
