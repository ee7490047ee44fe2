#pragma once

#include "services/net/http_request.h"
#include "services/net/http_response.h"

#include <QString>

#include <exception>
#include <optional>

// The kinds of failure of the shared HTTP client.
enum class DioExceptionType {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badCertificate,
    // A reply whose status is outside 200..299.
    badResponse,
    cancel,
    // No connection could be made (refused, unknown host, no network).
    connectionError,
    // Anything else, including a reply that claims JSON but does not parse.
    unknown,
};

// "connectionTimeout", "badResponse", ... (diagnostics and log lines).
[[nodiscard]] QString dioExceptionTypeName(DioExceptionType type);

// A failed request of the shared HTTP client, as callers and the error hook see it.
class DioException final : public std::exception {
public:
    DioException(DioExceptionType type, HttpRequest request, std::optional<HttpResponse> response,
                 QString message);

    [[nodiscard]] DioExceptionType type() const { return m_type; }
    [[nodiscard]] const HttpRequest& request() const { return m_request; }
    [[nodiscard]] const std::optional<HttpResponse>& response() const { return m_response; }
    // The status of the reply, when there was one.
    [[nodiscard]] std::optional<int> statusCode() const;
    // Never holds a header value or a body.
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const char* what() const noexcept override;

private:
    DioExceptionType m_type;
    HttpRequest m_request;
    std::optional<HttpResponse> m_response;
    QString m_message;
    QByteArray m_what;
};
