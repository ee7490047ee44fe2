#pragma once

#include "models/session_team_membership.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class ClampedTextLabel;
class InkTapSurface;
class QLabel;

// One membership of the team selector: a card (padding 20, radius 16) with the leader's
// initial on an indigo square, the name, the e-mail, the role, permission-count and primary
// badges, and a chevron. A click or Enter runs onSelect; the ripple is clipped to the card.
class TeamSelectorCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kPadding = 20;
    static constexpr double kRadius = 16;
    static constexpr double kInitialSize = 56;
    static constexpr double kBadgeRadius = 4;

    TeamSelectorCard(const SessionTeamMembership& membership, std::function<void()> onSelect,
                     QWidget* parent = nullptr);

    // The square's letter: the name's first character in upper case, "T" for an empty name.
    [[nodiscard]] static QString initialOf(const QString& leaderName);
    // A small label on `color` at 10 % with its text in `color`.
    [[nodiscard]] static QLabel* badge(const QString& text, const QColor& color,
                                       QWidget* parent = nullptr);

    [[nodiscard]] QString initial() const;
    // The badge texts from the left.
    [[nodiscard]] QStringList badgeTexts() const;
    [[nodiscard]] InkTapSurface* surface() const { return m_surface; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    InkTapSurface* m_surface = nullptr;
    QLabel* m_initial = nullptr;
    ClampedTextLabel* m_name = nullptr;
    ClampedTextLabel* m_email = nullptr;
    QList<QLabel*> m_badges;
};
