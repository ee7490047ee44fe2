#include "services/platform/web_authenticator.h"

namespace {

class UnavailableWebAuthenticator final : public WebAuthenticator {
public:
    QCoro::Task<QUrl> authenticate(QUrl, WebAuthOptions) override
    {
        throw WebAuthenticationError(WebAuthenticationError::Reason::unavailable,
                                     QStringLiteral("No web-authentication facility"));
        co_return QUrl();
    }
};

std::unique_ptr<WebAuthenticator>& storage()
{
    static std::unique_ptr<WebAuthenticator> authenticator;
    return authenticator;
}

} // namespace

WebAuthenticationError::WebAuthenticationError(Reason reason, QString message)
    : m_reason(reason)
    , m_message(std::move(message))
    , m_what(m_message.toUtf8())
{
}

const char* WebAuthenticationError::what() const noexcept
{
    return m_what.constData();
}

WebAuthenticator::~WebAuthenticator() = default;

WebAuthenticator& WebAuthenticator::instance()
{
    auto& authenticator = storage();
    if (!authenticator) {
        authenticator = std::make_unique<UnavailableWebAuthenticator>();
    }
    return *authenticator;
}

void WebAuthenticator::setInstance(std::unique_ptr<WebAuthenticator> authenticator)
{
    storage() = std::move(authenticator);
}
