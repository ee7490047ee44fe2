#pragma once

#include "services/net/http_request.h"

#include <memory>
#include <vector>

// The requests that a task of a request scope makes at once. A cancel token carries one request
// at a time, so each of them runs under a token of its own, and cancelling the scope's token (the
// ambient one when this was made) cancels them all. Made before the task's first suspension.
// Without an ambient token the requests run as they would without it. UI thread only.
class ParallelRequests final {
public:
    ParallelRequests();

    // Calls `call` (which starts one request and answers its task) under a token of its own.
    template <typename Fn> auto start(Fn call)
    {
        const HttpCancelToken::Ambient ambient(add());
        return call();
    }

private:
    using Tokens = std::vector<std::shared_ptr<HttpCancelToken>>;

    // A new token cancelled with the scope's; null without one.
    [[nodiscard]] std::shared_ptr<HttpCancelToken> add();

    std::shared_ptr<HttpCancelToken> m_scope;
    std::shared_ptr<Tokens> m_tokens = std::make_shared<Tokens>();
};
