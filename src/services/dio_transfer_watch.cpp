#include "services/dio_transfer_watch.h"

#include <QNetworkReply>

#include <algorithm>

DioTransferWatch::DioTransferWatch(QNetworkReply* reply, Limits limits)
    : m_reply(reply)
    , m_limits(limits)
{
    m_timer.setSingleShot(true);
    // Every connection uses the timer as its context: destroying the watch disconnects them.
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { onTimeout(); });
    QObject::connect(reply, &QNetworkReply::uploadProgress, &m_timer,
                     [this](qint64 sent, qint64 total) {
                         if (sent <= 0 || m_phase == Phase::receiving) {
                             return;
                         }
                         enter(total > 0 && sent >= total ? Phase::receiving : Phase::sending);
                     });
    QObject::connect(reply, &QNetworkReply::requestSent, &m_timer,
                     [this] { enter(Phase::receiving); });
    const auto received = [this] { enter(Phase::receiving); };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_timer, received);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &m_timer, received);
    QObject::connect(reply, &QNetworkReply::finished, &m_timer,
                     [this] { enter(Phase::finished); });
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

void DioTransferWatch::onTimeout()
{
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
    if (m_reply) {
        // abort() emits finished() synchronously, which resumes the waiting request and may
        // destroy this watch; so it runs once this time-out handler has returned. The call
        // is dropped if the reply is gone by then.
        QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }
}
