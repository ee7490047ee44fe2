#pragma once

#include "models/document.h"
#include "models/pagination_params.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

// The library documents a surface can offer. Keeps no state: whoever needs it holds its own
// instance. Reads through DocumentRepository (the shared DioClient); never raises: every
// failure is logged and answered with an empty result.
class DocumentService final {
public:
    // GET "/documents/available" with "page", "limit" and, when given, "formats" (the groups
    // joined by ","). The documents of a "success" reply (paged under "data"); an empty list for
    // any other reply and for every failure.
    [[nodiscard]] QCoro::Task<QList<Document>>
    getAvailableDocuments(QStringList formats = {}, PaginationParams pagination = {}) const;
    // GET "/documents/" + id. The document of a reply with "status" "success" (or "success"
    // true) and a "data" object; none otherwise and for every failure.
    [[nodiscard]] QCoro::Task<std::optional<Document>> getDocumentById(QString id) const;
};
