#include "services/net/http_request.h"

#include <nlohmann/json.hpp>

#include <utility>

void HttpCancelToken::cancel()
{
    m_cancelled = true;
    // Copies: an abort may finish its request, which removes its hook.
    const auto requests = m_requestAborts;
    for (const auto& [id, abort] : requests) {
        abort();
    }
    if (const auto abort = m_abort) {
        abort();
    }
}

quint64 HttpCancelToken::addAbort(std::function<void()> abort)
{
    const quint64 id = m_nextAbortId++;
    m_requestAborts.emplace_back(id, std::move(abort));
    return id;
}

void HttpCancelToken::removeAbort(quint64 id)
{
    std::erase_if(m_requestAborts, [id](const auto& entry) { return entry.first == id; });
}

namespace {

thread_local std::shared_ptr<HttpCancelToken> t_ambientCancelToken;

} // namespace

std::shared_ptr<HttpCancelToken> HttpCancelToken::ambient()
{
    return t_ambientCancelToken;
}

HttpCancelToken::Ambient::Ambient(std::shared_ptr<HttpCancelToken> token)
    : m_previous(std::exchange(t_ambientCancelToken, std::move(token)))
{
}

HttpCancelToken::Ambient::~Ambient()
{
    t_ambientCancelToken = std::move(m_previous);
}

namespace {

bool sameName(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

HttpRequest make(QByteArray method, QString path)
{
    HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    return request;
}

} // namespace

HttpRequest HttpRequest::get(QString path)
{
    return make("GET", std::move(path));
}

HttpRequest HttpRequest::post(QString path)
{
    return make("POST", std::move(path));
}

HttpRequest HttpRequest::post(QString path, nlohmann::ordered_json body)
{
    HttpRequest request = make("POST", std::move(path));
    request.setJson(std::move(body));
    return request;
}

HttpRequest HttpRequest::put(QString path, nlohmann::ordered_json body)
{
    HttpRequest request = make("PUT", std::move(path));
    request.setJson(std::move(body));
    return request;
}

HttpRequest HttpRequest::patch(QString path, nlohmann::ordered_json body)
{
    HttpRequest request = make("PATCH", std::move(path));
    request.setJson(std::move(body));
    return request;
}

HttpRequest HttpRequest::del(QString path)
{
    return make("DELETE", std::move(path));
}

void HttpRequest::setJson(nlohmann::ordered_json body)
{
    json = std::make_shared<const nlohmann::ordered_json>(std::move(body));
}

void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& header : headers) {
        if (sameName(header.first, name)) {
            header.second = value;
            return;
        }
    }
    headers.append({name, value});
}

std::optional<QByteArray> HttpRequest::header(const QByteArray& name) const
{
    for (auto it = headers.crbegin(); it != headers.crend(); ++it) {
        if (sameName(it->first, name)) {
            return it->second;
        }
    }
    return std::nullopt;
}

bool HttpRequest::hasBody() const
{
    return json != nullptr || !rawBody.isEmpty() || !multipart.isEmpty();
}
