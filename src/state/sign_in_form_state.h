#pragma once

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

struct AuthOutcome;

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

    using FailureText = std::function<std::optional<QString>(const AuthOutcome&)>;
    // Awaits one started auth request with the busy flag up and the error cleared. An outcome
    // that arrives while the page is still shown is applied: success raises `done` (a member of
    // this state) and notifies, failure shows `failureText`; a request that throws shows the
    // unexpected-error text. Nothing is touched once the page is gone.
    QCoro::Task<void> awaitAuthRequest(QCoro::Task<AuthOutcome> request, bool& done,
                                       FailureText failureText);

private:
    std::function<bool()> m_isShown;
    bool m_busy = false;
    std::optional<QString> m_errorMessage;
};
