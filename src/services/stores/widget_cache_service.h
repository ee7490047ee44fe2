#pragma once

#include "utils/single_flight.h"
#include "utils/timestamp.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class KeyValueBox;

// One module's data as the card cache keeps it.
struct CacheEntry {
    std::shared_ptr<const nlohmann::ordered_json> data;
    Timestamp cachedAt;
    QString hash;
    Timestamp computedAt;
    std::chrono::minutes ttl{10};
    // Whose dashboard the data belongs to (user, workspace and scope); see
    // WidgetCacheService::setOwner.
    QString owner;

    [[nodiscard]] bool isExpired(const Timestamp& now) const;

    // "data" (object), "cachedAt" (ISO-8601 text), "hash" (text, absent reads empty),
    // "computedAt" (text; absent or null reads as cachedAt), "ttlMinutes" (integer) and
    // "owner" (text, absent reads empty). Any other shape throws JsonReadError.
    [[nodiscard]] static CacheEntry fromJson(const nlohmann::ordered_json& json);
    // "data", "cachedAt", "hash", "computedAt", "ttlMinutes", "owner".
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

// The dashboard's module data and card dismissals on disk, in the key-value boxes
// "widget_cache" (module id to entry, with a time to live per module) and "dismissed_widgets"
// (card id to {"dismissedAt", "contentHash"}). A box that cannot be opened is replaced by one in
// memory for the rest of the run; a box file left by an older version that is no SQLite box is
// set aside (renamed, never deleted) and a fresh box is opened in its place. Module entries
// carry their owner: one written for another user, workspace or scope reads as absent and is
// dropped. Every operation first waits for initialize(). UI thread only.
class WidgetCacheService final {
public:
    // How the boxes are kept: on disk (falling back to memory), or in memory only (tests).
    enum class Storage { disk, memoryOnly };

    explicit WidgetCacheService(Storage storage = Storage::disk);
    ~WidgetCacheService();

    WidgetCacheService(const WidgetCacheService&) = delete;
    WidgetCacheService& operator=(const WidgetCacheService&) = delete;

    // Time to live of a module's entry: 5 minutes for "tasks", "supporters" and
    // "conversations", 10 for "team", "calendar" and "documents", 15 for "analytics", 30 for
    // "digest", 10 for any other.
    [[nodiscard]] static std::chrono::minutes ttlFor(const QString& moduleId);

    // Opens both boxes once; concurrent callers share one run, and a failed run is tried again
    // by the next caller.
    QCoro::Task<void> initialize();
    [[nodiscard]] bool isInitialized() const { return m_initialized; }
    // Whether a box runs from memory (its disk box could not be opened).
    [[nodiscard]] bool isMemoryOnly() const;

    // The owner written into new entries and required of the entries read.
    void setOwner(QString owner) { m_owner = std::move(owner); }
    [[nodiscard]] const QString& owner() const { return m_owner; }

    QCoro::Task<void> saveModuleData(QString moduleId, nlohmann::ordered_json data,
                                     Timestamp computedAt, QString hash);
    // One module's data to save.
    struct ModuleSave {
        QString moduleId;
        std::shared_ptr<const nlohmann::ordered_json> data;
        Timestamp computedAt;
        QString hash;
    };
    // Saves these modules in one write, all of them or (when the write fails, which throws)
    // none; a module given twice keeps its last data. Null data is saved as an empty object.
    QCoro::Task<void> saveModules(QList<ModuleSave> modules);
    // Every unexpired, readable entry of the current owner; the others are deleted.
    QCoro::Task<QHash<QString, std::shared_ptr<const nlohmann::ordered_json>>> getAllValidModules();
    // The module's hash (possibly empty) when an unexpired, readable entry of the current
    // owner exists, else nothing. Deletes nothing.
    QCoro::Task<std::optional<QString>> getModuleHash(QString moduleId);
    QCoro::Task<QHash<QString, QString>> getDismissedWidgetsWithHashes();
    QCoro::Task<void> addDismissedWidget(QString cardId, std::optional<QString> contentHash);
    QCoro::Task<void> removeDismissedWidget(QString cardId);
    // Empties "widget_cache"; the dismissals stay.
    QCoro::Task<void> clearAll();
    // Empties both boxes (the session ended).
    QCoro::Task<void> clearEverything();

private:
    class Box;

    QCoro::Task<void> runInitialize();
    [[nodiscard]] std::unique_ptr<Box> openBox(const QString& name);
    [[nodiscard]] std::optional<CacheEntry> readEntry(const QString& moduleId);
    // The entry of this text when it is readable, unexpired and the current owner's.
    [[nodiscard]] std::optional<CacheEntry> validEntry(const QString& text) const;
    // The stored text of a new entry of the module, cached at `cachedAt` (ISO-8601).
    [[nodiscard]] QString entryText(const ModuleSave& module, const QString& cachedAt) const;

    Storage m_storage;
    std::unique_ptr<Box> m_cacheBox;
    std::unique_ptr<Box> m_dismissedBox;
    bool m_initialized = false;
    SingleFlight<void> m_init;
    QString m_owner;
};
