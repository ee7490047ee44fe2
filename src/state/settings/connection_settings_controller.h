#pragma once

#include "models/connection_stream_settings.h"
#include "models/operator_place.h"
#include "services/net/request_scope.h"
#include "utils/text_controller.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

// The state of the settings of one connected account's watch: the stream's settings as saved and
// as edited, the places the account may cover with the user's choice among them, and the calls
// that save them, sync the account and reconnect it. The pending save, sync and reconnect are the
// busy flags. Every change ends in changed(); an edit of a field that needs no new layout ends in
// saveStateChanged() instead; the outcome of each call is announced for the page's toasts.
//
// Lifetime: owned by its page. Destroying it aborts the load, save, sync and reconnect still
// running; nothing is announced after. UI thread only.
class ConnectionSettingsController final : public QObject {
    Q_OBJECT
public:
    struct Params {
        QString displayName;
        std::optional<QString> connectionId = {};
        std::optional<QString> provider = {};
        std::optional<QString> product = {};
        bool isConnected = true;
        bool isFirstTimeSetup = false;
    };

    explicit ConnectionSettingsController(Params params, QObject* parent = nullptr);
    ~ConnectionSettingsController() override;

    [[nodiscard]] const Params& params() const { return m_params; }
    // Before the first load ends, and while a load runs.
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& loadError() const { return m_loadError; }
    [[nodiscard]] const std::optional<ConnectionStreamSettings>& saved() const { return m_saved; }
    [[nodiscard]] const std::optional<ConnectionStreamSettings>& settings() const
    {
        return m_settings;
    }
    [[nodiscard]] const QList<OperatorPlace>& places() const { return m_places; }
    [[nodiscard]] const std::optional<QStringList>& placeSelection() const
    {
        return m_placeSelection;
    }
    [[nodiscard]] bool showsPlaceHint() const { return m_showPlaceHint; }
    [[nodiscard]] bool isSaving() const { return m_save.isPending(); }
    [[nodiscard]] bool isSyncing() const { return m_sync.isPending(); }
    [[nodiscard]] bool isReconnecting() const { return m_reconnect.isPending(); }
    // Seconds since the epoch (Clock) of the last successful "Sync now" of this page.
    [[nodiscard]] const std::optional<qint64>& lastSyncedAt() const { return m_lastSyncedAt; }
    // The aggregation window as typed.
    [[nodiscard]] TextController& windowText() { return m_windowText; }

    [[nodiscard]] bool isDirty() const;
    [[nodiscard]] bool canSave() const;
    [[nodiscard]] bool isLocationScoped() const;
    // The connection whose calendars are offered, if the stream is a calendar's.
    [[nodiscard]] std::optional<QString> calendarConnectionId() const;

    // Equal as sets of the same length.
    [[nodiscard]] static bool listEq(const QStringList& a, const QStringList& b);

    // The user's edits.
    void toggleSurface(const QString& key);
    void setWebhookMode(const QString& mode);
    void setAggregationWindow(int minutes);
    void setCadence(int minutes);
    void setPlaceSelection(const QStringList& selection);
    // Asks for a place before saving.
    void showPlaceHint();

    QCoro::Task<void> load();
    // Shows the skeleton again and loads.
    void retry();
    // Sends the edits; nothing unless canSave(). In first-time setup a card is put on the home
    // dashboard after the save.
    QCoro::Task<void> save();
    // Nothing while a sync runs; without a connection id, syncUnknown().
    QCoro::Task<void> syncNow();
    // Nothing while a reconnect runs or before the settings are loaded.
    QCoro::Task<void> reconnect();

Q_SIGNALS:
    void changed();
    void saveStateChanged();
    // `title` and `message` for the success toast (`message` may be empty).
    void saveSucceeded(const QString& title, const QString& message);
    void saveFailed(const QString& message);
    void syncUnknown();
    void syncEnded(bool synced);
    void reconnected();
    // Not announced when the user cancelled the sign-in.
    void reconnectFailed(const QString& message);

private:
    void setWorking(ConnectionStreamSettings settings, bool newLayout);

    Params m_params;
    std::optional<ConnectionStreamSettings> m_saved;
    std::optional<ConnectionStreamSettings> m_settings;
    QList<OperatorPlace> m_places;
    std::optional<QStringList> m_placeSelection;
    bool m_showPlaceHint = false;
    bool m_loading = true;
    std::optional<QString> m_loadError;
    std::optional<qint64> m_lastSyncedAt;
    TextController m_windowText;
    PendingRequest m_load;
    PendingRequest m_save;
    PendingRequest m_sync;
    PendingRequest m_reconnect;
};
