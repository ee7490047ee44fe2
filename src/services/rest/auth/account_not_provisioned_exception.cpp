#include "services/rest/auth/account_not_provisioned_exception.h"

QString AccountNotProvisionedException::defaultDescription()
{
    return QStringLiteral("Your account has not been provisioned yet. Please contact your "
                          "organization administrator to obtain access.");
}

AccountNotProvisionedException::AccountNotProvisionedException(QString errorDescription)
    : m_errorDescription(std::move(errorDescription))
    , m_what(toString().toUtf8())
{
}

QString AccountNotProvisionedException::toString() const
{
    return QStringLiteral("AccountNotProvisionedException: ") + m_errorDescription;
}

const char* AccountNotProvisionedException::what() const noexcept
{
    return m_what.constData();
}
