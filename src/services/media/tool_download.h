#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class HttpCancelToken;
class HttpAccess;

// Plain GET downloads for the encoder tools, on a network access of their own: no bearer token,
// no session or client headers, never the shared client's hooks. Only http and https addresses;
// a redirect may not go from https to http. Every body has a cap and every download a total
// time limit. UI thread only.
namespace ToolDownload {

// Where a tool file or its notice may come from: https, or plain http to this machine's own
// loopback (which no other machine can answer for).
[[nodiscard]] bool isSecureAddress(const QUrl& url);

// Why a download failed. `cancelled` when the cancel token ended it.
class Error final : public std::exception {
public:
    Error(bool cancelled, QString text);

    [[nodiscard]] bool cancelled() const { return m_cancelled; }
    [[nodiscard]] const QString& text() const { return m_text; }
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    bool m_cancelled;
    QString m_text;
    QByteArray m_what;
};

struct Options {
    // Until the reply head, and between two pieces of the body.
    std::chrono::milliseconds connectTimeout{30000};
    std::chrono::milliseconds receiveTimeout{300000};
    // The whole download, from the request to the last byte; zero or less: none.
    std::chrono::milliseconds totalTimeout{0};
    // Set: cancel() ends the download at once with a cancelled Error.
    std::shared_ptr<HttpCancelToken> cancelToken = {};
    // Called with the bytes received so far, never fewer than the call before.
    std::function<void(qint64 received)> onReceived = {};
    // Called with each progress report: the bytes so far and the announced total (0 or less
    // when the reply did not say).
    std::function<void(qint64 received, qint64 total)> onProgress = {};
};

// The whole body of a 2xx reply, at most maxBytes of it (a longer one fails). Throws Error.
[[nodiscard]] QCoro::Task<QByteArray> fetchBytes(HttpAccess& network, QUrl url, Options options,
                                                 qint64 maxBytes);

// What fetchBytesOrFailure() gives: the body, or why there is none.
struct Fetched {
    QByteArray body;
    std::optional<Error> failure;
};

// fetchBytes() that hands its failure back instead of throwing it, for a caller to which a
// failure is an ordinary outcome (a check that runs in the background at every start): a thrown
// error unwinds through every coroutine frame above the download, reading their unwinding
// tables and cold code into the process.
[[nodiscard]] QCoro::Task<Fetched> fetchBytesOrFailure(HttpAccess& network, QUrl url,
                                                       Options options, qint64 maxBytes);

// Writes the body of a 2xx reply to a new file at `path` (never over an existing file) as it
// arrives, at most maxBytes of it (a reply announcing or bringing more fails as soon as it
// shows, with nothing past the cap written), and gives the lower-case hexadecimal SHA-256 of
// the bytes written. The file stays behind on failure; the caller owns its folder. Throws Error.
[[nodiscard]] QCoro::Task<QString> fetchToFile(HttpAccess& network, QUrl url, QString path,
                                               Options options, qint64 maxBytes);

} // namespace ToolDownload
