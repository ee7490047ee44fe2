#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The active leader workspace the user acts for (none while acting for themself). Placeholder:
// memberships, permissions and the stored choice arrive with the workspace work.
class TeamContextViewModel final : public QObject {
    Q_OBJECT
public:
    explicit TeamContextViewModel(QObject* parent = nullptr);

    [[nodiscard]] const std::optional<QString>& leaderId() const { return m_leaderId; }

    // Called after the active team changes; the root links it to the scope holder.
    void setActiveTeamCallback(std::function<void()> callback);

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_leaderId;
    std::function<void()> m_activeTeamCallback;
};
