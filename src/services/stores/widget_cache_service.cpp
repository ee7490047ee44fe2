#include "services/stores/widget_cache_service.h"

#include "services/stores/file_logger.h"
#include "services/stores/hive_bootstrap.h"
#include "services/stores/key_value_box.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <stdexcept>

using Json = nlohmann::ordered_json;

namespace {

const QString kCacheTag = QStringLiteral("[WidgetCacheService] ");
const QString kCacheBoxName = QStringLiteral("widget_cache");
const QString kDismissedBoxName = QStringLiteral("dismissed_widgets");

// Numbers the in-memory stand-ins of the run.
int& cacheMemoryBoxSeq()
{
    static int seq = 0;
    return seq;
}

// Whether the file begins as every SQLite database does.
bool cacheFileIsSqlite(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return true;
    }
    const QByteArray head = file.read(16);
    return head.isEmpty() || head == QByteArrayLiteral("SQLite format 3\0");
}

// The entry of a stored text (UTF-8) when it is readable, unexpired and `owner`'s. Read as
// CacheEntry::fromJson reads it, except that the data is moved out of the parsed text rather than
// copied: the first paint reads every module this way.
std::optional<CacheEntry> cacheEntryOf(const QByteArray& text, const QString& owner)
{
    std::optional<Json> json = JsonRead::parse(text);
    if (!json) {
        return std::nullopt;
    }
    try {
        std::shared_ptr<const Json> data;
        if (json->is_object()) {
            // Anything but an object within the depth limit stays for fromJson to refuse; an
            // object taken out leaves an empty one, which fromJson reads as any other.
            if (const auto it = json->find("data"); it != json->end() && it->is_object()) {
                JsonRead::requireWithinDepth(*it, "data");
                data = std::make_shared<const Json>(std::move(*it));
                *it = Json::object();
            }
        }
        CacheEntry entry = CacheEntry::fromJson(*json);
        if (entry.owner != owner || entry.isExpired(Timestamp::now())) {
            return std::nullopt;
        }
        if (data) {
            entry.data = std::move(data);
        }
        return entry;
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

} // namespace

// A box of texts: the SQLite box on disk, or a map held in memory.
class WidgetCacheService::Box final {
public:
    explicit Box(std::unique_ptr<KeyValueBox> disk)
        : m_disk(std::move(disk))
    {
    }
    explicit Box(QString memoryName)
        : m_memoryName(std::move(memoryName))
    {
    }

    [[nodiscard]] bool isMemory() const { return !m_disk; }

    [[nodiscard]] std::optional<QString> get(const QString& key)
    {
        if (m_disk) {
            return m_disk->getString(key);
        }
        const auto found = m_values.constFind(key);
        return found == m_values.cend() ? std::nullopt : std::optional(*found);
    }
    void put(const QString& key, const QString& value)
    {
        if (m_disk) {
            if (!m_disk->putString(key, value)) {
                throw std::runtime_error(("cannot write: " + m_disk->lastError()).toStdString());
            }
            return;
        }
        if (!m_values.contains(key)) {
            m_order.append(key);
        }
        m_values.insert(key, value);
    }
    // Every key's text as UTF-8, in key order; none when the box cannot be read (logged by the
    // box). The disk box hands over its stored bytes unconverted.
    [[nodiscard]] QList<std::pair<QString, QByteArray>> entries()
    {
        if (!m_disk) {
            QList<std::pair<QString, QByteArray>> result;
            for (const QString& key : std::as_const(m_order)) {
                result.append({key, m_values.value(key).toUtf8()});
            }
            return result;
        }
        auto stored = m_disk->entries();
        return stored ? *std::move(stored) : QList<std::pair<QString, QByteArray>>();
    }
    // In one write: all of them or, on failure (which throws), none.
    void putAll(const QList<std::pair<QString, QString>>& entries)
    {
        if (m_disk) {
            QList<std::pair<QString, QByteArray>> bytes;
            bytes.reserve(entries.size());
            for (const auto& [key, value] : entries) {
                bytes.append({key, value.toUtf8()});
            }
            if (!m_disk->putAll(bytes)) {
                throw std::runtime_error(("cannot write: " + m_disk->lastError()).toStdString());
            }
            return;
        }
        for (const auto& [key, value] : entries) {
            put(key, value);
        }
    }
    void removeAll(const QStringList& keys)
    {
        if (m_disk) {
            if (!m_disk->removeAll(keys)) {
                throw std::runtime_error(("cannot delete: " + m_disk->lastError()).toStdString());
            }
            return;
        }
        for (const QString& key : keys) {
            remove(key);
        }
    }
    void remove(const QString& key)
    {
        if (m_disk) {
            if (!m_disk->remove(key)) {
                throw std::runtime_error(("cannot delete: " + m_disk->lastError()).toStdString());
            }
            return;
        }
        m_values.remove(key);
        m_order.removeAll(key);
    }
    [[nodiscard]] QStringList keys() { return m_disk ? m_disk->keys() : m_order; }
    void clear()
    {
        if (m_disk) {
            if (!m_disk->clear()) {
                throw std::runtime_error(("cannot clear: " + m_disk->lastError()).toStdString());
            }
            return;
        }
        m_values.clear();
        m_order.clear();
    }

private:
    std::unique_ptr<KeyValueBox> m_disk;
    QString m_memoryName;
    QHash<QString, QString> m_values;
    QStringList m_order;
};

bool CacheEntry::isExpired(const Timestamp& now) const
{
    const qint64 ttlMicros = qint64(ttl.count()) * 60 * 1000000;
    return now.toMicrosSinceEpoch() > cachedAt.toMicrosSinceEpoch() + ttlMicros;
}

CacheEntry CacheEntry::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    CacheEntry entry;
    entry.data = JsonRead::strictObjectCopy(json, "data");
    const auto cachedAt = JsonRead::strictTime(json, "cachedAt");
    if (!entry.data || !cachedAt) {
        throw JsonReadError(JsonReadError::Kind::Type, QString(), QStringLiteral("incomplete"));
    }
    entry.cachedAt = *cachedAt;
    entry.hash = JsonRead::strictText(json, "hash");
    entry.computedAt = JsonRead::strictTime(json, "computedAt").value_or(*cachedAt);
    const auto ttl = JsonRead::optionalInt(json, "ttlMinutes");
    if (!ttl) {
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("ttlMinutes"),
                            QStringLiteral("missing"));
    }
    entry.ttl = std::chrono::minutes(*ttl);
    entry.owner = JsonRead::strictText(json, "owner");
    return entry;
}

