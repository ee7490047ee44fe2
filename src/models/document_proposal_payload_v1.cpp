#include "models/document_proposal_payload_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<DocumentProposalPayloadV1>
DocumentProposalPayloadV1::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto brief = optionalText(json, "brief");
    if (!brief) {
        return std::nullopt;
    }
    Fields f;
    f.brief = std::move(*brief);
    f.proposalId = strictText(json, "proposalId");
    if (const auto title = optionalText(json, "title"); title && !title->trimmed().isEmpty()) {
        f.title = title->trimmed();
    }
    f.documentKind = strictText(json, "documentKind", f.documentKind);
    f.quality = strictText(json, "quality", f.quality);
    f.writingRegister = strictText(json, "register", f.writingRegister);
    f.targetWords = JsonRead::roundedNumber(json, "targetWords", f.targetWords);
    return DocumentProposalPayloadV1(std::move(f));
}

nlohmann::ordered_json DocumentProposalPayloadV1::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["proposalId"] = JsonWrite::text(m_f.proposalId);
    json["brief"] = JsonWrite::text(m_f.brief);
    json["title"] = JsonWrite::text(m_f.title);
    json["documentKind"] = JsonWrite::text(m_f.documentKind);
    json["quality"] = JsonWrite::text(m_f.quality);
    json["register"] = JsonWrite::text(m_f.writingRegister);
    json["targetWords"] = m_f.targetWords;
    return json;
}

DocumentProposalPayloadV1 DocumentProposalPayloadV1::copyWith(const Changes& changes) const
{
    Fields f = m_f;
    f.title = changes.title.value_or(f.title);
    f.quality = changes.quality.value_or(f.quality);
    f.writingRegister = changes.writingRegister.value_or(f.writingRegister);
    f.targetWords = changes.targetWords.value_or(f.targetWords);
    return DocumentProposalPayloadV1(std::move(f));
}
