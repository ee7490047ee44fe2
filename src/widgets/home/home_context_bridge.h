#pragma once

#include "models/session_context.h"
#include "models/session_team_membership.h"
#include "models/subject.h"
#include "models/team_member_permissions.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

// Sits above a home page's body and hands the session's capacities, the active team membership,
// its permissions and the current subject to every control below it. A control finds the nearest
// bridge among its ancestors with of() / maybeOf() and connects to changed() to rebuild. The
// page that builds the bridge owns it and passes new fields with setFields() when it rebuilds.
// UI thread only.
class HomeContextBridge final : public QWidget {
    Q_OBJECT
public:
    struct Fields {
        bool hasOwnWorkspace = false;
        // True when the session lists at least one membership.
        bool hasTeamMemberships = false;
        // Absent while the user acts for themselves.
        std::optional<SessionTeamMembership> activeMembership = {};
        // The session's memberships as read; null when the session sent no list.
        std::shared_ptr<const SessionContext::Memberships> teamMemberships = {};
        // The permissions of activeMembership; compared by identity, not by value.
        std::shared_ptr<const TeamMemberPermissions> permissions = {};
        // Set by the dashboard; absent on the narrow home page.
        std::optional<Subject> currentSubject = {};

        // Yes with an own workspace; otherwise what the permissions say, and no without any.
        [[nodiscard]] bool hasPermission(const QString& key) const;
        // Whether dependents rebuild when these fields replace `previous`: unless the workspace
        // and membership flags, the active leader id, the permission object (the same pointer)
        // and the subject id are all equal. teamMemberships is not compared.
        [[nodiscard]] bool updateShouldNotify(const Fields& previous) const;
    };

    // Takes `body` (may be null) as its one child, filling the bridge.
    explicit HomeContextBridge(Fields fields, QWidget* body = nullptr, QWidget* parent = nullptr);
    ~HomeContextBridge() override;

    // The nearest bridge among the ancestors of `context` (not `context` itself). of() throws
    // std::logic_error when there is none; maybeOf() answers null.
    [[nodiscard]] static HomeContextBridge& of(const QWidget* context);
    [[nodiscard]] static HomeContextBridge* maybeOf(const QWidget* context);

    [[nodiscard]] const Fields& fields() const { return m_fields; }
    [[nodiscard]] bool hasOwnWorkspace() const { return m_fields.hasOwnWorkspace; }
    [[nodiscard]] bool hasTeamMemberships() const { return m_fields.hasTeamMemberships; }
    [[nodiscard]] const std::optional<SessionTeamMembership>& activeMembership() const
    {
        return m_fields.activeMembership;
    }
    [[nodiscard]] const std::shared_ptr<const SessionContext::Memberships>& teamMemberships() const
    {
        return m_fields.teamMemberships;
    }
    [[nodiscard]] const std::shared_ptr<const TeamMemberPermissions>& permissions() const
    {
        return m_fields.permissions;
    }
    [[nodiscard]] const std::optional<Subject>& currentSubject() const
    {
        return m_fields.currentSubject;
    }
    [[nodiscard]] bool hasPermission(const QString& key) const
    {
        return m_fields.hasPermission(key);
    }
    [[nodiscard]] QWidget* body() const { return m_body; }

    // The page's rebuild: takes the new fields and emits changed() when
    // fields.updateShouldNotify(previous fields) says so.
    void setFields(Fields fields);

Q_SIGNALS:
    // Dependents rebuild. Emitted synchronously inside setFields().
    void changed();

private:
    Fields m_fields;
    QWidget* m_body = nullptr;
};
