#pragma once

#include "services/net/http_request.h"

#include <QByteArray>
#include <QList>

#include <qcorotask.h>

#include <utility>

// What a transport answers for one request: the status, the headers and the body as bytes.
struct HttpTransportReply {
    int statusCode = 0;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

// Where a client made on a transport (DioClient::overTransport) sends its requests instead of
// the network. The transport gets the request as the caller built it (path or full address,
// query, body). A failure is thrown: the client reports it to its caller as a failed request
// with the error's text and no reply.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    [[nodiscard]] virtual QCoro::Task<HttpTransportReply> fetch(HttpRequest request) = 0;
};
