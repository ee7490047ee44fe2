#pragma once

#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/logged_call.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

class DioClient;

// One way to make a REST call and log its failure. A service method is its request and its
// reader:
//
//     constexpr RestCall::Origin kProjects{lcOffice, "ProjectsService"};
//     return RestCall::json(kProjects.failed("getProject", id),
//                           [id] { return HttpRequest::get(projectPath(id)); }, readProject);
//
// The call sends through the shared client (or the one given), hands the decoded body to the
// reader and answers what the reader answers. Any failure on the way (building the request, when
// it is handed over as a callable; the transport; the reader) is written as one console line,
// the caller's text followed by the error's text, and then reaches the caller unchanged. Nothing
// is logged on success. The envelope and success rules are the reader's: it applies
// RepositoryConventions or DomainReply to the body, and throws for a reply it refuses.
//
// The family: json() and reply() read the reply (the body, or the whole reply), send() reads
// none, guarded() logs a body of several steps or an already started call. What the caller makes
// of a failure after its line: pass it on (the default), orElse() a fallback, succeeded() false,
// orNothing(), recover() a result from the error, rethrownAs() one typed error (these, with
// FailureLine, live in services/net/logged_call.h, for callers below the client). mapped() and
// mappedSend() turn a failed reply's status into a typed error and write no line.
//
// A request made before the call's first suspension takes the ambient cancel token, as any
// request does; a call that makes several requests sets HttpRequest::cancelToken on each.
//
// Every helper is a coroutine that owns copies of its arguments: a reader or body may capture
// by value only what it needs, and never a reference to the caller's locals unless the caller
// awaits the task at once.
//
// A caller that is itself a coroutine names the task before it awaits it
// (`auto call = RestCall::json(...); co_return co_await std::move(call);`): GCC 12 destroys the
// temporaries of a co_await expression twice, or not at all, when the awaited task fails after
// it suspended, and a reader or request callable that holds a copy of a text is such a temporary.

// GCC warns that the frame of a coroutine template instantiated with a lambda "has a field whose
// type has no linkage": true of every such frame, and harmless.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsubobject-linkage"
#endif

namespace RestCall {

using Json = nlohmann::ordered_json;

// An HTTP failure's message (DioException::message()), else as plainText.
[[nodiscard]] QString messageText(const std::exception_ptr& error);
// As plainText, except a JSON reading failure, which reads "JsonReadError: " + its reason
// (RepositoryConventions::errorText).
[[nodiscard]] QString namedText(const std::exception_ptr& error);

// Who writes a failure line: its category and the tag in brackets at its start. One constant per
// service, e.g. `constexpr RestCall::Origin kProjects{lcOffice, "ProjectsService"};`.
struct Origin {
    const QLoggingCategory& (*category)();
    const char* tag;

