#include "models/tolerant_number.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <cmath>
#include <limits>

namespace TolerantNumber {

std::optional<double> real(const nlohmann::ordered_json& object, const char* key)
{
    const auto* value = JsonRead::find(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (value->is_number()) {
        return value->get<double>();
    }
    if (value->is_string()) {
        bool ok = false;
        const double parsed =
            QString::fromStdString(value->get<std::string>()).trimmed().toDouble(&ok);
        if (ok && std::isfinite(parsed)) {
            return parsed;
        }
    }
    return std::nullopt;
}

std::optional<qint64> whole(const nlohmann::ordered_json& object, const char* key)
{
    const auto* value = JsonRead::find(object, key);
    if (value && value->is_number_integer() &&
        !(value->is_number_unsigned() &&
          value->get<quint64>() > quint64(std::numeric_limits<qint64>::max()))) {
        return value->get<qint64>();
    }
    if (value && value->is_string()) {
        bool ok = false;
        const qint64 parsed =
            QString::fromStdString(value->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok) {
            return parsed;
        }
    }
    const std::optional<double> asReal = real(object, key);
    if (!asReal || std::abs(*asReal) >= 9.2e18) {
        return std::nullopt;
    }
    return static_cast<qint64>(std::trunc(*asReal));
}

} // namespace TolerantNumber
