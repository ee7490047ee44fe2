#pragma once

#include <QStringList>
#include <QtGlobal>

// Every message printed while alive, of any category and level. One capture at a time; the
// handler installed before it is restored when it ends.
class MessageCapture final {
public:
    MessageCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&handle);
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    QStringList lines;

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (s_current) {
            s_current->lines.append(text);
        }
    }
    static inline MessageCapture* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};
