#include "models/proposed_action_manifest.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

std::optional<qint64> relevanceOf(const nlohmann::ordered_json& json)
{
    constexpr auto kMin = ProposedActionManifest::kMinRelevance;
    constexpr auto kMax = ProposedActionManifest::kMaxRelevance;
    const auto* value = JsonRead::find(json, "relevanceScore");
    if (!value) {
        return std::nullopt;
    }
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        return number > std::uint64_t(kMax) ? kMax : std::max(qint64(number), kMin);
    }
    if (value->is_number_integer()) {
        return std::clamp(value->get<qint64>(), kMin, kMax);
    }
    if (value->is_number_float()) {
        // Clamped before the conversion, so that no fraction or magnitude can overflow it.
        const double whole = std::trunc(value->get<double>());
        return qint64(std::clamp(whole, double(kMin), double(kMax)));
    }
    if (value->is_string()) {
        static const QRegularExpression kWholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
        const QString text = QString::fromStdString(value->get_ref<const std::string&>());
        if (!kWholeNumber.match(text).hasMatch()) {
            return std::nullopt;
        }
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        if (!ok) {
            // Digits beyond qint64: far outside the range either way.
            return text.startsWith(u'-') ? kMin : kMax;
        }
        return std::clamp(number, kMin, kMax);
    }
    return std::nullopt;
}

} // namespace

std::optional<ProposedActionManifest>
ProposedActionManifest::fromJson(const nlohmann::ordered_json& json)
{
    const auto prose = JsonRead::optionalText(json, "prose");
    if (!prose) {
        return std::nullopt;
    }
    QString trimmed = prose->trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return ProposedActionManifest(std::move(trimmed), relevanceOf(json));
}
