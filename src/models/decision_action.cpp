#include "models/decision_action.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kDefaultRelevance = 5;
constexpr int kMinRelevance = 1;
constexpr int kMaxRelevance = 10;

// Truncated toward zero; clamped first so that no value outside int is ever converted.
int truncatedWithin(double value, int low, int high)
{
    if (std::isnan(value)) {
        return 0;
    }
    return int(std::trunc(std::clamp(value, double(low), double(high))));
}

int readRelevance(const JsonRead::Json& json)
{
    const JsonRead::Json* value = JsonRead::find(json, "relevanceScore");
    int score = kDefaultRelevance;
    if (value && value->is_number()) {
        score = truncatedWithin(value->get<double>(), kMinRelevance, kMaxRelevance);
    } else if (value && value->is_string()) {
        bool ok = false;
        const qint64 whole =
            QString::fromStdString(value->get_ref<const std::string&>()).toLongLong(&ok);
        if (ok) {
            score = int(std::clamp<qint64>(whole, kMinRelevance, kMaxRelevance));
        }
    }
    return std::clamp(score, kMinRelevance, kMaxRelevance);
}

int readSortOrder(const JsonRead::Json& json)
{
    const JsonRead::Json* value = JsonRead::find(json, "sortOrder");
    if (!value || !value->is_number()) {
        return 0;
    }
    return truncatedWithin(value->get<double>(), std::numeric_limits<int>::min(),
                           std::numeric_limits<int>::max());
}

} // namespace

DecisionAction DecisionAction::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return DecisionAction({
        .id = optionalText(json, "id"),
        .prose = optionalText(json, "prose").value_or(QString()).trimmed(),
        .relevanceScore = readRelevance(json),
        .sortOrder = readSortOrder(json),
        .requiresApproval = optionalFlag(json, "requiresApproval"),
    });
}

nlohmann::ordered_json DecisionAction::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    if (m_f.id) {
        json["id"] = JsonWrite::text(*m_f.id);
    }
    json["prose"] = JsonWrite::text(m_f.prose);
    json["relevanceScore"] = m_f.relevanceScore;
    json["sortOrder"] = m_f.sortOrder;
    if (m_f.requiresApproval) {
        json["requiresApproval"] = *m_f.requiresApproval;
    }
    return json;
}
