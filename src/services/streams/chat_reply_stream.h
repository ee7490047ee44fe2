#pragma once

#include "services/streams/chat_stream_framer.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringDecoder>

#include <qcorotask.h>

#include <optional>

class HttpAccess;
class HttpReply;
struct HttpOutgoing;

// One streamed POST of a chat turn or answer: the request, its head, then the body cut into its
// events (ChatStreamFramer). Whoever opens it owns it; destroying it aborts the request. After
// cancel() only the wake-up of a waiting open() follows, so release it with deleteLater(), never
// delete it directly.
class ChatReplyStream final : public QObject {
    Q_OBJECT
public:
    // The reply answered with a status other than 200; the body is read whole.
    struct Refused {
        int status = 0;
        QString body;
    };

    ChatReplyStream(HttpAccess& network, const HttpOutgoing& request, QByteArray body,
                    QObject* parent = nullptr);
    ~ChatReplyStream() override;

    // Waits for the head. Answers nothing on 200; a Refused for any other status; throws
    // std::runtime_error with the network's message when no head came (refused connection,
    // cut before the head, cancel()).
    [[nodiscard]] QCoro::Task<std::optional<Refused>> open();
    // Starts delivering the body, from what arrived since open() on: item() for every event the
    // text completes, then finished() or failed(). Bytes that are not UTF-8 fail the stream.
    void start();
    // Frames decoded text of the body as if it had arrived, emitting its items in order; the
    // items after one whose handler cancelled the stream are dropped. An unfinished last line
    // waits for the next text.
    void feed(const QString& text);
    // Aborts the request; no signal follows.
    void cancel();
    [[nodiscard]] bool isCancelled() const { return m_cancelled; }

Q_SIGNALS:
    // One event, malformed line, end marker or overflow of the body (a done or overflow item is
    // the last one the stream gives).
    void item(const ChatStreamFramer::Item& item);
    void finished();
    void failed(const QString& error);
    // Internal: the head or the end arrived.
    void headArrived();

private:
    void deliver();
    void onFinished();

    QPointer<HttpReply> m_reply;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    ChatStreamFramer m_framer;
    bool m_headSeen = false;
    bool m_started = false;
    bool m_cancelled = false;
    bool m_ended = false;
};