    // "[tag] " + what + " failed: " + the error's what().
    [[nodiscard]] FailureLine failed(const QString& what) const;
    // "[tag] " + name + "(" + argument + ") failed: " + the error's what().
    [[nodiscard]] FailureLine failed(const char* name, const QString& argument) const;
    // "[tag] " + text + the error's text: text brings its own separator ("Failed to x: ").
    [[nodiscard]] FailureLine line(const QString& text, Describe describe = plainText) const;
    // "[tag] " + text + ": " + the error's named text: the repositories' line.
    [[nodiscard]] FailureLine repository(const QString& text) const;
    // "[tag] ".
    [[nodiscard]] QString prefix() const;
};

// The shared client (DioClient::instance()).
[[nodiscard]] DioClient& sharedClient();

namespace Detail {

[[nodiscard]] QCoro::Task<HttpResponse> request(DioClient& client, HttpRequest request);
[[nodiscard]] QCoro::Task<void> sendIgnoringBody(DioClient& client, HttpRequest request);

// A request, or a callable that builds one inside the call (so that a path segment it refuses
// is logged as the call's failure).
template <typename Source> HttpRequest build(Source& source)
{
    if constexpr (std::is_invocable_v<Source&>) {
        return source();
    } else {
        return std::move(source);
    }
}

template <typename Reader, typename Arg>
using ReadOf = std::decay_t<std::invoke_result_t<Reader&, Arg>>;

template <typename Fn> using ResultOf = std::decay_t<std::invoke_result_t<Fn&>>;

// No answer for a failed reply: every failure reaches the caller.
struct PassOn {
    std::nullopt_t operator()(const DioException&) const { return std::nullopt; }
};

} // namespace Detail

// Sends the request and answers reader(reply). A failed reply (DioException) first goes to
// answer(error), when given: a value it answers is the call's answer, unlogged (a 404 that means
// "none"); it may instead throw the typed error the reply stands for, which is logged and thrown
// in its place; std::nullopt lets the error through.
template <typename Source, typename Reader, typename Answer = Detail::PassOn>
QCoro::Task<Detail::ReadOf<Reader, const HttpResponse&>>
reply(DioClient& client, FailureLine failure, Source request, Reader reader, Answer answer = {})
{
    using Value = Detail::ReadOf<Reader, const HttpResponse&>;
    // Awaited at once: the body reads this frame's arguments.
    auto call = guarded(std::move(failure), [&]() -> QCoro::Task<Value> {
        if constexpr (std::is_same_v<Answer, Detail::PassOn>) {
            QCoro::Task<HttpResponse> sending = Detail::request(client, Detail::build(request));
            const HttpResponse response = co_await std::move(sending);
            co_return reader(response);
        } else {
            std::optional<HttpResponse> response;
            std::optional<Value> answered;
            try {
                QCoro::Task<HttpResponse> sending = Detail::request(client, Detail::build(request));
                response = co_await std::move(sending);
            } catch (const DioException& error) {
                answered = answer(error);
                if (!answered) {
                    throw;
                }
            }
            if (answered) {
                co_return std::move(*answered);
            }
            co_return reader(*response);
        }
    });
    co_return co_await std::move(call);
}

template <typename Source, typename Reader, typename Answer = Detail::PassOn>
QCoro::Task<Detail::ReadOf<Reader, const HttpResponse&>> reply(FailureLine failure, Source request,
                                                               Reader reader, Answer answer = {})
{
    return reply(sharedClient(), std::move(failure), std::move(request), std::move(reader),
                 std::move(answer));
}

// As reply(), with reader(body), body being the decoded JSON of the reply (null for an empty
// body).
template <typename Source, typename Reader, typename Answer = Detail::PassOn>
QCoro::Task<Detail::ReadOf<Reader, const Json&>>
json(DioClient& client, FailureLine failure, Source request, Reader reader, Answer answer = {})
{
    return reply(
        client, std::move(failure), std::move(request),
        [reader = std::move(reader)](const HttpResponse& response) mutable {
            return reader(response.data());
        },
        std::move(answer));
}

template <typename Source, typename Reader, typename Answer = Detail::PassOn>
QCoro::Task<Detail::ReadOf<Reader, const Json&>> json(FailureLine failure, Source request,
                                                      Reader reader, Answer answer = {})
{
    return json(sharedClient(), std::move(failure), std::move(request), std::move(reader),
                std::move(answer));
}

// Sends the request and reads no body: any 2xx reply completes, also one whose body does not
// decode (RepositoryConventions::sendIgnoringBody).
template <typename Source>
QCoro::Task<void> send(DioClient& client, FailureLine failure, Source request)
{
    // Awaited at once: the body reads this frame's arguments.
    auto call = guarded(std::move(failure), [&]() -> QCoro::Task<void> {
        QCoro::Task<void> sending = Detail::sendIgnoringBody(client, Detail::build(request));
        co_await std::move(sending);
    });
    co_await std::move(call);
}

template <typename Source> QCoro::Task<void> send(FailureLine failure, Source request)
{
    return send(sharedClient(), std::move(failure), std::move(request));
}

// As send(), then answers then() (a callable that may also throw, with its failure logged).
template <typename Source, typename Then>
QCoro::Task<Detail::ResultOf<Then>> send(FailureLine failure, Source request, Then then)
{
    // Awaited at once: the body reads this frame's arguments.
    auto call = guarded(std::move(failure), [&]() -> QCoro::Task<Detail::ResultOf<Then>> {
        QCoro::Task<void> sending =
            Detail::sendIgnoringBody(sharedClient(), Detail::build(request));
        co_await std::move(sending);
        co_return then();
    });
    co_return co_await std::move(call);
}

// Sends the request through client and answers its reply, for calls whose failures their callers
// report as typed errors: a failed reply (DioException) first goes to refuse(error), which throws
// the typed error its status stands for, or returns to let the error through. A refuse that
// answers bool may also take the failure as "no reply" (true): the call then answers
// std::nullopt. Nothing is logged.
template <typename Source, typename Refuse>
auto mapped(DioClient& client, Source request, Refuse refuse) -> QCoro::Task<
    std::conditional_t<std::is_same_v<std::invoke_result_t<Refuse&, const DioException&>, bool>,
                       std::optional<HttpResponse>, HttpResponse>>
{
    constexpr bool mayAnswerNone =
        std::is_same_v<std::invoke_result_t<Refuse&, const DioException&>, bool>;
    std::optional<HttpResponse> response;
    try {
        QCoro::Task<HttpResponse> sending = Detail::request(client, Detail::build(request));
        response = co_await std::move(sending);
    } catch (const DioException& error) {
        if constexpr (mayAnswerNone) {
            if (!refuse(error)) {
                throw;
            }
        } else {
            refuse(error);
            throw;
        }
    }
    if constexpr (mayAnswerNone) {
        co_return response;
    } else {
        co_return std::move(*response);
    }
}

// As mapped(), reading no body (RepositoryConventions::sendIgnoringBody).
template <typename Source, typename Refuse>
QCoro::Task<void> mappedSend(DioClient& client, Source request, Refuse refuse)
{
    try {
        QCoro::Task<void> sending = Detail::sendIgnoringBody(client, Detail::build(request));
        co_await std::move(sending);
    } catch (const DioException& error) {
        refuse(error);
        throw;
    }
}

} // namespace RestCall

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
