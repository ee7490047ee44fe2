#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The one error the VoicePreferencesRepository raises. Its message is written for the user, in the
// assistant's own voice, and callers show it unchanged.
class VoicePreferencesException final : public std::exception {
public:
    explicit VoicePreferencesException(QString message);

    [[nodiscard]] const QString& message() const { return m_message; }
    // "VoicePreferencesException: " + message.
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};
