#include "state/onboarding/parallel_requests.h"

ParallelRequests::ParallelRequests()
    : m_scope(HttpCancelToken::ambient())
{
    if (m_scope) {
        // No request runs under the scope's token itself, so its cancel is free for this.
        m_scope->setAbort([tokens = m_tokens] {
            for (const std::shared_ptr<HttpCancelToken>& token : *tokens) {
                token->cancel();
            }
        });
    }
}

std::shared_ptr<HttpCancelToken> ParallelRequests::add()
{
    if (!m_scope) {
        return nullptr;
    }
    auto token = std::make_shared<HttpCancelToken>();
    if (m_scope->isCancelled()) {
        token->cancel();
    }
    m_tokens->push_back(token);
    return token;
}
