#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// What every sign-in form's state shares: the busy flag that disables its action buttons, the
// one inline error message, the test whether the page is still shown (asked after every
// await), and changed() after each change. UI thread only.
class SignInFormState : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_errorMessage; }

Q_SIGNALS:
    void changed();

protected:
    // `isShown` tells whether the page is still shown (empty: while this state exists).
    explicit SignInFormState(std::function<bool()> isShown, QObject* parent = nullptr);

    [[nodiscard]] bool shown() const;
    void setBusy(bool busy);
    void setError(std::optional<QString> message);
    // Puts `text` in `field`, notifying when it differs.
    void setField(QString& field, const QString& text);

private:
    std::function<bool()> m_isShown;
    bool m_busy = false;
    std::optional<QString> m_errorMessage;
};
