#pragma once

#include <QByteArray>
#include <QList>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <utility>

// A reply of the shared HTTP client. `data()` is the decoded body: the parsed JSON when the
// reply says it is JSON, the text (a JSON string) for any other non-empty body, null for an
// empty body or a request made with rawResponse. `bytes()` always holds the body as received.
class HttpResponse final {
public:
    HttpResponse();
    HttpResponse(int statusCode, QList<std::pair<QByteArray, QByteArray>> headers, QByteArray bytes,
                 nlohmann::ordered_json data);

    [[nodiscard]] int statusCode() const { return m_statusCode; }
    [[nodiscard]] const QList<std::pair<QByteArray, QByteArray>>& headers() const
    {
        return m_headers;
    }
    // Compared without regard to case; the first value of that name.
    [[nodiscard]] std::optional<QByteArray> header(const QByteArray& name) const;
    [[nodiscard]] const QByteArray& bytes() const { return m_bytes; }
    [[nodiscard]] const nlohmann::ordered_json& data() const { return *m_data; }
    // A body is present when data() is not null.
    [[nodiscard]] bool hasBody() const;
    [[nodiscard]] bool isSuccess() const { return m_statusCode >= 200 && m_statusCode <= 299; }

private:
    int m_statusCode = 0;
    QList<std::pair<QByteArray, QByteArray>> m_headers;
    QByteArray m_bytes;
    std::shared_ptr<const nlohmann::ordered_json> m_data;
};
