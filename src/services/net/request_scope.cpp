#include "services/net/request_scope.h"

#include <algorithm>

namespace RequestScopeDetail {

void State::track(const std::shared_ptr<HttpCancelToken>& token)
{
    std::erase_if(tokens,
                  [](const std::weak_ptr<HttpCancelToken>& held) { return held.expired(); });
    tokens.push_back(token);
}

void State::cancelAll()
{
    ++generation;
    running = 0;
    // Taken out first: a cancelled request can resume its caller at once, and that caller may
    // start a new request of this scope.
    const auto cancelled = std::exchange(tokens, {});
    for (const auto& held : cancelled) {
        if (const auto token = held.lock()) {
            token->cancel();
        }
    }
}

} // namespace RequestScopeDetail

RequestScope::RequestScope()
    : m_state(std::make_shared<RequestScopeDetail::State>())
{
}

RequestScope::~RequestScope()
{
    m_state->alive = false;
    m_state->cancelAll();
}

void RequestScope::cancelAll()
{
    m_state->cancelAll();
}
