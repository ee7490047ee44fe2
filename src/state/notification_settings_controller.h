#pragma once

#include "models/category_prefs.h"
#include "models/digest_prefs.h"
#include "models/notification_category_catalog_entry.h"
#include "models/notification_prefs.h"
#include "repositories/notification_preferences_repository.h"
#include "repositories/voice_preferences_repository.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>

// The state of the notification settings page: the saved preferences with the catalogue of
// categories, the edits waiting to be sent and the call-notes flag. Every edit shows at once;
// edits are sent as one partial PUT after 300 ms without a further edit. UI thread only.
//
// Lifetime: owned by the page. Destroying the controller sends the edits still waiting (the
// user saw them applied), without waiting for the reply.
class NotificationSettingsController final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSaveDebounce{300};

    explicit NotificationSettingsController(QObject* parent = nullptr);
    ~NotificationSettingsController() override;

    // The load and the call-notes load, neither awaited.
    void start();
    // Fetches the preferences and the catalogue; failures end in loadError(). Never throws.
    QCoro::Task<void> load();

    // The channels shown for `entry`: the saved ones, else the catalogue's defaults with the
    // default threshold as score.
    [[nodiscard]] CategoryPrefs valuesFor(const NotificationCategoryCatalogEntry& entry) const;
    // Shows `values` for the category at once and queues them for saving. Ignored while nothing
    // is loaded.
    void changeCategory(const QString& key, const CategoryPrefs& values);
    // The same for the digest, which is always sent with all four keys.
    void changeDigest(const DigestPrefs& digest);
    // Saves the call-notes flag at once; a failure puts the previous flag back.
    void changeTranscriptDisclosure(bool enabled);

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& loadError() const { return m_loadError; }
    [[nodiscard]] const std::optional<NotificationPrefs>& preferences() const { return m_prefs; }
    [[nodiscard]] const QList<NotificationCategoryCatalogEntry>& catalog() const
    {
        return m_catalog;
    }
    // The catalogue entries the user may change, in catalogue order.
    [[nodiscard]] QList<NotificationCategoryCatalogEntry> configurableCategories() const;
    // True while any notification save is in flight (never for the call-notes switch).
    [[nodiscard]] bool isSaving() const { return m_savesInFlight > 0; }
    [[nodiscard]] bool transcriptDisclosure() const { return m_transcriptDisclosure; }
    [[nodiscard]] bool isTranscriptSaving() const { return m_transcriptSaving; }
    // The edits not yet sent, by part ("categories", "digest").
    [[nodiscard]] const nlohmann::ordered_json& pendingChanges() const { return m_pending; }

Q_SIGNALS:
    // Any of the state above changed.
    void changed();
    // A save failed; `message` is for the user (shown as a snack bar).
    void saveFailed(const QString& message);

private:
    void queueSave(const std::string& part, nlohmann::ordered_json value);
    void flush();
    QCoro::Task<void> send(nlohmann::ordered_json body, int sequence);
    QCoro::Task<void> loadTranscript();
    QCoro::Task<void> saveTranscript(bool enabled, bool previous);

    NotificationPreferencesRepository m_repository;
    VoicePreferencesRepository m_voice;
    bool m_loading = true;
    std::optional<QString> m_loadError;
    std::optional<NotificationPrefs> m_prefs;
    QList<NotificationCategoryCatalogEntry> m_catalog;
    nlohmann::ordered_json m_pending = nlohmann::ordered_json::object();
    QTimer m_debounce;
    int m_savesInFlight = 0;
    // The number of the latest flush; a reply is adopted only when it answers that flush and no
    // edit has been made since.
    int m_lastSequence = 0;
    bool m_transcriptDisclosure = false;
    bool m_transcriptSaving = false;
};
