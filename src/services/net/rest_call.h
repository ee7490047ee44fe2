#pragma once

#include "services/http_request.h"
#include "services/http_response.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <exception>
#include <type_traits>
#include <utility>

class DioClient;
class QLoggingCategory;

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
// A request made before the call's first suspension takes the ambient cancel token, as any
// request does; a call that makes several requests sets HttpRequest::cancelToken on each.
//
// Every helper is a coroutine that owns copies of its arguments: a reader or body may capture
// by value only what it needs, and never a reference to the caller's locals unless the caller
// awaits the task at once.
// GCC warns that the frame of a coroutine template instantiated with a lambda "has a field whose
// type has no linkage": true of every such frame, and harmless.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsubobject-linkage"
#endif

namespace RestCall {

using Json = nlohmann::ordered_json;

// How the error is spelt after the caller's text.
enum class ErrorText {
    // The error's what(); "unknown error" for one that is no std::exception.
    plain,
    // As plain, except a JSON reading failure, which reads "JsonReadError: " + its reason.
    named,
};

// The console line of a failed call: text, then the error's text, on category.
struct FailureLine {
    // Null: the main category.
    const QLoggingCategory* category = nullptr;
    QString text;
    ErrorText errorText = ErrorText::plain;

    // Writes the line for error; never throws.
    void write(const std::exception_ptr& error) const;
};

// Who writes a failure line: its category and the tag in brackets at its start. One constant per
// service, e.g. `constexpr RestCall::Origin kProjects{lcOffice, "ProjectsService"};`.
struct Origin {
    const QLoggingCategory& (*category)();
    const char* tag;

    // "[tag] " + what + " failed: " + the error's what().
    [[nodiscard]] FailureLine failed(const QString& what) const;
    // "[tag] " + name + "(" + argument + ") failed: " + the error's what().
    [[nodiscard]] FailureLine failed(const char* name, const QString& argument) const;
    // "[tag] " + text + the error's what(): text brings its own separator ("Failed to x: ").
    [[nodiscard]] FailureLine line(const QString& text) const;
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

template <typename Body> using BodyValueOf = typename ResultOf<Body>::value_type;

} // namespace Detail

// Sends the request and answers reader(body), body being the decoded JSON of the reply (null
// for an empty body).
template <typename Source, typename Reader>
QCoro::Task<Detail::ReadOf<Reader, const Json&>> json(DioClient& client, FailureLine failure,
                                                      Source request, Reader reader)
{
    try {
        const HttpResponse response = co_await Detail::request(client, Detail::build(request));
        co_return reader(response.data());
    } catch (...) {
        failure.write(std::current_exception());
        throw;
    }
}

template <typename Source, typename Reader>
QCoro::Task<Detail::ReadOf<Reader, const Json&>> json(FailureLine failure, Source request,
                                                      Reader reader)
{
    return json(sharedClient(), std::move(failure), std::move(request), std::move(reader));
}

// As json(), with the whole reply for readers that need its status, headers or bytes.
template <typename Source, typename Reader>
QCoro::Task<Detail::ReadOf<Reader, const HttpResponse&>>
reply(DioClient& client, FailureLine failure, Source request, Reader reader)
{
    try {
        const HttpResponse response = co_await Detail::request(client, Detail::build(request));
        co_return reader(response);
    } catch (...) {
        failure.write(std::current_exception());
        throw;
    }
}

template <typename Source, typename Reader>
QCoro::Task<Detail::ReadOf<Reader, const HttpResponse&>> reply(FailureLine failure, Source request,
                                                               Reader reader)
{
    return reply(sharedClient(), std::move(failure), std::move(request), std::move(reader));
}

// Sends the request and reads no body: any 2xx reply completes, also one whose body does not
// decode (RepositoryConventions::sendIgnoringBody).
template <typename Source>
QCoro::Task<void> send(DioClient& client, FailureLine failure, Source request)
{
    try {
        co_await Detail::sendIgnoringBody(client, Detail::build(request));
    } catch (...) {
        failure.write(std::current_exception());
        throw;
    }
}

template <typename Source> QCoro::Task<void> send(FailureLine failure, Source request)
{
    return send(sharedClient(), std::move(failure), std::move(request));
}

// As send(), then answers then() (a callable that may also throw, with its failure logged).
template <typename Source, typename Then>
QCoro::Task<Detail::ResultOf<Then>> send(FailureLine failure, Source request, Then then)
{
    try {
        co_await Detail::sendIgnoringBody(sharedClient(), Detail::build(request));
        co_return then();
    } catch (...) {
        failure.write(std::current_exception());
        throw;
    }
}

// Runs body (a callable answering a QCoro::Task) with its failure logged: for a method that
// makes several requests, or checks its input before it calls a repository.
template <typename Body>
QCoro::Task<Detail::BodyValueOf<Body>> guarded(FailureLine failure, Body body)
{
    try {
        if constexpr (std::is_void_v<Detail::BodyValueOf<Body>>) {
            co_await body();
        } else {
            co_return co_await body();
        }
    } catch (...) {
        failure.write(std::current_exception());
        throw;
    }
}

// Answers fallback instead of the call's failure, which the call has logged.
template <typename T, typename Fallback>
QCoro::Task<T> orElse(QCoro::Task<T> call, Fallback fallback)
{
    try {
        co_return co_await std::move(call);
    } catch (...) {
    }
    co_return T(std::move(fallback));
}

} // namespace RestCall

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
