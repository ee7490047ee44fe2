#include "widgets/proposals/source_adapter_prerequisite_card_state.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>

SourceAdapterCandidate SourceAdapterCandidate::fromJson(const nlohmann::ordered_json& json)
{
    SourceAdapterCandidate candidate;
    if (!json.is_object()) {
        return candidate;
    }
    candidate.id = JsonRead::lenientText(json, "id").value_or(QString());
    candidate.label = JsonRead::lenientText(json, "label").value_or(QString());
    const auto confidence = json.find("confidence");
    if (confidence != json.end() && confidence->is_number()) {
        candidate.confidence = confidence->get<double>();
    }
    return candidate;
}

QList<SourceAdapterCandidate> rankedSourceCandidates(const nlohmann::ordered_json& payload)
{
    QList<SourceAdapterCandidate> candidates;
    if (!payload.is_object()) {
        return candidates;
    }
    const auto list = payload.find("candidates");
    if (list == payload.end() || !list->is_array()) {
        return candidates;
    }
    for (const nlohmann::ordered_json& entry : *list) {
        if (!entry.is_object()) {
            continue;
        }
        SourceAdapterCandidate candidate = SourceAdapterCandidate::fromJson(entry);
        if (!candidate.id.isEmpty() && !candidate.label.isEmpty()) {
            candidates.append(std::move(candidate));
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const SourceAdapterCandidate& a, const SourceAdapterCandidate& b) {
                         return a.confidence.value_or(0) > b.confidence.value_or(0);
                     });
    return candidates;
}

SourceAdapterPrerequisiteCardState::SourceAdapterPrerequisiteCardState(
    const nlohmann::ordered_json& payload)
    : PrerequisiteConnectState(payload)
{
    const QList<SourceAdapterCandidate> ranked = candidates();
    if (!ranked.isEmpty()) {
        m_selectedId = ranked.front().id;
    }
}

SourceAdapterPrerequisiteCardState::~SourceAdapterPrerequisiteCardState() = default;

bool SourceAdapterPrerequisiteCardState::isConnection() const
{
    return adapterKind().toLower() == QLatin1String("connection");
}

QList<SourceAdapterCandidate> SourceAdapterPrerequisiteCardState::candidates() const
{
    return rankedSourceCandidates(payload());
}

void SourceAdapterPrerequisiteCardState::select(const QString& id)
{
    m_selectedId = id;
    Q_EMIT changed();
}

nlohmann::ordered_json SourceAdapterPrerequisiteCardState::composeEditedPayload() const
{
    nlohmann::ordered_json edited = nlohmann::ordered_json::object();
    if (const QString kind = adapterKind(); !kind.isEmpty()) {
        edited["adapterKind"] = kind.toStdString();
    }
    if (const QString intent = sourceIntent(); !intent.isEmpty()) {
        edited["sourceIntent"] = intent.toStdString();
    }
    if (m_selectedId && !m_selectedId->isEmpty()) {
        edited["selectedCandidateId"] = m_selectedId->toStdString();
    }
    return edited;
}
