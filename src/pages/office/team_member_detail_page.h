#pragma once

#include "state/office/team_member_controllers.h"
#include "theme/ui/kit/phase_binding.h"
#include "widgets/mixins/screen_context_registrar.h"
#include "widgets/office/team_widgets.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class PageStates;
class ScreenFrame;
class SingleEntityScreenContext;

// The page at "/team/member/<userId>": who the member is, their role and status, the
// permissions granted to them by category and their tasks by status. "Edit" opens the member
// editor, offered only while the member is shown and the user may change them. Publishes
// "team.detail" for the assistant while a member is shown.
class TeamMemberDetailPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<TeamMemberDetailController> controller;
        // Opens the member editor of this user id.
        std::function<void(const QString& userId)> openEditor;
        // Fetches the avatar picture; none shows the initial only.
        TeamAvatarLoader loadAvatar;
        // The width that chooses 3 or 2 columns of permissions; default: the window's.
        std::function<int(const QWidget* context)> windowWidth;
        // Where the page publishes its screen context; none publishes nothing.
        ScreenContextRegistrar::Lookup screenContext;
        QString path;
    };

    explicit TeamMemberDetailPage(Environment environment, QWidget* parent = nullptr);
    ~TeamMemberDetailPage() override;

    [[nodiscard]] TeamMemberDetailController* controller() const { return m_controller.get(); }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] QString title() const;
    // The "Edit" action of the frame, or null while it is not offered.
    [[nodiscard]] QWidget* editAction() const;
    [[nodiscard]] std::optional<ScreenSnapshot> publishedSnapshot() const;

private:
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] int windowWidth() const;

    std::unique_ptr<TeamMemberDetailController> m_controller;
    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    // The "Edit" action the last bar built.
    QPointer<QWidget> m_edit;
    std::unique_ptr<SingleEntityScreenContext> m_screenContext;
};
