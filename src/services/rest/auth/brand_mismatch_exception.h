#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <exception>

// A request refused because the account is registered on the other brand's app.
class BrandMismatchException final : public std::exception {
public:
    BrandMismatchException(QString message, QString correctBrand);

    // From the refusal's body: "message" and "registrationBrand", with their defaults when absent
    // (or when the body is not an object).
    [[nodiscard]] static BrandMismatchException fromBody(const nlohmann::ordered_json& body);

    [[nodiscard]] const QString& message() const { return m_message; }
    // The brand word the account belongs to, or "unknown".
    [[nodiscard]] const QString& correctBrand() const { return m_correctBrand; }
    // "BrandMismatchException: <message> (correct brand: <brand>)".
    [[nodiscard]] QString text() const;
    [[nodiscard]] const char* what() const noexcept override;

private:
    QString m_message;
    QString m_correctBrand;
    QByteArray m_what;
};
