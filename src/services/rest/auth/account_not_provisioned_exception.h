#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Provider sign-in came back with "account_not_found": the account exists at the provider but
// the service has not provisioned it. The sign-in page shows its account-not-found dialog.
class AccountNotProvisionedException final : public std::exception {
public:
    // Used when the callback carries no "error_description".
    [[nodiscard]] static QString defaultDescription();

    explicit AccountNotProvisionedException(QString errorDescription);

    [[nodiscard]] const QString& errorDescription() const { return m_errorDescription; }
    // "AccountNotProvisionedException: " followed by the description.
    [[nodiscard]] QString toString() const;
    [[nodiscard]] const char* what() const noexcept override;

private:
    QString m_errorDescription;
    QByteArray m_what;
};