Json CacheEntry::toJson() const
{
    Json json = Json::object();
    json["data"] = data ? *data : Json::object();
    json["cachedAt"] = cachedAt.toIso8601().toStdString();
    json["hash"] = hash.toStdString();
    json["computedAt"] = computedAt.toIso8601().toStdString();
    json["ttlMinutes"] = qint64(ttl.count());
    json["owner"] = owner.toStdString();
    return json;
}

WidgetCacheService::WidgetCacheService(Storage storage)
    : m_storage(storage)
{
}

WidgetCacheService::~WidgetCacheService() = default;

std::chrono::minutes WidgetCacheService::ttlFor(const QString& moduleId)
{
    static const QHash<QString, int> kMinutes{
        {QStringLiteral("tasks"), 5},         {QStringLiteral("supporters"), 5},
        {QStringLiteral("conversations"), 5}, {QStringLiteral("team"), 10},
        {QStringLiteral("calendar"), 10},     {QStringLiteral("documents"), 10},
        {QStringLiteral("analytics"), 15},    {QStringLiteral("digest"), 30},
    };
    return std::chrono::minutes(kMinutes.value(moduleId, 10));
}

bool WidgetCacheService::isMemoryOnly() const
{
    return (m_cacheBox && m_cacheBox->isMemory()) || (m_dismissedBox && m_dismissedBox->isMemory());
}

QCoro::Task<void> WidgetCacheService::initialize()
{
    if (m_initialized) {
        co_return;
    }
    auto initializing = m_init.run([this] { return runInitialize(); });
    co_await std::move(initializing);
}

