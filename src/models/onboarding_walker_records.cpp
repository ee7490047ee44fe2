#include "models/onboarding_walker_records.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Json = nlohmann::ordered_json;

double walkerRecordsConfidence(const Json& json, const char* key)
{
    const Json* value = JsonRead::find(json, key);
    if (!value || !value->is_number()) {
        return 0;
    }
    const double number = value->get<double>();
    return std::isnan(number) ? 0.0 : std::clamp(number, 0.0, 1.0);
}

} // namespace

namespace WalkerJsonLists {

// A strict list: absent or null is none, another type a type error; items that are not objects
// are passed over.
void objects(const Json& json, const char* key, const std::function<void(const Json&)>& read)
{
    const Json* list = JsonRead::find(json, key);
    if (!list) {
        return;
    }
    if (!list->is_array()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString::fromUtf8(key),
                            QStringLiteral("expected a list"));
    }
    JsonRead::forEachObject(json, key, read);
}

// A strict list whose items that are not texts are passed over.
QStringList texts(const Json& json, const char* key)
{
    const Json* list = JsonRead::find(json, key);
    if (list && !list->is_array()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString::fromUtf8(key),
                            QStringLiteral("expected a list"));
    }
    return JsonRead::textElements(json, key);
}

} // namespace WalkerJsonLists

SubstepCandidate SubstepCandidate::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    SubstepCandidate candidate;
    candidate.id = JsonRead::strictText(json, "id");
    candidate.label = JsonRead::strictText(json, "label");
    candidate.confidence = walkerRecordsConfidence(json, "confidence");
    (void)JsonRead::strictText(json, "source");
    return candidate;
}

AchievementProposalEntry AchievementProposalEntry::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    AchievementProposalEntry entry;
    entry.title = JsonRead::strictText(json, "title");
    entry.type = JsonRead::strictText(json, "type");
    entry.confidence = walkerRecordsConfidence(json, "confidence");
    entry.rationale = JsonRead::strictText(json, "rationale");
    return entry;
}

SubstepGenerateResult SubstepGenerateResult::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    SubstepGenerateResult result;
    WalkerJsonLists::objects(json, "candidates", [&](const Json& item) {
        result.candidates.append(SubstepCandidate::fromJson(item));
    });
    result.pamperingHooks = JsonRead::strictListCopy(json, "pamperingHooks");
    result.summary = JsonRead::optionalText(json, "summary");
    if (const Json* operates = JsonRead::lenientObject(json, "operatesCandidates")) {
        result.operatesCandidates = JsonRead::tryFromJson<OperatesCandidates>(*operates);
    }
    result.source = JsonRead::strictText(json, "source", QStringLiteral("catalog-defaults"));
    result.autoSkipped = JsonRead::trueOnlyFlag(json, "autoSkipped");
    return result;
}

const Json& SubstepGenerateResult::pamperingHookList() const
{
    static const Json kEmpty = Json::array();
    return pamperingHooks ? *pamperingHooks : kEmpty;
}

ResearchSubstepEntry ResearchSubstepEntry::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ResearchSubstepEntry entry;
    entry.id = JsonRead::requiredText(json, "id");
    entry.title = JsonRead::strictText(json, "title");
    entry.description = JsonRead::optionalText(json, "description");
    (void)JsonRead::strictFlag(json, "isOptional");
    return entry;
}

OperationalAreaOption OperationalAreaOption::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    OperationalAreaOption area;
    area.key = JsonRead::strictText(json, "key");
    area.title = JsonRead::strictText(json, "title");
    area.question = JsonRead::strictText(json, "question");
    area.defaultChecked = JsonRead::strictFlag(json, "defaultChecked");
    area.available = JsonRead::strictFlag(json, "available");
    (void)WalkerJsonLists::texts(json, "moduleIds");
    (void)WalkerJsonLists::texts(json, "sources");
    return area;
}

ModulePickerCatalog ModulePickerCatalog::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ModulePickerCatalog catalog;
    WalkerJsonLists::objects(json, "areas", [&](const Json& item) {
        catalog.areas.append(OperationalAreaOption::fromJson(item));
    });
    WalkerJsonLists::objects(json, "entries", [](const Json& item) {
        for (const char* key : {"id", "displayName", "userFacingDescription", "status",
                                "outcomeGroup", "assistedCategory"}) {
            (void)JsonRead::strictText(item, key);
        }
        for (const char* key : {"defaultChecked", "isUserPickable", "requiresAssistedSetup"}) {
            (void)JsonRead::strictFlag(item, key);
        }
        for (const char* key : {"professionFit", "requiredConnections", "cadenceOptions"}) {
            (void)WalkerJsonLists::texts(item, key);
        }
    });
    (void)JsonRead::strictText(json, "professionType");
    return catalog;
}

