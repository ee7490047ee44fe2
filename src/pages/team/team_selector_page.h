#pragma once

#include "models/session_context.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

class TeamContextViewModel;
class TeamSelectorCard;

// The choice of workspace for a member of several leaders' workspaces: "Select Team", its
// subtitle and one card per membership of the session in its order (the "No teams yet" empty
// state without any). Choosing a card makes that workspace current (which remembers it as
// "lastLeaderId") and then replaces the location with "/team-member-home". No busy state: a
// second choice while the first is saved runs too, and the last to finish wins.
class TeamSelectorPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kInset = 24;
    static constexpr double kCardGap = 16;

    // `team` is the root's workspace holder; without one a choice does nothing.
    TeamSelectorPage(SessionContext context, QPointer<TeamContextViewModel> team,
                     QWidget* parent = nullptr);

    [[nodiscard]] const QList<TeamSelectorCard*>& cards() const { return m_cards; }
    // The empty state, or null when there are memberships.
    [[nodiscard]] QWidget* emptyState() const { return m_empty; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<void> selectTeam(SessionTeamMembership membership);

    SessionContext m_context;
    QPointer<TeamContextViewModel> m_team;
    QList<TeamSelectorCard*> m_cards;
    QWidget* m_empty = nullptr;
};
