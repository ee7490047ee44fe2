#pragma once

#include "models/session_team_membership.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class ElegantSheetScrollLink;
class PageSearchField;
class QScrollArea;
class QVBoxLayout;
class TeamContextViewModel;
class TextController;

// The content of the team switcher sheet: a header with a close button, a search over the
// leaders' names and e-mails, one card per matching membership (the active one marked and
// inert) and the card that returns to the personal account. Choosing closes the sheet around
// it first (ElegantRoute::of(this)), then starts the switch; the switching page does the rest.
// The list follows the search text and every change of `teamContext`.
class TeamSwitchModal final : public QWidget {
    Q_OBJECT
public:
    // `teamContext` is not taken over and may be null (nothing marked current). `scroll`, when
    // given, is the hosting draggable sheet's link; the list attaches to it.
    TeamSwitchModal(QList<SessionTeamMembership> teams, TeamContextViewModel* teamContext,
                    ElegantSheetScrollLink* scroll = nullptr, QWidget* parent = nullptr);
    ~TeamSwitchModal() override;

    [[nodiscard]] PageSearchField* searchField() const { return m_searchField; }
    [[nodiscard]] QScrollArea* list() const { return m_scroll; }
    // The leader ids of the cards shown now, in order.
    [[nodiscard]] QStringList shownLeaderIds() const;
    [[nodiscard]] bool showsNoMatch() const;
    // The card of `leaderId` (its tap surface) or null; the personal account card.
    [[nodiscard]] QWidget* cardFor(const QString& leaderId) const;
    [[nodiscard]] QWidget* personalCard() const { return m_personalCard; }
    [[nodiscard]] QWidget* closeButton() const { return m_closeButton; }

    void rebuild();

private:
    void selectTeam(const SessionTeamMembership& team);
    void switchToMyAccount();
    void closeSheet();
    [[nodiscard]] QWidget* buildTeamCard(const SessionTeamMembership& team, bool current);
    [[nodiscard]] QWidget* buildMyAccountCard();

    QList<SessionTeamMembership> m_teams;
    QPointer<TeamContextViewModel> m_teamContext;
    TextController* m_search = nullptr;
    PageSearchField* m_searchField = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_cards = nullptr;
    QWidget* m_noMatch = nullptr;
    QWidget* m_personalCard = nullptr;
    QWidget* m_closeButton = nullptr;
    QList<QPair<QString, QWidget*>> m_shown;
};
