#pragma once

#include "models/cloud_connector_records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

// The two calls of the cloud setup ("aws", "azure", "gcp") on the authentication host: the
// surfaces that can be watched and the grant recipe for a choice of them. Nothing is caught:
// the client's errors reach the caller, and a reply of another shape throws std::runtime_error.
// The provider becomes one encoded path segment.
class CloudConnectorService final {
public:
    CloudConnectorService() = delete;

    // GET "/oauth/cloud/<provider>/surfaces": the object entries of "surfaces" when the reply's
    // "status" is "success", else "cloud_surfaces_failed".
    [[nodiscard]] static QCoro::Task<QList<CloudTrackingSurface>> fetchSurfaces(QString provider);
    // POST "/oauth/cloud/<provider>/grant-recipe" with {"surfaces": [keys]}: the "recipe" object
    // of a "success" reply, else "cloud_grant_recipe_failed".
    [[nodiscard]] static QCoro::Task<CloudGrantRecipe> fetchGrantRecipe(QString provider,
                                                                        QStringList surfaceKeys);
};
