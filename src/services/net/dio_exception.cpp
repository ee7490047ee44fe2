#include "services/net/dio_exception.h"

QString dioExceptionTypeName(DioExceptionType type)
{
    switch (type) {
    case DioExceptionType::connectionTimeout:
        return QStringLiteral("connectionTimeout");
    case DioExceptionType::sendTimeout:
        return QStringLiteral("sendTimeout");
    case DioExceptionType::receiveTimeout:
        return QStringLiteral("receiveTimeout");
    case DioExceptionType::badCertificate:
        return QStringLiteral("badCertificate");
    case DioExceptionType::badResponse:
        return QStringLiteral("badResponse");
    case DioExceptionType::cancel:
        return QStringLiteral("cancel");
    case DioExceptionType::connectionError:
        return QStringLiteral("connectionError");
    case DioExceptionType::unknown:
        return QStringLiteral("unknown");
    }
    return QStringLiteral("unknown");
}

DioException::DioException(DioExceptionType type, HttpRequest request,
                           std::optional<HttpResponse> response, QString message)
    : m_type(type)
    , m_request(std::move(request))
    , m_response(std::move(response))
    , m_message(std::move(message))
{
    QString text = QStringLiteral("DioException [%1]").arg(dioExceptionTypeName(m_type));
    if (m_response) {
        text += QStringLiteral(" status %1").arg(m_response->statusCode());
    }
    if (!m_message.isEmpty()) {
        text += QStringLiteral(": ") + m_message;
    }
    m_what = text.toUtf8();
}

std::optional<int> DioException::statusCode() const
{
    if (!m_response) {
        return std::nullopt;
    }
    return m_response->statusCode();
}

const char* DioException::what() const noexcept
{
    return m_what.constData();
}