IdentityHintHandle IdentityHintHandle::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    return {JsonRead::strictText(json, "platform"), JsonRead::strictText(json, "handle")};
}

IdentityHint IdentityHint::fromReply(const Json& json)
{
    JsonRead::requireObject(json);
    IdentityHint hint;
    const Json* data = JsonRead::strictObject(json, "data");
    if (!data) {
        return hint;
    }
    JsonRead::readNested("data", [&] {
        hint.name = JsonRead::optionalText(*data, "name");
        WalkerJsonLists::objects(*data, "handles", [&](const Json& item) {
            hint.handles.append(IdentityHintHandle::fromJson(item));
        });
        hint.website = JsonRead::optionalText(*data, "website");
        hint.roleLabel = JsonRead::optionalText(*data, "roleLabel");
    });
    return hint;
}

bool IdentityHint::isEmpty() const
{
    return !name && !website && !roleLabel && handles.isEmpty();
}

LinkedInCompanyOption LinkedInCompanyOption::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    LinkedInCompanyOption option;
    option.slug = JsonRead::strictText(json, "slug");
    option.displayName = JsonRead::strictText(json, "displayName");
    option.isCompany = JsonRead::strictFlag(json, "isCompany");
    option.logoUrl = JsonRead::optionalText(json, "logoUrl");
    return option;
}

LinkedInCompanyAnchor LinkedInCompanyAnchor::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    LinkedInCompanyAnchor anchor;
    WalkerJsonLists::objects(json, "options", [&](const Json& item) {
        anchor.options.append(LinkedInCompanyOption::fromJson(item));
    });
    anchor.needsSelection = JsonRead::strictFlag(json, "needsSelection");
    anchor.target = JsonRead::optionalText(json, "target");
    return anchor;
}

PersonaConnectionEntry PersonaConnectionEntry::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    PersonaConnectionEntry entry;
    entry.provider = JsonRead::strictText(json, "provider");
    entry.recommended = JsonRead::strictFlag(json, "recommended");
    entry.rationale = JsonRead::optionalText(json, "rationale");
    if (const Json* requirement = JsonRead::find(json, "requirement")) {
        if (requirement->is_string()) {
            entry.requirement = std::make_shared<const Json>(*requirement);
        } else if (requirement->is_object()) {
            entry.requirement = JsonRead::lenientObjectCopy(json, "requirement");
        }
    }
    return entry;
}

bool PersonaConnectionEntry::isRequired() const
{
    return requirement && requirement->is_string() && requirement->get<std::string>() == "required";
}

std::optional<QString> PersonaConnectionEntry::atLeastOneOfGroup() const
{
    if (!requirement || !requirement->is_object()) {
        return std::nullopt;
    }
    return JsonRead::lenientText(*requirement, "atLeastOneOf");
}

ConditionalConnectionGap ConditionalConnectionGap::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ConditionalConnectionGap gap;
    gap.provider = JsonRead::strictText(json, "provider");
    gap.achievementTypes = JsonRead::textElements(json, "achievementTypes");
    gap.rationale = JsonRead::strictText(json, "rationale");
    gap.mode = JsonRead::strictText(json, "mode", QStringLiteral("native"));
    gap.category = JsonRead::optionalText(json, "category");
    gap.satisfyGroup = JsonRead::optionalText(json, "satisfyGroup");
    gap.requested = JsonRead::strictFlag(json, "requested");
    gap.displayName = JsonRead::optionalText(json, "displayName");
    return gap;
}

IngestionConnectorStatus IngestionConnectorStatus::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    IngestionConnectorStatus status;
    status.connector = JsonRead::strictText(json, "connector");
    status.state = JsonRead::strictText(json, "state", QStringLiteral("not_started"));
    status.label = JsonRead::strictText(json, "label");
    (void)JsonRead::optionalNumber(json, "count");
    return status;
}

bool IngestionConnectorStatus::isActive() const
{
    return state == u"queued" || state == u"learning";
}

bool IngestionConnectorStatus::isDone() const
{
    return state == u"done";
}
