#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Given to a waiter for the dashboard orchestrator when none was registered in time.
class WidgetOrchestratorUnavailable final : public std::exception {
public:
    explicit WidgetOrchestratorUnavailable(QString message)
        : m_message(std::move(message))
        , m_what(toString().toUtf8())
    {
    }

    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("WidgetOrchestratorUnavailable: ") + m_message;
    }
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};
