#include "services/net/dio_transfer_watch.h"

#include "utils/http_access.h"

#include <algorithm>

DioTransferWatch::DioTransferWatch(HttpReply* reply, Limits limits)
    : m_reply(reply)
    , m_limits(limits)
{
    m_timer.setSingleShot(true);
    m_bodyTimer.setSingleShot(true);
    // Every connection uses the timer as its context: destroying the watch disconnects them.
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { onTimeout(); });
    QObject::connect(&m_bodyTimer, &QTimer::timeout, &m_timer, [this] { onBodyTimeout(); });
    QObject::connect(reply, &HttpReply::uploadProgress, &m_timer,
                     [this](qint64 sent, qint64 total) {
                         if (sent <= 0 || m_phase == Phase::receiving) {
                             return;
                         }
                         enter(total > 0 && sent >= total ? Phase::receiving : Phase::sending);
                     });
    QObject::connect(reply, &HttpReply::requestSent, &m_timer, [this] { enter(Phase::receiving); });
    QObject::connect(reply, &HttpReply::metaDataChanged, &m_timer, [this] {
        enter(Phase::receiving);
        startBodyLimit();
    });
    QObject::connect(
        reply, &HttpReply::downloadProgress, &m_timer,
        [this](qint64 received, qint64 total) { onDownloadProgress(received, total); });
    QObject::connect(reply, &HttpReply::finished, &m_timer, [this] {
        // A reply may end before the last progress report was delivered.
        if (m_limits.maxBodyBytes > 0 && m_reply && !m_exceededCap && !m_expired &&
            m_reply->bytesAvailable() > m_limits.maxBodyBytes) {
            m_exceededCap = true;
        }
        enter(Phase::finished);
        m_bodyTimer.stop();
    });
    enter(Phase::connecting);
}

void DioTransferWatch::enter(Phase phase)
{
    if (m_phase == Phase::finished) {
        return;
    }
    m_phase = phase;
    std::chrono::milliseconds limit{0};
    switch (phase) {
    case Phase::connecting:
        limit = connectingLimit();
        break;
    case Phase::sending:
        limit = m_limits.send;
        break;
    case Phase::receiving:
        limit = m_limits.receive;
        break;
    case Phase::finished:
        break;
    }
    if (limit.count() > 0) {
        m_timer.start(limit);
    } else {
        m_timer.stop();
    }
}

std::chrono::milliseconds DioTransferWatch::connectingLimit() const
{
    const auto connect = m_limits.connect;
    const auto receive = m_limits.receive;
    if (connect.count() <= 0) {
        return receive;
    }
    if (receive.count() <= 0) {
        return connect;
    }
    return std::min(connect, receive);
}

void DioTransferWatch::onDownloadProgress(qint64 received, qint64 total)
{
    if (m_phase == Phase::finished || m_exceededCap || m_expired) {
        return;
    }
    const qint64 cap = m_limits.maxBodyBytes;
    if (cap > 0 && (received > cap || total > cap)) {
        m_exceededCap = true;
        m_timer.stop();
        m_bodyTimer.stop();
        abortLater();
        return;
    }
    enter(Phase::receiving);
    startBodyLimit();
}

// Counts once, from the first sign of the reply's head; later calls do nothing.
void DioTransferWatch::startBodyLimit()
{
    if (m_phase == Phase::finished || m_bodyStarted) {
        return;
    }
    m_bodyStarted = true;
    if (m_limits.body.count() > 0) {
        m_bodyTimer.start(m_limits.body);
    }
}

void DioTransferWatch::onBodyTimeout()
{
    if (m_phase == Phase::finished || m_exceededCap || m_expired) {
        return;
    }
    m_expired = DioExceptionType::receiveTimeout;
    m_timer.stop();
    abortLater();
}

void DioTransferWatch::abortLater()
{
    if (m_reply) {
        // abort() emits finished() synchronously, which resumes the waiting request and may
        // destroy this watch; so it runs once the current handler has returned. The call is
        // dropped if the reply is gone by then.
        QMetaObject::invokeMethod(m_reply, &HttpReply::abort, Qt::QueuedConnection);
    }
}

void DioTransferWatch::onTimeout()
{
    if (m_exceededCap || m_expired) {
        return;
    }
    switch (m_phase) {
    case Phase::connecting:
        m_expired = connectingLimit() == m_limits.connect ? DioExceptionType::connectionTimeout
                                                          : DioExceptionType::receiveTimeout;
        break;
    case Phase::sending:
        m_expired = DioExceptionType::sendTimeout;
        break;
    case Phase::receiving:
        m_expired = DioExceptionType::receiveTimeout;
        break;
    case Phase::finished:
        return;
    }
    m_bodyTimer.stop();
    abortLater();
}
