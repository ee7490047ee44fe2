#include "models/existing_document_match.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ExistingDocumentMatch ExistingDocumentMatch::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return ExistingDocumentMatch({
        .id = anyAsText(json, "id").value_or(QString()),
        .fileName = anyAsText(json, "fileName").value_or(QString()),
        .fetchUrl = anyAsText(json, "fetchUrl").value_or(QString()),
        .processingStatus = anyAsText(json, "processingStatus"),
    });
}

bool ExistingDocumentMatch::isValid() const
{
    return !m_f.id.isEmpty() && !m_f.fetchUrl.isEmpty();
}

bool ExistingDocumentMatch::earlierReadFailed() const
{
    return m_f.processingStatus.value_or(QString()).toLower() == u"failed";
}
