#pragma once

#include "models/document.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"

#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

// One document by id and the documents available for a set of format groups. Stateless; talks
// through the shared DioClient. Both operations log and raise every failure.
class DocumentRepository final {
public:
    // A success is an object with "status" "success" or "success" true and an object under
    // "data"; any other reply gives nothing.
    [[nodiscard]] QCoro::Task<std::optional<Document>> getDocumentById(QString id) const;
    // Query "page", "limit", then "formats" (the groups joined by ",") when given and not empty.
    // Status envelope; a reply that is no success gives the empty page.
    [[nodiscard]] QCoro::Task<PaginatedResponse<Document>>
    getAvailableDocuments(std::optional<QStringList> formats = std::nullopt,
                          PaginationParams page = {}) const;
};
