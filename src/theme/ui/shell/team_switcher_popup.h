#pragma once

#include "models/session_team_membership.h"
#include "theme/keld_palette.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class PageSearchField;
class QLabel;
class QVBoxLayout;
class StyledTextLabel;
class TeamContextViewModel;
class TextController;

// The card of the desktop team switcher: "Switch Team" with the number of memberships listed,
// a search over the leaders' names and e-mail addresses (trimmed, any case), one card per
// listed membership (the active one marked and inert) and the personal account card. A chosen
// entry closes the popup first (`onClose`), then starts the switch; the switching page does
// the rest. The list follows the search text and every change of `teamContext`.
class TeamSwitcherPopup final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kWidth = 360;
    static constexpr double kMaxHeight = 400;
    static constexpr double kRadius = 12;
    static constexpr QRgb kActiveGreen = KeldPalette::green700;
    static constexpr QRgb kPersonalBlue = KeldPalette::blue600;

    // `teamContext` is not taken over and may be null (the personal account counts as active).
    TeamSwitcherPopup(QList<SessionTeamMembership> memberships, TeamContextViewModel* teamContext,
                      std::function<void()> onClose, QWidget* parent = nullptr);
    ~TeamSwitcherPopup() override;

    [[nodiscard]] PageSearchField* searchField() const { return m_searchField; }
    // The leader ids of the cards listed now, in order.
    [[nodiscard]] QStringList listedLeaderIds() const;
    [[nodiscard]] QString countText() const;
    [[nodiscard]] bool showsNoMatch() const { return m_noMatch != nullptr; }
    // The card of `leaderId`, or null; the personal account card.
    [[nodiscard]] QWidget* cardFor(const QString& leaderId) const;
    [[nodiscard]] QWidget* personalCard() const { return m_personalCard; }

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    // The listed entries changed, and with them the height.
    void contentChanged();

private:
    void rebuild();
    void rebuildPersonalCard();
    [[nodiscard]] bool personalActive() const;
    [[nodiscard]] QWidget* buildTeamCard(const SessionTeamMembership& membership, bool active);
    [[nodiscard]] QWidget* buildMyAccountCard(bool active);
    void choose(std::function<void()> start);

    QList<SessionTeamMembership> m_memberships;
    QPointer<TeamContextViewModel> m_teamContext;
    std::function<void()> m_onClose;
    TextController* m_search = nullptr;
    PageSearchField* m_searchField = nullptr;
    StyledTextLabel* m_count = nullptr;
    QVBoxLayout* m_cards = nullptr;
    QVBoxLayout* m_personalSlot = nullptr;
    QWidget* m_noMatch = nullptr;
    QWidget* m_personalCard = nullptr;
    QList<QPair<QString, QWidget*>> m_listed;
};

// Opens the team switcher under `anchor` (the workspace pill): 4 below its bottom edge,
// centred on it, in the popup layer of the window's overlay host; a press outside or Escape
// closes it. Nothing opens when the anchor is not laid out (hidden, no size, not in a window
// with an overlay host). Returns the popup, or null.
TeamSwitcherPopup* showTeamSwitcherPopup(QWidget* anchor, QList<SessionTeamMembership> memberships,
                                         TeamContextViewModel* teamContext);
