#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The generic error a repository raises itself (a reply that is not the success an operation
// needs, an id that cannot go into a path). Its text form is "Exception: " + message.
class RepositoryException final : public std::exception {
public:
    explicit RepositoryException(QString message);

    [[nodiscard]] const QString& message() const { return m_message; }
    // "Exception: " + message.
    [[nodiscard]] QString text() const;
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};
