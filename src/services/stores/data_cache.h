#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>
#include <qcorotask.h>

#include <functional>

// Last known JSON replies of slow-changing services, kept in the preferences store so a page can
// show them at once and refresh them in the background. Entry K is two preferences: K + "_data"
// (the JSON text) and K + "_data_time" (epoch seconds of storing, from Clock). The caller that
// names a key owns its entry; this class only stores, expires and removes. UI thread only.
class DataCache final {
public:
    // The JSON kind the caller expects back. A cached or fetched value of another kind is an
    // error, never returned.
    enum class Kind { Object, Array, String, Number, Boolean };

    using Fetch = std::function<QCoro::Task<nlohmann::ordered_json>()>;

    // A fresh entry (now - stored < ttlSeconds) is returned at once and refreshed by one
    // background fetch, which stores its value with the time unless it is a text, number or
    // boolean equal to the cached one (objects and lists are always stored again, renewing the
    // entry); its failures are only logged. Otherwise (forced, absent, stale, cached null) waits
    // for `fetch`, stores its result and returns it; fetch failures reach the caller and nothing is
    // stored. Cached text that does not decode, or decodes to another kind, throws without
    // fetching.
    static QCoro::Task<nlohmann::ordered_json> getOrFetch(qint64 ttlSeconds, Fetch fetch,
                                                          QString key, Kind expected,
                                                          bool forceRefresh = false);

    // Removes both values of one entry.
    static void clear(const QString& key);
    // Removes every preference whose key ends with "_data" or "_data_time", except "user_data".
    static void clearAll();
    // Removes the entries whose key starts with `prefix` (found by their "_data" value).
    static void clearByPrefix(const QString& prefix);

    // Each clear drops the result of a background refresh that is still running for the entries
    // it removed, so a late reply cannot bring a cleared entry back.

    DataCache() = delete;
};
