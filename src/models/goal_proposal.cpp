#include "models/goal_proposal.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// Calls read for each object element of the list under key, in order, skipping elements of
// other types. A present value that is not a list is a type error; a failure inside an element
// is reported as "key[index]...", the index counting every element.
void forEachListedObject(const Json& json, const char* key,
                         const std::function<void(const Json& element)>& read)
{
    const Json* list = JsonRead::find(json, key);
    if (!list) {
        return;
    }
    if (!list->is_array()) {
        throw JsonReadError(
            JsonReadError::Kind::Type, QString::fromUtf8(key),
            QStringLiteral("expected a list, found %1").arg(JsonRead::typeName(*list)));
    }
    qsizetype index = 0;
    for (const Json& element : *list) {
        if (element.is_object()) {
            try {
                read(element);
            } catch (const JsonReadError& e) {
                throw e.nestedIn(QStringLiteral("%1[%2]").arg(QString::fromUtf8(key)).arg(index));
            }
        }
        ++index;
    }
}

} // namespace

GoalProposal GoalProposal::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    Fields f;
    if (const Json* spec = lenientObject(json, "proposal")) {
        readNested("proposal", [&] { f.proposal = GoalSpec::fromJson(*spec); });
    }
    forEachListedObject(json, "ambiguities", [&](const Json& element) {
        f.ambiguities.append(GoalProposalAmbiguity::fromJson(element));
    });
    if (const Json* prerequisites = strictObject(json, "prerequisites")) {
        readNested("prerequisites", [&] {
            forEachListedObject(*prerequisites, "subjects_to_create", [&](const Json& element) {
                f.subjectsToCreate.append({
                    .kind = anyAsText(element, "kind").value_or(QString()),
                    .name = anyAsText(element, "name").value_or(QString()),
                });
            });
            forEachListedObject(*prerequisites, "source_adapters_to_discover",
                                [&](const Json& element) {
                                    f.sourceAdaptersToDiscover.append({
                                        .intent = anyAsText(element, "intent").value_or(QString()),
                                        .streamId = optionalText(element, "stream_id"),
                                    });
                                });
        });
    }
    f.reasoning = optionalText(json, "reasoning");
    f.treeId = optionalText(json, "tree_id");
    return GoalProposal(std::move(f));
}

bool GoalProposal::hasPrerequisites() const
{
    return !m_f.subjectsToCreate.isEmpty() || !m_f.sourceAdaptersToDiscover.isEmpty();
}
