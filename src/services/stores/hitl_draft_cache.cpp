#include "services/stores/hitl_draft_cache.h"

#include "services/stores/preferences_store.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

QString errorText(const std::exception& error)
{
    if (const auto* read = dynamic_cast<const JsonReadError*>(&error)) {
        return read->message();
    }
    return QString::fromUtf8(error.what());
}

} // namespace

QString HitlDraftCache::keyFor(const QString& interruptId)
{
    return QStringLiteral("hitl_draft_") + interruptId;
}

QCoro::Task<void> HitlDraftCache::save(QString interruptId, HitlDraft draft)
{
    try {
        PreferencesStore& store = PreferencesStore::instance();
        const QString key = keyFor(interruptId);
        if (draft.isEmpty()) {
            if (!store.remove(key)) {
                throw std::runtime_error("the store could not remove the entry");
            }
            co_return;
        }
        Json value = Json::object();
        if (draft.note && !draft.note->trimmed().isEmpty()) {
            value["note"] = draft.note->trimmed().toStdString();
        }
        if (draft.editedPayload && draft.editedPayload->is_array() &&
            !draft.editedPayload->empty()) {
            JsonRead::requireWithinDepth(*draft.editedPayload, "editedPayload");
            value["editedPayload"] = *draft.editedPayload;
        }
        value["savedAt"] = Clock::nowMillis();
        if (!store.setString(key, QString::fromStdString(value.dump()))) {
            throw std::runtime_error("the store could not write the entry");
        }
    } catch (const std::exception& error) {
        debugPrint(lcStore(), QStringLiteral("[HitlDraftCache] %1 failed for %2: %3")
                                  .arg(QLatin1String("save"), interruptId, errorText(error)));
    }
    co_return;
}

QCoro::Task<std::optional<HitlDraft>> HitlDraftCache::load(QString interruptId)
{
    try {
        PreferencesStore& store = PreferencesStore::instance();
        const QString key = keyFor(interruptId);
        const std::optional<QString> text = store.getString(key);
        if (!text) {
            co_return std::nullopt;
        }
        // Throws for text that is not JSON, so that the failure is logged.
        const Json value = Json::parse(text->toStdString());
        if (!value.is_object()) {
            co_return std::nullopt;
        }
        if (const std::optional<qint64> savedAt = JsonRead::lenientInt(value, "savedAt")) {
            if (Clock::nowMillis() - *savedAt > kMaxAgeMs) {
                store.remove(key);
                co_return std::nullopt;
            }
        }
        HitlDraft draft;
        draft.note = JsonRead::lenientText(value, "note");
        if (const Json* edits = JsonRead::find(value, "editedPayload");
            edits && edits->is_array()) {
            JsonRead::requireWithinDepth(*edits, "editedPayload");
            draft.editedPayload = std::make_shared<const Json>(*edits);
        }
        if (draft.isEmpty()) {
            co_return std::nullopt;
        }
        co_return draft;
    } catch (const std::exception& error) {
        debugPrint(lcStore(), QStringLiteral("[HitlDraftCache] %1 failed for %2: %3")
                                  .arg(QLatin1String("load"), interruptId, errorText(error)));
    }
    co_return std::nullopt;
}

QCoro::Task<void> HitlDraftCache::clear(QString interruptId)
{
    try {
        if (!PreferencesStore::instance().remove(keyFor(interruptId))) {
            throw std::runtime_error("the store could not remove the entry");
        }
    } catch (const std::exception& error) {
        debugPrint(lcStore(), QStringLiteral("[HitlDraftCache] %1 failed for %2: %3")
                                  .arg(QLatin1String("clear"), interruptId, errorText(error)));
    }
    co_return;
}
