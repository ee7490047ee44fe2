#pragma once

#include "models/json_object.h"
#include "models/screen_snapshot.h"
#include "services/net/request_scope.h"
#include "state/office/team_permission_catalogue.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

// Who the user is towards the member a page shows: whether they are a member of the active team
// workspace, whether that membership may manage the team ("team_management"), and their own user
// id. Editing and removing need the permission in a team workspace and never apply to one's own
// record.
struct TeamMemberAccess {
    bool teamMember = false;
    bool mayManageTeam = false;
    std::optional<QString> selfUserId;

    [[nodiscard]] bool mayChange(const QString& userId) const;
    // Why the user may not change the member; empty when they may.
    [[nodiscard]] QString refusal(const QString& userId) const;
};

// The member's record for one user id; none when the service gave none. May throw.
using FetchMemberDetails = std::function<QCoro::Task<std::optional<JsonObject>>(QString userId)>;

// The state of the member detail page: the member's record as the service returned it.
// No record is "Member not found"; a failure that reaches it "Failed to load member details".
//
// Lifetime: owned by the page. Destroying the controller cancels its request; nothing of it is
// touched after.
class TeamMemberDetailController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, content };

    struct Inputs {
        QString userId;
        FetchMemberDetails fetchDetails;
        TeamMemberAccess access;
    };

    explicit TeamMemberDetailController(Inputs inputs, QObject* parent = nullptr);
    ~TeamMemberDetailController() override;

    void start();
    // Never throws.
    QCoro::Task<void> load();

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] const QString& errorText() const { return m_errorText; }
    [[nodiscard]] const QString& userId() const { return m_inputs.userId; }
    [[nodiscard]] const std::optional<JsonObject>& details() const { return m_details; }
    // "Edit" is offered: details are held and the user may change this member.
    [[nodiscard]] bool canEdit() const;
    // The screen context's envelope; none while no details are held.
    [[nodiscard]] std::optional<JsonObject> serialize() const;

Q_SIGNALS:
    void changed();

private:
    Inputs m_inputs;
    Phase m_phase = Phase::loading;
    QString m_errorText;
    std::optional<JsonObject> m_details;
    PendingRequest m_load;
};

// The state of the member editor: the role, introduction and the 55 permission flags of one
// member, filled from the member's record, and their save and the member's removal.
//
// The editor refuses (the error phase with the reason, and no request) when the user may not
// change this member. While a save runs every change is refused and a second save or a removal
// sends nothing.
//
// Lifetime: owned by the page. Destroying the controller cancels its requests; nothing of it is
// touched after.
class TeamMemberEditController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, content };

    struct Inputs {
        QString userId;
        FetchMemberDetails fetchDetails;
        // PATCH of every flag; true when the service took it.
        std::function<QCoro::Task<bool>(QString userId, TeamPermissionCatalogue::Flags flags)>
            updatePermissions;
        // PATCH of the role and, when given, the introduction; true when the service took it.
        std::function<QCoro::Task<bool>(QString userId, std::optional<QString> introduction,
                                        std::optional<QString> role)>
            updateProfile;
        // DELETE of the member; true when the service took it.
        std::function<QCoro::Task<bool>(QString userId)> remove;
        TeamMemberAccess access;
    };

    struct SaveOutcome {
        enum class Kind { saved, failed, raised, ignored };
        Kind kind = Kind::ignored;
        // The user wording of a raised failure.
        QString message;
    };

    explicit TeamMemberEditController(Inputs inputs, QObject* parent = nullptr);
    ~TeamMemberEditController() override;

    void start();
    // Never throws.
    QCoro::Task<void> load();

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] const QString& errorText() const { return m_errorText; }
    [[nodiscard]] const QString& userId() const { return m_inputs.userId; }
    [[nodiscard]] const std::optional<JsonObject>& details() const { return m_details; }
    // The record's "name" trimmed; empty when absent.
    [[nodiscard]] QString name() const;
    // The record's "name", or "this member" without one: the name in dialogs and toasts.
    [[nodiscard]] QString nameForTexts() const;
    [[nodiscard]] const QString& role() const { return m_role; }
    [[nodiscard]] const QString& introduction() const { return m_introduction; }
    [[nodiscard]] const TeamPermissionCatalogue::Flags& flags() const { return m_flags; }
    [[nodiscard]] bool isSaving() const { return m_save.isPending(); }
    [[nodiscard]] bool isRemoving() const { return m_remove.isPending(); }

    // Makes `role` the member's role; with `applyDefaults` its preset replaces every flag.
    void chooseRole(const QString& role, bool applyDefaults);
    void setIntroduction(const QString& text);
    void setPermission(const QString& key, bool on);

    // Sends the flags, then (whatever that answered) the role and introduction (none when
    // empty). Ignored while a save runs or outside the content phase.
    QCoro::Task<SaveOutcome> save();
    // Removes the member: true when the service took it, false when not, none when it was not
    // sent or the controller went away.
    QCoro::Task<std::optional<bool>> remove();

Q_SIGNALS:
    void changed();

private:
    Inputs m_inputs;
    Phase m_phase = Phase::loading;
    QString m_errorText;
    std::optional<JsonObject> m_details;
    QString m_role = QStringLiteral("MEMBER");
    QString m_introduction;
    TeamPermissionCatalogue::Flags m_flags;
    PendingRequest m_load;
    PendingRequest m_save;
    PendingRequest m_remove;
};
