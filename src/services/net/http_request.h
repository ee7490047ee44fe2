#pragma once

#include "utils/multipart_field.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>
#include <memory>
#include <optional>
#include <utility>

// Lets whoever started a request end it while it runs: cancel() aborts the request in flight at
// once (it fails as cancelled) and every later request that carries the same token.
class HttpCancelToken final {
public:
    void cancel();
    [[nodiscard]] bool isCancelled() const { return m_cancelled; }

    // The owner's side: what cancel() does besides the requests' own hooks (one, replaced).
    void setAbort(std::function<void()> abort) { m_abort = std::move(abort); }
    // The client's side: each request in flight under the token adds what aborts it and removes
    // that when it ends, so that a cancel() aborts every one of them, not only the latest.
    [[nodiscard]] quint64 addAbort(std::function<void()> abort);
    void removeAbort(quint64 id);

    // The token that a request made now without one of its own takes (see Ambient); null when
    // none is set. UI thread only.
    [[nodiscard]] static std::shared_ptr<HttpCancelToken> ambient();

    // Sets the ambient token for the lifetime of the guard. Only the code that runs before the
    // guard ends sees it: a coroutine called under the guard carries the token on the requests it
    // makes before its first suspension, not on those it makes after resuming. Nests.
    class Ambient final {
    public:
        explicit Ambient(std::shared_ptr<HttpCancelToken> token);
        ~Ambient();
        Ambient(const Ambient&) = delete;
        Ambient& operator=(const Ambient&) = delete;

    private:
        std::shared_ptr<HttpCancelToken> m_previous;
    };

private:
    bool m_cancelled = false;
    std::function<void()> m_abort;
    quint64 m_nextAbortId = 1;
    std::vector<std::pair<quint64, std::function<void()>>> m_requestAborts;
};

// A request for the shared HTTP client. `path` is kept exactly as the caller gave it (a path
// on the API host, or a full address from DioClient::url); the client resolves it when sending.
// The body is JSON, raw bytes with their content type, or multipart fields — at most one.
struct HttpRequest {
    QByteArray method = "GET";
    QString path;
    QList<std::pair<QString, QString>> query = {};
    // Later values of one name replace earlier ones (compared without regard to case).
    QList<std::pair<QByteArray, QByteArray>> headers = {};

    std::shared_ptr<const nlohmann::ordered_json> json = {};
    QByteArray rawBody = {};
    QByteArray rawContentType = {};
    QList<MultipartField> multipart = {};

    // Per-request options.
    bool skipAuthInterceptor = false;
    bool suppressErrorToast = false;
    // Set on the one resend the error hook makes after a token refresh.
    bool isRetry = false;
    // Keep the reply as bytes only (files); no text or JSON decoding.
    bool rawResponse = false;
    // The body carries secrets that a refusal may echo (a key set-up, a user connection): a
    // failure is logged with its status and error code only, never its body, and the body's
    // secrets are masked in every later log line (rememberSubmittedSecrets).
    bool logErrorStatusOnly = false;

    // Called with the bytes of the body sent so far and the body's size while it is sent (the
    // size may be -1 while unknown). Also called for the resend after a token refresh.
    std::function<void(qint64 sent, qint64 total)> onSendProgress = {};

    // Set: the body of a reply with a status of 200 to 299 is handed over chunk by chunk as it
    // arrives (chunks split anywhere), instead of being kept; the response then has an empty
    // body. Returning false stops the reading: no later byte is handed over, the connection is
    // closed, and the request completes with the reply's status and headers. The body cap and
    // the time-outs still apply; a body cut short fails the request as usual.
    std::function<bool(QByteArrayView chunk)> onReplyChunk = {};
    // Set: the request can be ended from outside (see HttpCancelToken).
    std::shared_ptr<HttpCancelToken> cancelToken = {};

    // Unset: the client's defaults (120 s each).
    std::optional<std::chrono::milliseconds> connectTimeout = {};
    std::optional<std::chrono::milliseconds> sendTimeout = {};
    std::optional<std::chrono::milliseconds> receiveTimeout = {};
    // The whole body of the reply, from its head to its last byte, however steadily it comes.
    // Unset: kDefaultReceiveTotalTimeout; zero or less: none.
    std::optional<std::chrono::milliseconds> receiveTotalTimeout = {};
    // The most bytes the reply's body may hold; a longer one fails the request (the reply is
    // aborted, never cut short). Unset: kDefaultMaxReplyBytes; zero or less: no cap.
    std::optional<qint64> maxReplyBytes = {};

    static constexpr std::chrono::milliseconds kDefaultReceiveTotalTimeout{10 * 60 * 1000};
    static constexpr qint64 kDefaultMaxReplyBytes = 32 * 1024 * 1024;

    [[nodiscard]] static HttpRequest get(QString path);
    [[nodiscard]] static HttpRequest post(QString path);
    [[nodiscard]] static HttpRequest post(QString path, nlohmann::ordered_json body);
    [[nodiscard]] static HttpRequest put(QString path, nlohmann::ordered_json body);
    [[nodiscard]] static HttpRequest patch(QString path, nlohmann::ordered_json body);
    [[nodiscard]] static HttpRequest del(QString path);

    void setJson(nlohmann::ordered_json body);
    // Sets or replaces a header (names compare without regard to case).
    void setHeader(const QByteArray& name, const QByteArray& value);
    [[nodiscard]] std::optional<QByteArray> header(const QByteArray& name) const;
    [[nodiscard]] bool hasBody() const;
};
