#include "models/mandate_spec.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<std::pair<MandateActionType, const char*>, 6> kActionTypes{{
    {MandateActionType::EMPTY_ACTION, "EMPTY_ACTION"},
    {MandateActionType::NOTIFY, "NOTIFY"},
    {MandateActionType::ALERT, "ALERT"},
    {MandateActionType::DRAFT, "DRAFT"},
    {MandateActionType::EXECUTE, "EXECUTE"},
    {MandateActionType::ESCALATE, "ESCALATE"},
}};

constexpr std::array<std::pair<MandateSpecPriority, const char*>, 4> kPriorities{{
    {MandateSpecPriority::LOW, "LOW"},
    {MandateSpecPriority::MEDIUM, "MEDIUM"},
    {MandateSpecPriority::HIGH, "HIGH"},
    {MandateSpecPriority::URGENT, "URGENT"},
}};

template <class E, std::size_t N>
E fromName(const std::array<std::pair<E, const char*>, N>& names,
           const std::optional<QString>& text, E fallback)
{
    if (!text) {
        return fallback;
    }
    const QString name = text->toUpper();
    for (const auto& [value, wire] : names) {
        if (name == QLatin1String(wire)) {
            return value;
        }
    }
    return fallback;
}

template <class E, std::size_t N>
QString nameOf(const std::array<std::pair<E, const char*>, N>& names, E value)
{
    for (const auto& [candidate, wire] : names) {
        if (candidate == value) {
            return QString::fromLatin1(wire);
        }
    }
    return {};
}

} // namespace

MandateActionType mandateActionTypeFromString(const std::optional<QString>& text)
{
    return fromName(kActionTypes, text, MandateActionType::NOTIFY);
}

MandateSpecPriority mandateSpecPriorityFromString(const std::optional<QString>& text)
{
    return fromName(kPriorities, text, MandateSpecPriority::MEDIUM);
}

MandateProposalDisposition mandateProposalDispositionFromWire(const std::optional<QString>& text)
{
    const QString wire = text.value_or(QString()).toLower();
    if (wire == u"update") {
        return MandateProposalDisposition::update;
    }
    if (wire == u"extend") {
        return MandateProposalDisposition::extend;
    }
    return MandateProposalDisposition::create;
}

QString mandateActionTypeWire(MandateActionType value)
{
    return nameOf(kActionTypes, value);
}

QString mandateSpecPriorityWire(MandateSpecPriority value)
{
    return nameOf(kPriorities, value);
}

QString enumText(MandateActionType value)
{
    return QStringLiteral("MandateActionType.") + mandateActionTypeWire(value);
}

QString enumText(MandateSpecPriority value)
{
    return QStringLiteral("MandateSpecPriority.") + mandateSpecPriorityWire(value);
}

QString enumText(MandateProposalDisposition value)
{
    switch (value) {
    case MandateProposalDisposition::create:
        return QStringLiteral("MandateProposalDisposition.create");
    case MandateProposalDisposition::update:
        return QStringLiteral("MandateProposalDisposition.update");
    case MandateProposalDisposition::extend:
        return QStringLiteral("MandateProposalDisposition.extend");
    }
    return QStringLiteral("MandateProposalDisposition.create");
}

MandateSpec MandateSpec::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return MandateSpec({
        .name = anyAsText(json, "name").value_or(QString()),
        .condition = anyAsText(json, "condition").value_or(QString()),
        .action = anyAsText(json, "action").value_or(QString()),
        .description = optionalText(json, "description"),
        .boundTo = textFormList(json, "boundTo"),
        .actionType = mandateActionTypeFromString(optionalText(json, "actionType")),
        .priority = mandateSpecPriorityFromString(optionalText(json, "priority")),
        .requiresApproval = strictFlag(json, "requiresApproval", false),
        .anchorSubjectIds = textFormList(json, "anchorSubjectIds"),
        .updatesMandateId = optionalText(json, "updatesMandateId"),
        .extendsMandateId = optionalText(json, "extendsMandateId"),
        .boundToAddenda = textFormList(json, "boundToAddenda"),
    });
}

nlohmann::ordered_json MandateSpec::toJson() const
{
    auto json = Json::object();
    json["name"] = JsonWrite::text(m_f.name);
    json["condition"] = JsonWrite::text(m_f.condition);
    json["action"] = JsonWrite::text(m_f.action);
    if (m_f.description) {
        json["description"] = JsonWrite::text(*m_f.description);
    }
    json["boundTo"] = JsonWrite::textList(m_f.boundTo);
    json["actionType"] = JsonWrite::text(mandateActionTypeWire(m_f.actionType));
    json["priority"] = JsonWrite::text(mandateSpecPriorityWire(m_f.priority));
    json["requiresApproval"] = m_f.requiresApproval;
    json["anchorSubjectIds"] = JsonWrite::textList(m_f.anchorSubjectIds);
    if (m_f.updatesMandateId) {
        json["updatesMandateId"] = JsonWrite::text(*m_f.updatesMandateId);
    }
    if (m_f.extendsMandateId) {
        json["extendsMandateId"] = JsonWrite::text(*m_f.extendsMandateId);
    }
    json["boundToAddenda"] = JsonWrite::textList(m_f.boundToAddenda);
    return json;
}

MandateSpec MandateSpec::copyWith(const Changes& changes) const
{
    Fields f = m_f;
    f.name = changes.name.value_or(f.name);
    f.condition = changes.condition.value_or(f.condition);
    f.action = changes.action.value_or(f.action);
    f.actionType = changes.actionType.value_or(f.actionType);
    f.priority = changes.priority.value_or(f.priority);
    f.requiresApproval = changes.requiresApproval.value_or(f.requiresApproval);
    return MandateSpec(std::move(f));
}
