#include "services/rest/auth/brand_mismatch_exception.h"

#include <nlohmann/json.hpp>

namespace {

QString memberText(const nlohmann::ordered_json& body, const char* name, const QString& fallback)
{
    if (!body.is_object()) {
        return fallback;
    }
    const auto it = body.find(name);
    if (it == body.end() || it->is_null()) {
        return fallback;
    }
    return it->is_string() ? QString::fromStdString(it->get<std::string>())
                           : QString::fromStdString(it->dump());
}

} // namespace

BrandMismatchException::BrandMismatchException(QString message, QString correctBrand)
    : m_message(std::move(message))
    , m_correctBrand(std::move(correctBrand))
    , m_what(text().toUtf8())
{
}

BrandMismatchException BrandMismatchException::fromBody(const nlohmann::ordered_json& body)
{
    return BrandMismatchException(
        memberText(body, "message",
                   QStringLiteral("Your account is registered on a different app.")),
        memberText(body, "registrationBrand", QStringLiteral("unknown")));
}

QString BrandMismatchException::text() const
{
    return QStringLiteral("BrandMismatchException: ") + m_message +
           QStringLiteral(" (correct brand: ") + m_correctBrand + QLatin1Char(')');
}

const char* BrandMismatchException::what() const noexcept
{
    return m_what.constData();
}
