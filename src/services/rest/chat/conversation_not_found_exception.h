#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The service answered 404 for a conversation: it no longer exists (or never did).
class ConversationNotFoundException final : public std::exception {
public:
    explicit ConversationNotFoundException(QString conversationId);

    [[nodiscard]] const QString& conversationId() const { return m_conversationId; }
    // "ConversationNotFoundException(" + id + ")".
    [[nodiscard]] QString text() const;
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_conversationId;
    QByteArray m_what;
};
