#include "services/net/http_response.h"

#include <nlohmann/json.hpp>

HttpResponse::HttpResponse()
    : m_data(std::make_shared<const nlohmann::ordered_json>())
{
}

HttpResponse::HttpResponse(int statusCode, QList<std::pair<QByteArray, QByteArray>> headers,
                           QByteArray bytes, nlohmann::ordered_json data)
    : m_statusCode(statusCode)
    , m_headers(std::move(headers))
    , m_bytes(std::move(bytes))
    , m_data(std::make_shared<const nlohmann::ordered_json>(std::move(data)))
{
}

std::optional<QByteArray> HttpResponse::header(const QByteArray& name) const
{
    for (const auto& header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            return header.second;
        }
    }
    return std::nullopt;
}

bool HttpResponse::hasBody() const
{
    return !m_data->is_null();
}
