#include "models/walker_state.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

qint64 walkerStateCount(const Json& json, const char* key)
{
    return JsonRead::truncatedNumber(json, key).value_or(0);
}

WalkerSubstepKind walkerStateKind(const QString& text)
{
    if (text == u"module") {
        return WalkerSubstepKind::module;
    }
    if (text == u"research") {
        return WalkerSubstepKind::research;
    }
    return WalkerSubstepKind::meta;
}

} // namespace

WalkerProgress WalkerProgress::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    return {walkerStateCount(json, "completed"), walkerStateCount(json, "total")};
}

ResearchPieceStatus ResearchPieceStatus::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ResearchPieceStatus status;
    status.status = JsonRead::strictText(json, "status");
    status.source = JsonRead::optionalText(json, "source");
    status.content = JsonRead::optionalText(json, "content");
    return status;
}

bool ResearchPieceStatus::isTerminal() const
{
    return status == u"COMPLETED" || status == u"SKIPPED";
}

bool ResearchPieceStatus::isAnsweredViaInterview() const
{
    return source == QStringLiteral("qa_interview");
}

WalkerCurrentSubstep WalkerCurrentSubstep::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    WalkerCurrentSubstep beat;
    beat.moduleId = JsonRead::requiredText(json, "moduleId");
    beat.substepId = JsonRead::requiredText(json, "substepId");
    beat.kind = walkerStateKind(JsonRead::strictText(json, "kind", QStringLiteral("meta")));
    beat.answerType = JsonRead::strictText(json, "answerType", QStringLiteral("text"));
    beat.title = JsonRead::optionalText(json, "title");
    beat.description = JsonRead::optionalText(json, "description");
    beat.config = JsonRead::strictObjectCopy(json, "config");
    if (!beat.config) {
        beat.config = std::make_shared<const Json>(Json::object());
    }
    return beat;
}

const Json& WalkerCurrentSubstep::configObject() const
{
    static const Json kEmpty = Json::object();
    return config ? *config : kEmpty;
}

WalkerState WalkerState::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    WalkerState state;
    state.currentSubstep = JsonRead::object<WalkerCurrentSubstep>(json, "currentSubstep");
    if (const auto progress = JsonRead::object<WalkerProgress>(json, "progress")) {
        state.progress = *progress;
    }
    if (const Json* statuses = JsonRead::strictObject(json, "researchStatuses")) {
        JsonRead::readNested("researchStatuses", [&] {
            for (auto it = statuses->begin(); it != statuses->end(); ++it) {
                if (!it->is_object()) {
                    continue;
                }
                const QString id = QString::fromStdString(it.key());
                JsonRead::readNested(it.key().c_str(), [&] {
                    state.researchStatuses.append({id, ResearchPieceStatus::fromJson(*it)});
                });
            }
        });
    }
    state.personaSet = JsonRead::strictFlag(json, "personaSet", true);
    (void)JsonRead::strictText(json, "researchOutcome");
    return state;
}

WalkerCompletion WalkerCompletion::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    WalkerCompletion completion;
    completion.modulesActivated = JsonRead::textList(json, "modulesActivated");
    const std::optional<qint64> decisions = JsonRead::truncatedNumber(json, "decisionsCount");
    const std::optional<qint64> mandates = JsonRead::truncatedNumber(json, "mandatesCount");
    completion.mandatesCount = decisions ? *decisions : mandates.value_or(0);
    completion.subjectsCount = walkerStateCount(json, "subjectsCount");
    completion.streamsCount = walkerStateCount(json, "streamsCount");
    completion.connectionsCount = walkerStateCount(json, "connectionsCount");
    completion.firstBriefingAt = JsonRead::optionalText(json, "firstBriefingAt");
    return completion;
}
