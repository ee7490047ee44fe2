#pragma once

#include "repositories/brand_kit_repository.h"
#include "services/net/request_scope.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

class DioClient;

// The image editor's own requests to the service: canvas assist, the font catalogue and one
// font, each answered with the response's JSON body, and the brand kits. None of them raises the
// client's error toast; the editor answers its web application instead. UI thread only.
//
// Lifetime: owned by the editor page. Destroying it aborts the requests it still runs, and their
// callers are told they were dropped (RequestOutcome::dropped()) instead of being handed an
// answer; the brand kits' requests are not owned.
class ImageEditorRemote final {
public:
    using Json = nlohmann::ordered_json;

    explicit ImageEditorRemote(DioClient& client);

    // POST /media/canvas-assist with `body`, waiting up to five minutes for the answer.
    [[nodiscard]] QCoro::Task<RequestOutcome<Json>> canvasAssist(Json body);
    // GET /fonts/catalog.
    [[nodiscard]] QCoro::Task<RequestOutcome<Json>> fontCatalog();
    // GET /fonts/font with the family and the weight.
    [[nodiscard]] QCoro::Task<RequestOutcome<Json>> font(QString family, QString weight);

    [[nodiscard]] BrandKitRepository& brandKits() { return m_brandKits; }

private:
    [[nodiscard]] QCoro::Task<RequestOutcome<Json>> send(HttpRequest request);

    DioClient& m_client;
    BrandKitRepository m_brandKits;
    RequestScope m_requests;
};
