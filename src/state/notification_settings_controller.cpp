#include "state/notification_settings_controller.h"

#include "repositories/notification_preferences_exception.h"
#include "repositories/voice_preferences_exception.h"
#include "utils/async_errors.h"

#include <QPointer>

#include <utility>

namespace {

using Json = nlohmann::ordered_json;

const QString kSaveFallback = QStringLiteral("I couldn't save that — try again.");

// Sends edits that no page waits for any more; the repository logs a failure.
QCoro::Task<void> sendUnattended(Json body)
{
    try {
        co_await NotificationPreferencesRepository().update(std::move(body));
    } catch (...) {
    }
}

NotificationPrefs withCategory(const NotificationPrefs& prefs, const QString& key,
                               const CategoryPrefs& values)
{
    NotificationPrefs::Categories categories = prefs.categories();
    bool replaced = false;
    for (auto& [existing, saved] : categories) {
        if (existing == key) {
            saved = values;
            replaced = true;
        }
    }
    if (!replaced) {
        categories.append({key, values});
    }
    return NotificationPrefs(
        NotificationPrefs::Fields{prefs.version(), std::move(categories), prefs.digest()});
}

} // namespace

NotificationSettingsController::NotificationSettingsController(QObject* parent)
    : QObject(parent)
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kSaveDebounce);
    connect(&m_debounce, &QTimer::timeout, this, &NotificationSettingsController::flush);
}

NotificationSettingsController::~NotificationSettingsController()
{
    m_debounce.stop();
    if (!m_pending.empty()) {
        AsyncErrors::detach(sendUnattended(std::exchange(m_pending, Json::object())));
    }
}

void NotificationSettingsController::start()
{
    AsyncErrors::detach(load());
    AsyncErrors::detach(loadTranscript());
}

QCoro::Task<void> NotificationSettingsController::load()
{
    QPointer self(this);
    m_loading = true;
    m_loadError.reset();
    Q_EMIT changed();
    std::optional<QString> failure;
    try {
        NotificationPreferencesResponse response = co_await m_repository.fetch();
        if (!self) {
            co_return;
        }
        m_prefs = std::move(response.prefs);
        m_catalog = std::move(response.catalog);
    } catch (const NotificationPreferencesException& error) {
        failure = error.message();
    } catch (...) {
        failure = QStringLiteral("I couldn't load your notification settings.");
    }
    if (!self) {
        co_return;
    }
    m_loadError = failure;
    m_loading = false;
    Q_EMIT changed();
}

CategoryPrefs
NotificationSettingsController::valuesFor(const NotificationCategoryCatalogEntry& entry) const
{
    if (m_prefs) {
        if (std::optional<CategoryPrefs> saved = m_prefs->category(entry.key())) {
            return *saved;
        }
    }
    const CategoryPrefs& defaults = entry.defaultChannels();
    return CategoryPrefs({.push = defaults.push(),
                          .email = defaults.email(),
                          .inApp = defaults.inApp(),
                          .minRelevanceScore = entry.defaultMinRelevance()
                                                   ? entry.defaultMinRelevance()
                                                   : defaults.minRelevanceScore()});
}

void NotificationSettingsController::changeCategory(const QString& key, const CategoryPrefs& values)
{
    if (!m_prefs) {
        return;
    }
    m_prefs = withCategory(*m_prefs, key, values);
    Json part = Json::object();
    part[key.toStdString()] = values.toJson();
    queueSave("categories", std::move(part));
    Q_EMIT changed();
}

void NotificationSettingsController::changeDigest(const DigestPrefs& digest)
{
    if (!m_prefs) {
        return;
    }
    m_prefs = NotificationPrefs(
        NotificationPrefs::Fields{m_prefs->version(), m_prefs->categories(), digest});
    queueSave("digest", digest.toJson());
    Q_EMIT changed();
}

QList<NotificationCategoryCatalogEntry>
NotificationSettingsController::configurableCategories() const
{
    QList<NotificationCategoryCatalogEntry> shown;
    for (const NotificationCategoryCatalogEntry& entry : m_catalog) {
        if (entry.userConfigurable()) {
            shown.append(entry);
        }
    }
    return shown;
}

void NotificationSettingsController::queueSave(const std::string& part, Json value)
{
    if (part == "categories" && m_pending.contains(part) && m_pending[part].is_object()) {
        for (auto& [key, entry] : value.items()) {
            m_pending[part][key] = std::move(entry);
        }
    } else {
        m_pending[part] = std::move(value);
    }
    m_debounce.start();
}

void NotificationSettingsController::flush()
{
    if (m_pending.empty()) {
        return;
    }
    Json body = std::exchange(m_pending, Json::object());
    const int sequence = ++m_lastSequence;
    ++m_savesInFlight;
    Q_EMIT changed();
    AsyncErrors::detach(send(std::move(body), sequence));
}

QCoro::Task<void> NotificationSettingsController::send(Json body, int sequence)
{
    QPointer self(this);
    std::optional<NotificationPrefs> saved;
    std::optional<QString> failure;
    try {
        saved = co_await m_repository.update(std::move(body));
    } catch (const NotificationPreferencesException& error) {
        failure = error.message();
    } catch (...) {
        failure = kSaveFallback;
    }
    if (!self) {
        co_return;
    }
    --m_savesInFlight;
    // A newer edit, waiting or in flight, is already on the page; the reply that answers it
    // brings the full document.
    if (saved && sequence == m_lastSequence && m_pending.empty()) {
        m_prefs = std::move(saved);
    }
    Q_EMIT changed();
    if (failure) {
        Q_EMIT saveFailed(*failure);
    }
}

QCoro::Task<void> NotificationSettingsController::loadTranscript()
{
    QPointer self(this);
    bool enabled = false;
    try {
        enabled = co_await m_voice.fetch();
    } catch (...) {
        co_return;
    }
    if (!self || m_transcriptSaving) {
        co_return;
    }
    m_transcriptDisclosure = enabled;
    Q_EMIT changed();
}

void NotificationSettingsController::changeTranscriptDisclosure(bool enabled)
{
    if (m_transcriptSaving) {
        return;
    }
    const bool previous = m_transcriptDisclosure;
    m_transcriptDisclosure = enabled;
    m_transcriptSaving = true;
    Q_EMIT changed();
    AsyncErrors::detach(saveTranscript(enabled, previous));
}

QCoro::Task<void> NotificationSettingsController::saveTranscript(bool enabled, bool previous)
{
    QPointer self(this);
    std::optional<bool> saved;
    std::optional<QString> failure;
    try {
        saved = co_await m_voice.update(enabled);
    } catch (const VoicePreferencesException& error) {
        failure = error.message();
    } catch (...) {
        failure = kSaveFallback;
    }
    if (!self) {
        co_return;
    }
    m_transcriptDisclosure = saved ? *saved : previous;
    m_transcriptSaving = false;
    Q_EMIT changed();
    if (failure) {
        Q_EMIT saveFailed(*failure);
    }
}
