#pragma once

#include "theme/control_styles.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class StyledTextLabel;
class TeamContextViewModel;

// "Acting on behalf of <leader>" over the landing pages while the active workspace belongs to
// a leader other than the signed-in user: a box tinted in the brand primary (5 % fill, 15 %
// border, corners 8) with a small icon, and 16 below it. Hidden otherwise. Follows the
// workspace holder as it changes.
class ActingBanner final : public QWidget {
    Q_OBJECT
public:
    static constexpr ColorRole kTint = &KeldTokens::brand;

    ActingBanner(const TeamContextViewModel* team, QString userId, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const;

private:
    void refresh();

    QPointer<const TeamContextViewModel> m_team;
    QString m_userId;
    StyledTextLabel* m_label = nullptr;
};
