#pragma once

#include "state/office/team_member_controllers.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/text_action_button.h"
#include "widgets/office/team_widgets.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>

class ElegantTextField;
class ElegantToneChip;
class PageStates;
class ScreenFrame;
class StyledTextLabel;

// The page at "/team/member/<userId>/edit": the member's role, a short introduction and the 55
// permissions in nine groups, "Save changes", "Cancel" and the removal of the member. A new role
// asks "Apply role defaults?": the role changes whatever the answer, the switches only on
// confirm. Shown only to a user who may change this member; anyone else reads why not.
class TeamMemberEditPage final : public QWidget {
    Q_OBJECT
public:
    struct ConfirmText {
        QString title;
        QString body;
        QString confirm;
        QString cancel;
    };

    struct Environment {
        std::unique_ptr<TeamMemberEditController> controller;
        // Asks a yes-or-no question; true only for the confirming answer. Default: the elegant
        // confirmation dialog.
        std::function<QCoro::Task<bool>(QWidget* context, ConfirmText text)> confirm;
        // Offers the three roles at `anchor` and calls `chosen` with the picked one. Default:
        // the anchored popup menu.
        std::function<void(QWidget* anchor, const QString& current,
                           std::function<void(const QString& role)> chosen)>
            pickRole;
        // Leaves the page for the one below it.
        std::function<void(QWidget* page)> close;
        // Goes to the team list, replacing the team pages.
        std::function<void()> goToTeam;
        // The width that chooses two columns; default: the window's.
        std::function<int(const QWidget* context)> windowWidth;
    };

    explicit TeamMemberEditPage(Environment environment, QWidget* parent = nullptr);
    ~TeamMemberEditPage() override;

    [[nodiscard]] TeamMemberEditController* controller() const { return m_controller.get(); }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] QString grantedText() const;
    [[nodiscard]] QString roleChipText() const;
    [[nodiscard]] TeamPermissionRow* row(const QString& key) const;
    [[nodiscard]] PrimaryButton* saveButton() const { return m_save; }
    [[nodiscard]] TextActionButton* removeButton() const { return m_remove; }

    // The role menu's choice: asks about the defaults when the role is another one.
    QCoro::Task<void> chooseRole(QString role);
    QCoro::Task<void> save();
    QCoro::Task<void> removeMember();

private:
    void sync();
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildIdentityCard();
    [[nodiscard]] QWidget* buildRoleCard();
    [[nodiscard]] QWidget* buildPermissions();
    [[nodiscard]] QWidget* buildRemoveCard();
    [[nodiscard]] QWidget* buildFooter();
    [[nodiscard]] QWidget* buildRefusal(const QString& message);
    void openRolePicker();
    [[nodiscard]] int windowWidth() const;

    std::unique_ptr<TeamMemberEditController> m_controller;
    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    QList<QPointer<TeamPermissionRow>> m_rows;
    QPointer<ElegantToneChip> m_granted;
    QPointer<ElegantToneChip> m_roleChip;
    QPointer<QWidget> m_roleCard;
    QPointer<StyledTextLabel> m_roleLabel;
    QPointer<StyledTextLabel> m_roleDescription;
    QPointer<ElegantTextField> m_introduction;
    QPointer<PrimaryButton> m_save;
    QPointer<TextActionButton> m_cancel;
    QPointer<TextActionButton> m_remove;
};
