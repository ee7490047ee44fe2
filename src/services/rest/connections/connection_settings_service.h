#pragma once

#include "models/attached_widget.h"
#include "models/cadence_adjustment.h"
#include "models/connection_health_issue.h"
#include "models/connection_stream_settings.h"
#include "models/operator_place.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

// The input-stream records of the user's connected outside services on the API host: a stream's
// settings, saving them, attaching a dashboard card, the places the user operates in and the
// connections that need the user's attention. Holds no state. Stream ids become one encoded path
// segment; an empty id, "." or ".." is refused before anything is sent.
class ConnectionSettingsService final {
public:
    // What a save answered.
    struct PatchResult {
        // The service's note that it changed the requested cadence.
        std::optional<CadenceAdjustment> cadenceAdjustment;
        ConnectionStreamSettings settings;
    };

    // The fields a save sends, in this order; "placeSubjectIds" only when set.
    struct Patch {
        QString webhookMode;
        qint64 aggregationWindowMinutes = 0;
        qint64 cadenceMinutes = 0;
        QString status;
        QStringList watchedSurfaces;
        std::optional<QStringList> placeSubjectIds = {};
    };

    ConnectionSettingsService() = delete;

    // GET "/bios/input-streams/by-product" with "provider", and "product" when not empty. None
    // for a reply that is not an object, and, silently, for a 404; any other failure is logged
    // and raised.
    [[nodiscard]] static QCoro::Task<std::optional<ConnectionStreamSettings>>
    fetchByProduct(std::optional<QString> product, QString provider);
    // GET "/bios/input-streams/by-connection" with "connectionId"; as fetchByProduct.
    [[nodiscard]] static QCoro::Task<std::optional<ConnectionStreamSettings>>
    fetchByConnectionId(QString connectionId);
    // GET "/bios/input-streams/places": the usable places of the "places" list, in order. Never
    // throws: a failure is logged and gives the empty list.
    [[nodiscard]] static QCoro::Task<QList<OperatorPlace>> fetchOperatorPlaces();
    // GET "/bios/connections/health-issues": the "issues" list, in order. Never throws, as
    // fetchOperatorPlaces.
    [[nodiscard]] static QCoro::Task<QList<ConnectionHealthIssue>> fetchHealthIssues();
    // POST "/bios/input-streams/<id>/attach-widget" with {"subjectName"}. A reply that is not an
    // object throws std::runtime_error "Unexpected attach-widget response shape"; the client's
    // errors reach the caller.
    [[nodiscard]] static QCoro::Task<AttachedWidget> attachWidget(QString streamId,
                                                                  QString subjectName);
    // PATCH "/bios/input-streams/<id>" with the fields of `patch`. A reply that is not an object
    // throws std::runtime_error "Unexpected PATCH response shape"; the client's errors reach the
    // caller.
    [[nodiscard]] static QCoro::Task<PatchResult> patch(QString streamId, Patch patch);
    // POST "/connections/<id>/sync-now" without a body: asks the service to pull the
    // connection's latest data now. The id is one encoded path segment. True when the service
    // took the request; a failure is logged and gives false.
    [[nodiscard]] static QCoro::Task<bool> syncNow(QString connectionId);
};
