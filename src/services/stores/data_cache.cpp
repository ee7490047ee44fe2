#include "services/stores/data_cache.h"

#include "services/net/http_request.h"
#include "services/stores/preferences_store.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <QHash>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <stdexcept>

using nlohmann::ordered_json;

namespace {

const QString kDataSuffix = QStringLiteral("_data");
const QString kTimeSuffix = QStringLiteral("_data_time");
const QString kUserDataKey = QStringLiteral("user_data");

// Bumped by the clears; a background refresh writes only when the stamp it started with is
// still current.
struct Generations {
    quint64 all = 0;
    QHash<QString, quint64> perKey;
};

Generations& generations()
{
    static Generations g;
    return g;
}

struct Stamp {
    quint64 all = 0;
    quint64 key = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const QString& key)
{
    return {generations().all, generations().perKey.value(key)};
}

void invalidate(const QString& key)
{
    ++generations().perKey[key];
}

bool hasKind(const ordered_json& value, DataCache::Kind kind)
{
    switch (kind) {
    case DataCache::Kind::Object:
        return value.is_object();
    case DataCache::Kind::Array:
        return value.is_array();
    case DataCache::Kind::String:
        return value.is_string();
    case DataCache::Kind::Number:
        return value.is_number();
    case DataCache::Kind::Boolean:
        return value.is_boolean();
    }
    return false;
}

const char* kindName(DataCache::Kind kind)
{
    switch (kind) {
    case DataCache::Kind::Object:
        return "an object";
    case DataCache::Kind::Array:
        return "a list";
    case DataCache::Kind::String:
        return "a text";
    case DataCache::Kind::Number:
        return "a number";
    case DataCache::Kind::Boolean:
        return "a boolean";
    }
    return "?";
}

void requireKind(const ordered_json& value, DataCache::Kind kind, const QString& key,
                 const char* what)
{
    if (!hasKind(value, kind)) {
        throw std::runtime_error(std::string("DataCache: ") + what + " of \"" + key.toStdString() +
                                 "\" is not " + kindName(kind));
    }
}

// dump() throws on text that is not valid UTF-8: such a value cannot be stored.
void store(const QString& key, const ordered_json& value)
{
    const auto text = QString::fromStdString(value.dump());
    auto& prefs = PreferencesStore::instance();
    prefs.setString(key + kDataSuffix, text);
    prefs.setInt(key + kTimeSuffix, Clock::nowSeconds());
}

QString errorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Detached: nobody awaits it, so it must not let anything escape.
QCoro::Task<void> refreshInBackground(DataCache::Fetch fetch, QString key, DataCache::Kind kind,
                                      ordered_json cached, Stamp stamp)
{
    auto settlingError = settle([&]() -> QCoro::Task<void> {
        const ordered_json fresh = co_await fetch();
        requireKind(fresh, kind, key, "fetched value");
        // Maps and lists are stored again even when equal, which renews the entry's time, so an
        // entry read often never goes stale; only an equal text, number or boolean is left.
        const bool sameScalar = fresh.is_primitive() && fresh == cached;
        if (!sameScalar && stampOf(key) == stamp) {
            store(key, fresh);
        }
    });
    const std::exception_ptr error = (co_await std::move(settlingError)).failure;
    if (error) {
        debugPrint(lcStore(),
                   QStringLiteral("[DataCache] Background fetch failed: ") + errorText(error));
    }
}

} // namespace

QCoro::Task<ordered_json> DataCache::getOrFetch(qint64 ttlSeconds, Fetch fetch, QString key,
                                                Kind expected, bool forceRefresh)
{
    auto& prefs = PreferencesStore::instance();
    const auto text = prefs.getString(key + kDataSuffix);
    const auto storedAt = prefs.getInt(key + kTimeSuffix);
    const qint64 now = Clock::nowSeconds();

    if (!forceRefresh && text && storedAt && now - *storedAt < ttlSeconds) {
        ordered_json cached = ordered_json::parse(text->toStdString());
        if (!cached.is_null()) {
            requireKind(cached, expected, key, "cached value");
            // The refresh is the cache's own: it never carries the caller's cancel token, so a
            // screen closed or reloaded while it runs leaves it to finish.
            const HttpCancelToken::Ambient cachesOwn(nullptr);
            refreshInBackground(fetch, key, expected, cached, stampOf(key));
            co_return cached;
        }
    }

    ordered_json fresh = co_await fetch();
    requireKind(fresh, expected, key, "fetched value");
    store(key, fresh);
    co_return fresh;
}

void DataCache::clear(const QString& key)
{
    auto& prefs = PreferencesStore::instance();
    prefs.remove(key + kDataSuffix);
    prefs.remove(key + kTimeSuffix);
    invalidate(key);
}

void DataCache::clearAll()
{
    auto& prefs = PreferencesStore::instance();
    int removed = 0;
    for (const auto& key : prefs.keys()) {
        if ((key.endsWith(kDataSuffix) || key.endsWith(kTimeSuffix)) && key != kUserDataKey) {
            prefs.remove(key);
            ++removed;
        }
    }
    ++generations().all;
    debugPrint(lcStore(), QStringLiteral("[DataCache] Cleared %1 cache entries").arg(removed));
}

void DataCache::clearByPrefix(const QString& prefix)
{
    auto& prefs = PreferencesStore::instance();
    QStringList bases;
    for (const auto& key : prefs.keys()) {
        if (!key.endsWith(kDataSuffix)) {
            continue;
        }
        const QString base = key.chopped(kDataSuffix.size());
        if (base.startsWith(prefix) && !bases.contains(base)) {
            bases.append(base);
        }
    }
    for (const auto& base : bases) {
        prefs.remove(base + kDataSuffix);
        prefs.remove(base + kTimeSuffix);
        invalidate(base);
    }
    if (!bases.isEmpty()) {
        debugPrint(lcStore(), QStringLiteral("[DataCache] Cleared %1 entries with prefix \"%2\"")
                                  .arg(bases.size())
                                  .arg(prefix));
    }
}
