#include "services/stores/desktop_context_buffer.h"

#include "services/stores/hive_bootstrap.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <stdexcept>

namespace {

const char* const kNotOpen = "DesktopContextBuffer used before initialize() completed.";

[[noreturn]] void throwBoxFailure(const KeyValueBox& box, const char* what)
{
    throw std::runtime_error(QStringLiteral("DesktopContextBuffer %1 failed: %2")
                                 .arg(QLatin1String(what), box.lastError())
                                 .toStdString());
}

} // namespace

QCoro::Task<void> DesktopContextBuffer::initialize()
{
    if (m_box.isOpen()) {
        co_return;
    }
    try {
        QCoro::Task<void> starting = HiveBootstrap::ensureInitialized();
        co_await std::move(starting);
    } catch (const std::exception& error) {
        debugPrint(lcDesktopContext(),
                   QStringLiteral("[DesktopContextBuffer] store start skipped: ") +
                       QString::fromUtf8(error.what()));
    }
    // Two first calls may both have waited for the store; the first to get here opens the box.
    if (m_box.isOpen()) {
        co_return;
    }
    // Captured screen text must not outlive its deletion in the file's free space.
    if (!m_box.open(HiveBootstrap::dataFolder(), kBoxName, {.secureDelete = true})) {
        throwBoxFailure(m_box, "open");
    }
}

qint64 DesktopContextBuffer::length()
{
    if (!m_box.isOpen()) {
        return 0;
    }
    return m_box.numberedCount().value_or(0);
}

KeyValueBox& DesktopContextBuffer::requireBox()
{
    if (!m_box.isOpen()) {
        throw std::runtime_error(kNotOpen);
    }
    return m_box;
}

QList<qint64> DesktopContextBuffer::sortedKeys()
{
    std::optional<QList<qint64>> keys = requireBox().numberedKeys();
    if (!keys) {
        throwBoxFailure(m_box, "listing");
    }
    return *keys;
}

void DesktopContextBuffer::deleteKeys(const QList<qint64>& keys)
{
    if (keys.isEmpty()) {
        return;
    }
    if (!requireBox().removeNumbered(keys)) {
        throwBoxFailure(m_box, "deletion");
    }
    dropDeletedCopies();
}

void DesktopContextBuffer::dropDeletedCopies()
{
    // The write-ahead file still holds the pages written before the deletion; a checkpoint that
    // cannot finish now leaves them until the next one.
    if (!m_box.checkpoint()) {
        debugPrint(lcDesktopContext(),
                   QStringLiteral("[DesktopContextBuffer] checkpoint after deletion failed: ") +
                       m_box.lastError());
    }
}

void DesktopContextBuffer::evictOverCapacity()
{
    const QList<qint64> keys = sortedKeys();
    if (keys.size() > kCapacity) {
        deleteKeys(keys.first(keys.size() - kCapacity));
    }
}

QCoro::Task<qint64> DesktopContextBuffer::push(DesktopContextEvent event)
{
    QCoro::Task<void> opening = initialize();
    co_await std::move(opening);
    const std::optional<qint64> key =
        requireBox().appendString(QString::fromStdString(event.toJson().dump()));
    if (!key) {
        throwBoxFailure(m_box, "write");
    }
    evictOverCapacity();
    co_return *key;
}

QCoro::Task<QList<DesktopContextBuffer::Entry>> DesktopContextBuffer::peekBatch(qint64 n)
{
    QCoro::Task<void> opening = initialize();
    co_await std::move(opening);
    QList<Entry> batch;
    QList<qint64> keys = sortedKeys();
    if (keys.size() > n) {
        keys = keys.first(std::max<qint64>(0, n));
    }
    for (const qint64 key : keys) {
        const std::optional<QString> text = requireBox().numberedString(key);
        if (!text) {
            continue;
        }
        QString error;
        const std::optional<nlohmann::ordered_json> json = JsonRead::parse(*text);
        std::optional<DesktopContextEvent> event;
        if (!json) {
            error = QStringLiteral("not JSON");
        } else if (!json->is_object()) {
            error = QStringLiteral("not a JSON object");
        } else {
            event = JsonRead::tryFromJson<DesktopContextEvent>(*json, &error);
        }
        if (!event) {
            debugPrint(lcDesktopContext(),
                       QStringLiteral("[DesktopContextBuffer] dropping corrupt entry %1: %2")
                           .arg(key)
                           .arg(error));
            deleteKeys({key});
            continue;
        }
        batch.append({key, std::move(*event)});
    }
    co_return batch;
}

QCoro::Task<void> DesktopContextBuffer::remove(QList<qint64> keys)
{
    QCoro::Task<void> opening = initialize();
    co_await std::move(opening);
    deleteKeys(keys);
}

QCoro::Task<void> DesktopContextBuffer::purgeOlderThan(Timestamp cutoff)
{
    QCoro::Task<void> opening = initialize();
    co_await std::move(opening);
    QList<qint64> marked;
    for (const qint64 key : sortedKeys()) {
        const std::optional<QString> text = requireBox().numberedString(key);
        if (!text) {
            continue;
        }
        const std::optional<nlohmann::ordered_json> json = JsonRead::parse(*text);
        if (!json || !json->is_object()) {
            marked.append(key);
            continue;
        }
        const nlohmann::ordered_json* capturedAt = JsonRead::find(*json, "capturedAt");
        if (capturedAt && !capturedAt->is_string()) {
            marked.append(key);
            continue;
        }
        const std::optional<Timestamp> when =
            capturedAt ? Timestamp::parseIso8601(JsonRead::textForm(*capturedAt)) : std::nullopt;
        if (when && *when < cutoff) {
            marked.append(key);
        }
    }
    deleteKeys(marked);
}

QCoro::Task<void> DesktopContextBuffer::clear()
{
    QCoro::Task<void> opening = initialize();
    co_await std::move(opening);
    if (!requireBox().clear()) {
        throwBoxFailure(m_box, "clear");
    }
    dropDeletedCopies();
}