QCoro::Task<void> WidgetCacheService::runInitialize()
{
    if (m_storage == Storage::disk) {
        auto starting = settle([] { return HiveBootstrap::ensureInitialized(); });
        if (const std::exception_ptr failure = (co_await std::move(starting)).failure) {
            const QString line = QStringLiteral("Store start-up failed (") +
                                 AsyncErrors::describe(failure) + QStringLiteral(") — memory only");
            FileLogger::logAndPrint(lcStore(), kCacheTag + line);
        }
    }
    m_cacheBox = openBox(kCacheBoxName);
    m_dismissedBox = openBox(kDismissedBoxName);
    m_initialized = true;
    consolePrint(
        lcStore(),
        kCacheTag +
            QStringLiteral("Initialized with %1 cached modules").arg(m_cacheBox->keys().size()));
}

std::unique_ptr<WidgetCacheService::Box> WidgetCacheService::openBox(const QString& name)
{
    QString why = QStringLiteral("memory only by request");
    if (m_storage == Storage::disk) {
        const QString folder = HiveBootstrap::dataFolder();
        auto disk = std::make_unique<KeyValueBox>();
        if (disk->open(folder, name)) {
            return std::make_unique<Box>(std::move(disk));
        }
        why = disk->lastError();
        // A box file of an older version is no SQLite file: it is kept beside, under another
        // name, and a fresh box takes its place.
        const QString path = QDir(folder).filePath(KeyValueBox::fileNameFor(name));
        if (QFileInfo(path).isFile() && !cacheFileIsSqlite(path)) {
            const QString aside = path + QStringLiteral(".unreadable-") +
                                  QString::number(QDateTime::currentMSecsSinceEpoch());
            if (QFile::rename(path, aside)) {
                const QString line = QStringLiteral("Set aside the unreadable box file \"") + name +
                                     QStringLiteral("\" as ") + QFileInfo(aside).fileName();
                consolePrint(lcStore(), kCacheTag + QStringLiteral("⚠️ ") + line);
                FileLogger::log(kCacheTag + line);
                if (disk->open(folder, name)) {
                    return std::make_unique<Box>(std::move(disk));
                }
                why = disk->lastError();
            }
        }
        consolePrint(lcStore(), kCacheTag + QStringLiteral("⚠️ Disk box \"") + name +
                                    QStringLiteral("\" unavailable (") + why +
                                    QStringLiteral(") — running from memory"));
        FileLogger::log(kCacheTag + QStringLiteral("Disk box \"") + name +
                        QStringLiteral("\" unavailable (") + why +
                        QStringLiteral(") — memory-only for this session"));
    }
    const int n = cacheMemoryBoxSeq()++;
    return std::make_unique<Box>(name + QStringLiteral("__memory") + QString::number(n));
}

std::optional<CacheEntry> WidgetCacheService::readEntry(const QString& moduleId)
{
    const auto text = m_cacheBox->get(moduleId);
    if (!text) {
        return std::nullopt;
    }
    return validEntry(*text);
}

std::optional<CacheEntry> WidgetCacheService::validEntry(const QString& text) const
{
    return cacheEntryOf(text.toUtf8(), m_owner);
}

QCoro::Task<void> WidgetCacheService::saveModuleData(QString moduleId, Json data,
                                                     Timestamp computedAt, QString hash)
{
    co_await initialize();
    const ModuleSave module{moduleId, std::make_shared<const Json>(std::move(data)), computedAt,
                            hash};
    m_cacheBox->put(moduleId, entryText(module, Timestamp::now().toIso8601()));
    consolePrint(lcStore(), kCacheTag + QStringLiteral("💾 Saved %1 (TTL: %2min, hash: %3)")
                                            .arg(moduleId)
                                            .arg(ttlFor(moduleId).count())
                                            .arg(hash));
}

QCoro::Task<void> WidgetCacheService::saveModules(QList<ModuleSave> modules)
{
    co_await initialize();
    if (modules.isEmpty()) {
        co_return;
    }
    QList<std::pair<QString, QString>> entries;
    entries.reserve(modules.size());
    QStringList ids;
    // One moment for the one write.
    const QString cachedAt = Timestamp::now().toIso8601();
    for (const ModuleSave& module : std::as_const(modules)) {
        entries.append({module.moduleId, entryText(module, cachedAt)});
        ids.append(module.moduleId);
    }
    m_cacheBox->putAll(entries);
    consolePrint(lcStore(), kCacheTag + QStringLiteral("💾 Saved %1 modules: %2")
                                            .arg(modules.size())
                                            .arg(ids.join(QStringLiteral(", "))));
}

