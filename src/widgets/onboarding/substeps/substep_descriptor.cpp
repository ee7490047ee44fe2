#include "widgets/onboarding/substeps/substep_descriptor.h"

#include <cmath>

QStringList SubstepConfig::texts(const nlohmann::ordered_json& config, const char* key)
{
    QStringList values;
    if (!config.is_object()) {
        return values;
    }
    const auto found = config.find(key);
    if (found == config.end() || !found->is_array()) {
        return values;
    }
    for (const auto& item : *found) {
        if (item.is_string()) {
            values.append(QString::fromStdString(item.get<std::string>()));
        }
    }
    return values;
}

QString SubstepConfig::text(const nlohmann::ordered_json& config, const char* key,
                            const QString& fallback)
{
    if (!config.is_object()) {
        return fallback;
    }
    const auto found = config.find(key);
    if (found == config.end() || !found->is_string()) {
        return fallback;
    }
    return QString::fromStdString(found->get<std::string>());
}

std::optional<qint64> SubstepConfig::integer(const nlohmann::ordered_json& config, const char* key)
{
    if (!config.is_object()) {
        return std::nullopt;
    }
    const auto found = config.find(key);
    if (found == config.end() || !found->is_number()) {
        return std::nullopt;
    }
    if (found->is_number_integer()) {
        return found->get<qint64>();
    }
    const double value = found->get<double>();
    if (!std::isfinite(value) || std::abs(value) > 1e15) {
        return std::nullopt;
    }
    return static_cast<qint64>(std::trunc(value));
}
