#pragma once

#include <QWidget>

#include <functional>

class HitlPillButton;
class QLabel;

// The answer buttons of a card that needs a connection first: "Connect now" (primary, loading
// while connecting) and "Save for later" (secondary, loading while busy, approves), with "Skip
// this" (declines) centred under them; all disabled while busy or connecting. Under them an
// italic hint while the browser finishes the connection, or once the user was sent to the
// accounts settings.
class HitlConnectActionRow final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        bool busy = false;
        bool connecting = false;
        bool sentToSettings = false;
        std::function<void()> onConnect;
        std::function<void()> onApprove;
        std::function<void()> onReject;
    };

    explicit HitlConnectActionRow(Inputs inputs, QWidget* parent = nullptr);

    [[nodiscard]] HitlPillButton* connectButton() const { return m_connect; }
    [[nodiscard]] HitlPillButton* saveButton() const { return m_save; }
    [[nodiscard]] QWidget* skipButton() const { return m_skip; }
    // The hint under the buttons; empty when none shows.
    [[nodiscard]] QString hintText() const;

private:
    HitlPillButton* m_connect = nullptr;
    HitlPillButton* m_save = nullptr;
    QWidget* m_skip = nullptr;
    QLabel* m_hint = nullptr;
};
