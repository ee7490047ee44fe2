#pragma once

#include "models/team_member.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>

class ElegantSwitch;
class StyledTextLabel;

// The controls of the team pages, fed plain values.

// Fetches a picture for an avatar; throws when there is none.
using TeamAvatarLoader = std::function<QCoro::Task<QImage>(QString address)>;

// The colour of a role value: "ADMIN" blue, "MEMBER" orange, "VIEWER" green, any other the
// secondary text colour of `context`.
[[nodiscard]] QColor teamRoleColour(const QWidget* context, const QString& role);

// A small tag: 10 px semi-bold text in its colour on a 6 px rounded ground of the same colour at
// 10 %. Takes no input.
class TeamTag final : public QWidget {
    Q_OBJECT
public:
    using ColourSource = std::function<QColor(const QWidget*)>;

    TeamTag(QString text, ColourSource colour, QWidget* parent = nullptr);

    [[nodiscard]] const QString& text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_text;
    ColourSource m_colour;
};

// A round avatar of `diameter` showing `letter`: a ring of the role colour at 40 % and a fill of
// it at 8 %, the letter semi-bold in it at 80 %.
class TeamAvatar final : public QWidget {
    Q_OBJECT
public:
    // `card`: a 2-pixel ring in the role colour at 40 % around an inner circle at 8 % (the team
    // page's cards). `detail`: the ring at 30 % around a fill running diagonally from the role
    // colour at 20 % (top left) to 8 % (bottom right) (the member page's header).
    enum class Look { card, detail };

    TeamAvatar(QString letter, QString role, double diameter, QWidget* parent = nullptr);
    TeamAvatar(QString letter, QString role, double diameter, Look look, QWidget* parent = nullptr);

    [[nodiscard]] const QString& letter() const { return m_letter; }
    [[nodiscard]] bool showsPicture() const { return !m_picture.isNull(); }
    // Shows the picture cut to the inner circle in place of the letter.
    void setPicture(const QImage& picture);
    // Loads `address` with `loader` and shows it; a failure keeps the letter.
    void loadPicture(const QString& address, const TeamAvatarLoader& loader);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_letter;
    QString m_role;
    double m_diameter;
    Look m_look = Look::card;
    QImage m_picture;
};

// One stat of the team page: the number in 26 px bold in its colour over the label.
[[nodiscard]] QWidget* makeTeamStatTile(const QString& label, const QString& value,
                                        const QColor& colour);

// One member of the team page as a tappable card: the avatar, name and e-mail, the role, status
// and "PRIMARY" tags, and a trailing chevron. `onOpen` runs on a tap (or Enter with focus).
// `loader`, when given, fetches the member's avatar picture.
[[nodiscard]] QWidget* makeTeamMemberCard(const TeamMember& member, std::function<void()> onOpen,
                                          const TeamAvatarLoader& loader = {});

// One permission row of the member editor: the label and a switch. An implied row shows its
// stored value greyed and takes no change; a disabled row (a save runs) takes none either.
class TeamPermissionRow final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString key;
        QString label;
        bool value = false;
        bool implied = false;
        bool enabled = true;
        std::function<void(const QString& key, bool on)> onToggle;
    };

    explicit TeamPermissionRow(Params params, QWidget* parent = nullptr);

    [[nodiscard]] const QString& key() const { return m_params.key; }
    [[nodiscard]] bool value() const { return m_params.value; }
    [[nodiscard]] bool isImplied() const { return m_params.implied; }
    [[nodiscard]] bool isOperable() const;
    [[nodiscard]] ElegantSwitch* toggle() const { return m_switch; }
    void setState(bool value, bool implied, bool enabled);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Params m_params;
    StyledTextLabel* m_label = nullptr;
    ElegantSwitch* m_switch = nullptr;
};