QString WidgetCacheService::entryText(const ModuleSave& module, const QString& cachedAt) const
{
    // The text of CacheEntry::toJson(), written without a copy of the data: the data first,
    // then the other fields in their order.
    Json rest = Json::object();
    rest["cachedAt"] = cachedAt.toStdString();
    rest["hash"] = module.hash.toStdString();
    rest["computedAt"] = module.computedAt.toIso8601().toStdString();
    rest["ttlMinutes"] = qint64(ttlFor(module.moduleId).count());
    rest["owner"] = m_owner.toStdString();
    std::string text = "{\"data\":";
    text += module.data ? module.data->dump() : std::string("{}");
    const std::string others = rest.dump();
    text += ',';
    text.append(others, 1, std::string::npos);
    return QString::fromStdString(text);
}

QCoro::Task<QHash<QString, std::shared_ptr<const Json>>> WidgetCacheService::getAllValidModules()
{
    co_await initialize();
    QHash<QString, std::shared_ptr<const Json>> valid;
    QStringList stale;
    // Keys and texts in one read.
    for (const auto& [key, text] : m_cacheBox->entries()) {
        if (auto entry = cacheEntryOf(text, m_owner)) {
            valid.insert(key, std::move(entry->data));
        } else {
            stale.append(key);
        }
    }
    m_cacheBox->removeAll(stale);
    consolePrint(lcStore(),
                 kCacheTag +
                     QStringLiteral("📦 Loaded %1 valid modules from cache").arg(valid.size()));
    co_return valid;
}

QCoro::Task<std::optional<QString>> WidgetCacheService::getModuleHash(QString moduleId)
{
    co_await initialize();
    const auto entry = readEntry(moduleId);
    co_return entry ? std::optional(entry->hash) : std::nullopt;
}

QCoro::Task<QHash<QString, QString>> WidgetCacheService::getDismissedWidgetsWithHashes()
{
    co_await initialize();
    QHash<QString, QString> dismissed;
    for (const QString& key : m_dismissedBox->keys()) {
        const auto text = m_dismissedBox->get(key);
        if (!text) {
            continue;
        }
        QString hash;
        if (const auto json = JsonRead::parse(*text); json && json->is_object()) {
            hash = JsonRead::lenientText(*json, "contentHash").value_or(QString());
        }
        dismissed.insert(key, hash);
    }
    co_return dismissed;
}

QCoro::Task<void> WidgetCacheService::addDismissedWidget(QString cardId,
                                                         std::optional<QString> contentHash)
{
    co_await initialize();
    Json json = Json::object();
    json["dismissedAt"] = Timestamp::now().toIso8601().toStdString();
    json["contentHash"] = contentHash.value_or(QString()).toStdString();
    m_dismissedBox->put(cardId, QString::fromStdString(json.dump()));
    consolePrint(lcStore(),
                 kCacheTag + QStringLiteral("❌ Added %1 to dismissed list (hash: %2)")
                                 .arg(cardId, contentHash.value_or(QStringLiteral("null"))));
}

QCoro::Task<void> WidgetCacheService::removeDismissedWidget(QString cardId)
{
    co_await initialize();
    m_dismissedBox->remove(cardId);
    consolePrint(lcStore(),
                 kCacheTag + QStringLiteral("♻️ Removed %1 from dismissed list").arg(cardId));
}

QCoro::Task<void> WidgetCacheService::clearAll()
{
    co_await initialize();
    m_cacheBox->clear();
    consolePrint(lcStore(), kCacheTag + QStringLiteral("🧹 Cleared all cached modules"));
}

QCoro::Task<void> WidgetCacheService::clearEverything()
{
    co_await initialize();
    m_cacheBox->clear();
    m_dismissedBox->clear();
    consolePrint(lcStore(),
                 kCacheTag +
                     QStringLiteral("🧹 Cleared the cached modules and the dismissed cards"));
}
