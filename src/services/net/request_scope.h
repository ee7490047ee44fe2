#pragma once

#include "services/net/http_request.h"
#include "utils/settled.h"

#include <QtGlobal>

#include <qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// How a request that an owner started ended, as the owner sees it: with its value, with its
// failure, or dropped. Dropped means the owner is gone (its scope was destroyed) or no longer
// wants the answer (a newer request replaced it, or the owner cancelled): the caller must then
// touch nothing of the owner's and return.
template <typename T> class RequestOutcome {
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    [[nodiscard]] static RequestOutcome withValue(Value value)
    {
        RequestOutcome outcome;
        outcome.m_value.emplace(std::move(value));
        return outcome;
    }
    [[nodiscard]] static RequestOutcome withFailure(std::exception_ptr error)
    {
        RequestOutcome outcome;
        outcome.m_error = std::move(error);
        return outcome;
    }
    [[nodiscard]] static RequestOutcome droppedOutcome() { return RequestOutcome(); }

    [[nodiscard]] bool dropped() const { return !m_value && !m_error; }
    [[nodiscard]] bool failed() const { return static_cast<bool>(m_error); }
    [[nodiscard]] bool succeeded() const { return m_value.has_value(); }

    // Only when succeeded().
    [[nodiscard]] Value& value() { return *m_value; }
    [[nodiscard]] const Value& value() const { return *m_value; }
    // Null unless failed().
    [[nodiscard]] const std::exception_ptr& error() const { return m_error; }
    // Rethrows the failure; only when failed().
    [[noreturn]] void rethrow() const { std::rethrow_exception(m_error); }

private:
    RequestOutcome() = default;

    std::optional<Value> m_value;
    std::exception_ptr m_error;
};

namespace RequestScopeDetail {

// Shared by a scope and the requests it started, so that a request that ends after its scope
// is gone still finds out that it was dropped.
struct State {
    bool alive = true;
    // Raised by every cancel: a request started under an older generation is dropped.
    quint64 generation = 0;
    // Requests of the current generation still running.
    int running = 0;
    std::vector<std::weak_ptr<HttpCancelToken>> tokens;

    void track(const std::shared_ptr<HttpCancelToken>& token);
    void cancelAll();
};

template <typename Fn> using TaskOf = std::invoke_result_t<Fn&>;
template <typename Fn> using ValueOf = typename TaskOf<Fn>::value_type;

// Runs `call` with the requests it makes before its first suspension carrying `token`, and tells
// whether the answer is still wanted. Uses only `state` after a suspension, never its caller.
template <typename Fn>
QCoro::Task<RequestOutcome<ValueOf<Fn>>> runOwned(std::shared_ptr<State> state, Fn call)
{
    using T = ValueOf<Fn>;
    using Outcome = RequestOutcome<T>;
    const quint64 generation = state->generation;
    auto token = std::make_shared<HttpCancelToken>();
    state->track(token);
    ++state->running;
    auto running = settle([&] {
        const HttpCancelToken::Ambient ambient(token);
        return call();
    });
    auto settled = co_await std::move(running);
    const bool wanted = state->alive && state->generation == generation;
    if (!wanted) {
        co_return Outcome::droppedOutcome();
    }
    --state->running;
    if (settled.failure) {
        co_return Outcome::withFailure(std::move(settled.failure));
    }
    if constexpr (std::is_void_v<T>) {
        co_return Outcome::withValue(std::monostate());
    } else {
        co_return Outcome::withValue(std::move(*settled.value));
    }
}

} // namespace RequestScopeDetail

// The requests of one owner, typically a screen's controller, as a member. Each request runs
// with a cancel token of the scope; destroying the scope (or cancelAll()) aborts every request
// still running, and each of their callers is told it was dropped instead of being handed an
// answer: after `co_await scope.run(...)` the caller checks dropped() and returns, touching
// nothing, in place of checking that its owner is still alive.
//
// Only the requests made through the shared client before the call's first suspension carry the
// token (see HttpCancelToken::Ambient); a call that makes a second request after resuming should
// take the token itself. Awaits other than requests are not cut short, but their callers are still
// told they were dropped. A dropped caller may be resumed from inside the scope's destructor.
// UI thread only.
class RequestScope final {
public:
    RequestScope();
    ~RequestScope();
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;

    // Calls `call` (a callable that answers a QCoro::Task) at once and awaits its task.
    template <typename Fn>
    [[nodiscard]] QCoro::Task<RequestOutcome<RequestScopeDetail::ValueOf<Fn>>> run(Fn call)
    {
        return RequestScopeDetail::runOwned(m_state, std::move(call));
    }

    // Aborts every request still running; their callers are told they were dropped.
    void cancelAll();
    // The requests started since the last cancel that have not ended.
    [[nodiscard]] int runningCount() const { return m_state->running; }
    [[nodiscard]] bool isIdle() const { return m_state->running == 0; }

private:
    std::shared_ptr<RequestScopeDetail::State> m_state;
};

// One request at a time of an owner, as a member: the pending request is the owner's busy flag.
// Starting one while another runs aborts the older one, whose caller is told it was dropped, so
// that of overlapping loads only the newest applies. A submission that must not run twice checks
// isPending() before it starts. Destroying it aborts the request in flight, as RequestScope does.
// UI thread only.
class PendingRequest final {
public:
    PendingRequest() = default;
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;

    template <typename Fn>
    [[nodiscard]] QCoro::Task<RequestOutcome<RequestScopeDetail::ValueOf<Fn>>> run(Fn call)
    {
        m_scope.cancelAll();
        return m_scope.run(std::move(call));
    }

    [[nodiscard]] bool isPending() const { return !m_scope.isIdle(); }
    // Aborts the request in flight; its caller is told it was dropped.
    void cancel() { m_scope.cancelAll(); }

private:
    RequestScope m_scope;
};
