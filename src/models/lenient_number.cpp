#include "models/lenient_number.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace LenientNumber {

namespace {

std::optional<double> lenientNumberParsedReal(const nlohmann::ordered_json& value)
{
    bool ok = false;
    const double parsed = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(parsed)) {
        return std::nullopt;
    }
    return parsed;
}

} // namespace

std::optional<qint64> whole(const nlohmann::ordered_json* value)
{
    if (!value) {
        return std::nullopt;
    }
    if (value->is_number_unsigned()) {
        const auto number = value->get<quint64>();
        if (number > quint64(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return qint64(number);
    }
    if (value->is_number_integer()) {
        return value->get<qint64>();
    }
    if (value->is_number_float()) {
        const double number = value->get<double>();
        if (!std::isfinite(number) || std::abs(number) >= 9.2e18) {
            return std::nullopt;
        }
        return static_cast<qint64>(std::trunc(number));
    }
    if (value->is_string()) {
        bool ok = false;
        const qint64 parsed =
            QString::fromStdString(value->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok) {
            return parsed;
        }
    }
    return std::nullopt;
}

std::optional<double> real(const nlohmann::ordered_json* value)
{
    if (!value) {
        return std::nullopt;
    }
    if (value->is_number()) {
        return value->get<double>();
    }
    if (value->is_string()) {
        return lenientNumberParsedReal(*value);
    }
    return std::nullopt;
}

bool isUnreadableNumberText(const nlohmann::ordered_json* value)
{
    return value && value->is_string() && !lenientNumberParsedReal(*value);
}

} // namespace LenientNumber
