#pragma once

#include "theme/keld_palette.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"

#include <QString>

#include <functional>

class TextActionButton;

// The account menu's card: the display name, the e-mail address when there is one, a hairline
// and the red "Sign out" entry, which calls `onSignOut`. At most kMaxWidth wide.
class AccountMenuCard final : public ElegantCard {
    Q_OBJECT
public:
    static constexpr double kMaxWidth = 280;
    static constexpr double kRadius = 8;
    static constexpr QRgb kSignOutRed = KeldPalette::red500;

    AccountMenuCard(const QString& displayName, const QString& email,
                    std::function<void()> onSignOut, QWidget* parent = nullptr);

    // Wide enough for the name and address on one line each, at most kMaxWidth.
    [[nodiscard]] int preferredWidth() const;

    [[nodiscard]] TextActionButton* signOutButton() const { return m_signOut; }
    // The e-mail line, or null when the address is empty.
    [[nodiscard]] QWidget* emailLine() const { return m_email; }

private:
    TextActionButton* m_signOut = nullptr;
    QWidget* m_email = nullptr;
    QWidget* m_name = nullptr;
};
