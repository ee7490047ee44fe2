#pragma once

#include "services/net/dio_exception.h"

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>

class HttpReply;

// The connect, send and receive time-outs of one reply. Qt reports no "connected" moment for
// HTTP, and Qt 6.4 emits requestSent() only together with the reply head over HTTP/1.1, so the
// phases are told apart by what the reply does emit:
// - connecting (nothing seen yet): the connection, a request without body and the wait for the
//   head all fall here; the shorter of the connect and receive limits applies and the time-out
//   is named after that limit (both are 120 s by default). A request queued behind others to
//   the same host waits here too;
// - sending: while body bytes leave (uploadProgress); the limit counts from the last progress;
// - receiving: from the end of the body or the reply head to the end; the limit counts from the
//   last bytes received, so a slow but steady download does not time out.
// Besides the phases, the whole body (from the reply head to the end) has its own limit, so
// that a body trickled a byte at a time ends too; it expires as a receive time-out. The body's
// size has a cap: a reply announcing or bringing more bytes is aborted once it passes it (what
// arrived is at most the cap and one network read), and exceededCap() tells so.
// When a limit runs out the reply is aborted and expired() names the time-out. Lives no longer
// than the reply's wait; the reply must outlive it or be deleted through QObject.
class DioTransferWatch final {
public:
    struct Limits {
        // Zero or less: no limit for that phase.
        std::chrono::milliseconds connect;
        std::chrono::milliseconds send;
        std::chrono::milliseconds receive;
        // The whole body, from the head to the end.
        std::chrono::milliseconds body{0};
        // Bytes of the body (after decoding); zero or less: no cap.
        qint64 maxBodyBytes = 0;
    };

    DioTransferWatch(HttpReply* reply, Limits limits);

    DioTransferWatch(const DioTransferWatch&) = delete;
    DioTransferWatch& operator=(const DioTransferWatch&) = delete;

    // The time-out that aborted the reply, if one did.
    [[nodiscard]] std::optional<DioExceptionType> expired() const { return m_expired; }
    // True when the reply was aborted, or finished, past the body cap.
    [[nodiscard]] bool exceededCap() const { return m_exceededCap; }

private:
    enum class Phase { connecting, sending, receiving, finished };

    void enter(Phase phase);
    [[nodiscard]] std::chrono::milliseconds connectingLimit() const;
    void onTimeout();
    void onBodyTimeout();
    void onDownloadProgress(qint64 received, qint64 total);
    void startBodyLimit();
    void abortLater();

    QPointer<HttpReply> m_reply;
    Limits m_limits;
    Phase m_phase = Phase::connecting;
    QTimer m_timer;
    QTimer m_bodyTimer;
    std::optional<DioExceptionType> m_expired;
    bool m_exceededCap = false;
    bool m_bodyStarted = false;
};
