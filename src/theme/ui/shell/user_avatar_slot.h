#pragma once

#include "models/user.h"
#include "theme/keld_palette.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class OverlayHost;
class PaintedPressable;
class RightTooltip;

// The signed-in user's avatar at the foot of the left rail: the initials in a 32-pixel circle
// inside a 6-pixel padding that shows the card colour while hovered; the tooltip is the display
// name. A tap opens the account menu over the window (bottom left, beside the rail): the name,
// the e-mail address and "Sign out". Everything shown is read from the user when it is drawn;
// nothing is kept.
class UserAvatarSlot final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kCircle = 32;
    static constexpr double kPadding = 6;
    static constexpr double kHoverRadius = 6;
    static constexpr QRgb kBarrier = KeldPalette::alpha(KeldPalette::black, 0x0D); // black at 5 %
    static constexpr double kMenuLeft = 80;
    static constexpr double kMenuBottom = 24;

    // What the slot reads and drives; each empty member takes the application's own.
    struct Environment {
        // Default: AuthService's current user through ServiceLocator.
        std::function<std::optional<User>()> user;
        // Default: AuthService::signOut.
        std::function<QCoro::Task<void>(QString reason)> signOut;
        // Replaces the location (default: NavigationSink).
        std::function<void(const QString& location)> go;
    };

    explicit UserAvatarSlot(QWidget* parent = nullptr);
    explicit UserAvatarSlot(Environment environment, QWidget* parent = nullptr);
    ~UserAvatarSlot() override;

    // The trimmed name when not empty; else the e-mail address; else "Account".
    [[nodiscard]] static QString resolveDisplayName(const std::optional<QString>& name,
                                                    const std::optional<QString>& email);
    // First letters of the first and last word of the trimmed name (one for a single word),
    // upper-cased; without a name the first character of the e-mail address; else "?".
    [[nodiscard]] static QString resolveInitials(const std::optional<QString>& name,
                                                 const std::optional<QString>& email);

    [[nodiscard]] QString initials() const;
    [[nodiscard]] QString displayName() const;

    // Opens the account menu (what a tap does).
    void showMenu();
    // The open menu's card, or null.
    [[nodiscard]] QWidget* menu() const;

    [[nodiscard]] PaintedPressable* button() const { return m_button; }
    [[nodiscard]] RightTooltip* tooltip() const { return m_tooltip; }

private:
    [[nodiscard]] std::optional<User> user() const;
    [[nodiscard]] std::optional<QString> email() const;
    void refresh();
    void paintButton(QPainter& painter) const;
    QCoro::Task<void> handleSignOut();

    Environment m_environment;
    PaintedPressable* m_button;
    RightTooltip* m_tooltip;
    QPointer<QWidget> m_menuEntry;
};
