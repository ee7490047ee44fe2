#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <optional>

// One page of the broadcasts the assistant ran for the user: the saga summaries as sent, and
// the number of pages.
struct BroadcastActivityReply {
    QList<nlohmann::ordered_json> items;
    int totalPages = 1;
};

// The broadcast reads over the shared HTTP client: the activity list and one saga. Both take the
// older envelope ("status" "success" or "success" true) and fail with "Failed to load broadcasts"
// / "Failed to load broadcast details" for any other reply. Their diagnostics name counts and
// keys only, never the content of a reply. Stateless.
class BroadcastActivityApi final {
public:
    static constexpr int kPageSize = 20;

    // GET "/broadcast/activity" with "page", "limit" 20 and "status" unless it is "ALL". Items are
    // the objects of "data"."items" (none when either is of another type); "totalPages" of
    // "data"."pagination", else 1.
    [[nodiscard]] QCoro::Task<BroadcastActivityReply> fetchPage(int page, QString status) const;
    // GET "/broadcast/saga/" + id (one encoded segment): the reply's "data" object, none when the
    // reply has no "data".
    [[nodiscard]] QCoro::Task<std::optional<nlohmann::ordered_json>>
    fetchSaga(QString sagaId) const;
};
