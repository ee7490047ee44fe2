#pragma once

#include "repositories/input_stream_list_result.h"
#include "repositories/input_stream_row.h"
#include "services/net/http_response.h"

#include <QString>
#include <QtGlobal>

#include <qcorotask.h>

#include <optional>

// The user's input streams: one listing of at most kListLimit streams and the changes of a
// stream's status or cadence. Stateless; talks through the shared DioClient.
class InputStreamRepository final {
public:
    static constexpr int kListLimit = 100;

    // statusFilter is one status wire text or several joined by ",". Query "status", "limit",
    // "offset", then "provider" when given and not empty. A success is only {"status": "ok",
    // "data": {...}}; any other reply gives the empty result. Raises every failure, a row that
    // fails to read included, after logging it.
    [[nodiscard]] QCoro::Task<InputStreamListResult> listStreams(std::optional<QString> provider,
                                                                 QString statusFilter) const;

    // Body "status", then "cadenceMinutes", each when given; with neither, answers true and
    // sends nothing. True for every 2xx reply (204 included, whatever the body); every failure
    // is logged and answers false.
    [[nodiscard]] QCoro::Task<bool>
    patchStream(QString id, std::optional<InputStreamRowStatus> status = std::nullopt,
                std::optional<qint64> cadenceMinutes = std::nullopt) const;
    // Asks for a new cadence, {"cadenceMinutes": minutes}, and answers the reply, whose body
    // holds the stream's settings as applied. Raises every failure (an unusable id included)
    // without logging it: the caller reads the error reply's body.
    [[nodiscard]] QCoro::Task<HttpResponse> updateCadence(QString id, qint64 cadenceMinutes) const;
    [[nodiscard]] QCoro::Task<bool> pauseStream(QString id) const;
    [[nodiscard]] QCoro::Task<bool> resumeStream(QString id) const;
    [[nodiscard]] QCoro::Task<bool> archiveStream(QString id) const;
};
