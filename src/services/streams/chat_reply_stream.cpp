#include "services/streams/chat_reply_stream.h"

#include "utils/http_access.h"

#include <qcorosignal.h>

#include <stdexcept>

ChatReplyStream::ChatReplyStream(HttpAccess& network, const HttpOutgoing& request, QByteArray body,
                                 QObject* parent)
    : QObject(parent)
{
    HttpOutgoing wire = request;
    wire.method = QByteArrayLiteral("POST");
    wire.body = std::move(body);
    m_reply = network.send(wire);
    // Parented so that the reply dies with the stream even when the network access outlives it.
    m_reply->setParent(this);
    const auto markHead = [this] {
        if (!m_headSeen) {
            m_headSeen = true;
            Q_EMIT headArrived();
        }
    };
    connect(m_reply, &HttpReply::metaDataChanged, this, markHead);
    connect(m_reply, &HttpReply::readyRead, this, [this, markHead] {
        markHead();
        if (m_started) {
            deliver();
        }
    });
    connect(m_reply, &HttpReply::finished, this, [this, markHead] {
        markHead();
        if (m_started) {
            onFinished();
        }
    });
}

ChatReplyStream::~ChatReplyStream()
{
    cancel();
}

QCoro::Task<std::optional<ChatReplyStream::Refused>> ChatReplyStream::open()
{
    QPointer<ChatReplyStream> self(this);
    if (!m_headSeen) {
        co_await qCoro(this, &ChatReplyStream::headArrived);
    }
    if (!self || m_cancelled || !m_reply) {
        throw std::runtime_error("The request was cancelled");
    }
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        throw std::runtime_error(m_reply->errorString().toStdString());
    }
    if (status.toInt() == 200) {
        co_return std::nullopt;
    }
    Refused refused{status.toInt(), {}};
    if (!m_reply->isFinished()) {
        co_await qCoro(m_reply.data(), &HttpReply::finished);
    }
    if (!self || m_cancelled || !m_reply) {
        throw std::runtime_error("The request was cancelled");
    }
    refused.body = QString::fromUtf8(m_reply->readAll());
    co_return std::optional<Refused>(refused);
}

void ChatReplyStream::start()
{
    if (m_started || m_cancelled || !m_reply) {
        return;
    }
    m_started = true;
    QPointer<ChatReplyStream> self(this);
    deliver();
    if (self && m_reply && m_reply->isFinished()) {
        onFinished();
    }
}

void ChatReplyStream::cancel()
{
    if (m_cancelled) {
        return;
    }
    m_cancelled = true;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    // Wakes an open() still waiting for the head, so that it throws instead of waiting forever.
    if (!m_headSeen) {
        m_headSeen = true;
        Q_EMIT headArrived();
    }
}

void ChatReplyStream::deliver()
{
    if (m_cancelled || m_ended || !m_reply) {
        return;
    }
    const QByteArray bytes = m_reply->readAll();
    if (bytes.isEmpty()) {
        return;
    }
    const QString text = m_decoder.decode(bytes);
    if (m_decoder.hasError()) {
        m_ended = true;
        const QString message = QStringLiteral("The reply is not valid UTF-8");
        cancel();
        Q_EMIT failed(message);
        return;
    }
    if (!text.isEmpty()) {
        feed(text);
    }
}

void ChatReplyStream::feed(const QString& text)
{
    if (m_cancelled) {
        return;
    }
    const QList<ChatStreamFramer::Item> items = m_framer.feed(text);
    QPointer<ChatReplyStream> self(this);
    for (const ChatStreamFramer::Item& each : items) {
        // An item that ended the turn ends the reading of its text too.
        if (!self || m_cancelled) {
            return;
        }
        Q_EMIT item(each);
    }
}

void ChatReplyStream::onFinished()
{
    QPointer<ChatReplyStream> self(this);
    deliver();
    if (!self || m_cancelled || m_ended || !m_reply) {
        return;
    }
    m_ended = true;
    if (m_reply->error() != QNetworkReply::NoError) {
        const QString message = m_reply->errorString();
        Q_EMIT failed(message);
        return;
    }
    Q_EMIT finished();
}
