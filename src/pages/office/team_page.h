#pragma once

#include "state/office/team_list_controller.h"
#include "widgets/office/team_widgets.h"

#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class AppendColumn;
class IndeterminateSpinner;
class PageStates;
class QGridLayout;
class ScreenFrame;
class QVBoxLayout;

// The page at "/team": the members of the workspace as cards under the counts per role, in two
// columns from 840 px of window width and one below; the next page loads when the list is
// scrolled within 200 px of its end. A tap on a card opens the member's detail page.
class TeamPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGridMinWidth = 840;
    static constexpr int kLoadMoreDistance = 200;

    struct Environment {
        // The page's state (the route builder's).
        std::unique_ptr<TeamListController> controller;
        // Opens the detail page of the member of this user id.
        std::function<void(const QString& userId)> openMember;
        // Fetches avatar pictures; none shows the initials only.
        TeamAvatarLoader loadAvatar;
        // The width that chooses grid or column; default: the window's.
        std::function<int(const QWidget* context)> windowWidth;
    };

    explicit TeamPage(Environment environment, QWidget* parent = nullptr);
    ~TeamPage() override;

    [[nodiscard]] TeamListController* controller() const { return m_controller.get(); }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }
    // The cards are in two columns.
    [[nodiscard]] bool isGrid() const { return m_grid; }
    [[nodiscard]] QList<QWidget*> memberCards() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillContent();
    void fillStats();
    void addMemberCard(QGridLayout* grid, int slot, const TeamMember& member);
    void onScrolled();
    [[nodiscard]] int windowWidth() const;
    [[nodiscard]] QWidget* buildContent();

    std::unique_ptr<TeamListController> m_controller;
    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    QPointer<QScrollArea> m_scroll;
    QPointer<QVBoxLayout> m_column;
    // The parts of the content that a further page adds to, and the members whose cards show.
    QPointer<QWidget> m_stats;
    QPointer<AppendColumn> m_cards;
    // The block of cards last added, and how many cards it holds.
    QPointer<QGridLayout> m_lastBlock;
    int m_lastBlockCount = 0;
    QPointer<IndeterminateSpinner> m_spinner;
    QStringList m_shownIds;
    bool m_grid = false;
};
