#include "state/settings/connection_settings_controller.h"

#include "config/location_scoped_products.h"
#include "services/net/translate_error.h"
#include "services/rest/connections/connection_settings_service.h"
#include "services/rest/connections/oauth_connection_service.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QMap>
#include <QSet>

#include <exception>
#include <utility>

namespace {

bool hasText(const std::optional<QString>& value)
{
    return value && !value->isEmpty();
}

// The text of a failure that is a standard exception; any other failure goes on to the caller.
QString whatOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    }
}

} // namespace

ConnectionSettingsController::ConnectionSettingsController(Params params, QObject* parent)
    : QObject(parent)
    , m_params(std::move(params))
{
}

ConnectionSettingsController::~ConnectionSettingsController()
{
    // The dropped callers resume from here, while every member is still there, and announce
    // nothing.
    blockSignals(true);
    m_load.cancel();
    m_save.cancel();
    m_sync.cancel();
    m_reconnect.cancel();
    blockSignals(false);
}

bool ConnectionSettingsController::listEq(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    const QSet<QString> left(a.begin(), a.end());
    const QSet<QString> right(b.begin(), b.end());
    return left.contains(right) && right.contains(left);
}

bool ConnectionSettingsController::isDirty() const
{
    if (!m_saved || !m_settings) {
        return false;
    }
    const ConnectionStreamSettings& a = *m_saved;
    const ConnectionStreamSettings& b = *m_settings;
    if (a.webhookMode() != b.webhookMode() ||
        a.aggregationWindowMinutes() != b.aggregationWindowMinutes() ||
        a.cadenceMinutes() != b.cadenceMinutes() || a.status() != b.status() ||
        !listEq(a.watchedSurfaces(), b.watchedSurfaces())) {
        return true;
    }
    return m_placeSelection && !listEq(*m_placeSelection, a.places());
}

bool ConnectionSettingsController::canSave() const
{
    if (isSaving() || !m_settings || !m_settings->id()) {
        return false;
    }
    return m_params.isFirstTimeSetup || isDirty();
}

bool ConnectionSettingsController::isLocationScoped() const
{
    return m_settings && m_settings->id() &&
           isLocationScopedProduct(m_params.product, m_settings->provider());
}

std::optional<QString> ConnectionSettingsController::calendarConnectionId() const
{
    if (!m_settings) {
        return std::nullopt;
    }
    const QString& tag = m_settings->schemaTag();
    if (tag != QLatin1String("gcal_event") && tag != QLatin1String("outlook_calendar_event")) {
        return std::nullopt;
    }
    return m_params.connectionId ? m_params.connectionId : m_settings->connectionId();
}

void ConnectionSettingsController::setWorking(ConnectionStreamSettings settings, bool newLayout)
{
    m_settings = std::move(settings);
    if (newLayout) {
        Q_EMIT changed();
    } else {
        Q_EMIT saveStateChanged();
    }
}

void ConnectionSettingsController::toggleSurface(const QString& key)
{
    if (!m_settings) {
        return;
    }
    QStringList watched = m_settings->watchedSurfaces();
    if (watched.contains(key)) {
        watched.removeAll(key);
    } else {
        watched.append(key);
    }
    setWorking(m_settings->copyWith({.watchedSurfaces = watched}), true);
}

void ConnectionSettingsController::setWebhookMode(const QString& mode)
{
    if (m_settings) {
        setWorking(m_settings->copyWith({.webhookMode = mode}), true);
    }
}

void ConnectionSettingsController::setAggregationWindow(int minutes)
{
    if (m_settings) {
        setWorking(m_settings->copyWith({.aggregationWindowMinutes = minutes}), false);
    }
}

void ConnectionSettingsController::setCadence(int minutes)
{
    if (m_settings) {
        setWorking(m_settings->copyWith({.cadenceMinutes = minutes}), false);
    }
}

void ConnectionSettingsController::setPlaceSelection(const QStringList& selection)
{
    m_placeSelection = selection;
    m_showPlaceHint = false;
    Q_EMIT changed();
}

void ConnectionSettingsController::showPlaceHint()
{
    m_showPlaceHint = true;
    Q_EMIT changed();
}

QCoro::Task<void> ConnectionSettingsController::load()
{
    auto read = co_await m_load.run([this] {
        if (hasText(m_params.connectionId)) {
            return ConnectionSettingsService::fetchByConnectionId(*m_params.connectionId);
        }
        return ConnectionSettingsService::fetchByProduct(m_params.product,
                                                         m_params.provider.value_or(QString()));
    });
    if (read.dropped()) {
        co_return;
    }
    if (read.failed()) {
        m_loadError = whatOf(read.error());
        m_loading = false;
        Q_EMIT changed();
        co_return;
    }
    std::optional<ConnectionStreamSettings> settings = std::move(read.value());
    QList<OperatorPlace> places;
    if (settings && settings->id() &&
        isLocationScopedProduct(m_params.product, settings->provider())) {
        auto placesRead =
            co_await m_load.run([] { return ConnectionSettingsService::fetchOperatorPlaces(); });
        if (placesRead.dropped()) {
            co_return;
        }
        if (placesRead.failed()) {
            m_loadError = whatOf(placesRead.error());
            m_loading = false;
            Q_EMIT changed();
            co_return;
        }
        places = std::move(placesRead.value());
    }
    m_saved = settings;
    m_settings = settings;
    m_places = places;
    m_placeSelection = m_params.isFirstTimeSetup || !settings
                           ? std::nullopt
                           : std::optional<QStringList>(settings->places());
    m_loading = false;
    m_loadError.reset();
    if (settings) {
        m_windowText.setText(QString::number(settings->aggregationWindowMinutes()));
    }
    Q_EMIT changed();
}

void ConnectionSettingsController::retry()
{
    m_loading = true;
    m_loadError.reset();
    Q_EMIT changed();
    AsyncErrors::detach(load());
}

QCoro::Task<void> ConnectionSettingsController::save()
{
    if (!m_settings || !canSave()) {
        co_return;
    }
    const ConnectionStreamSettings& working = *m_settings;
    ConnectionSettingsService::Patch patch{
        working.webhookMode(), working.aggregationWindowMinutes(), working.cadenceMinutes(),
        working.status(),      working.watchedSurfaces(),          m_placeSelection};
    const QString streamId = working.id().value_or(QString());
    auto saving =
        m_save.run([&] { return ConnectionSettingsService::patch(streamId, std::move(patch)); });
    Q_EMIT saveStateChanged();
    auto outcome = co_await std::move(saving);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        Q_EMIT changed();
        Q_EMIT saveFailed(friendlyErrorMessage(outcome.error()));
        co_return;
    }
    const ConnectionSettingsService::PatchResult result = std::move(outcome.value());
    bool isNew = false;
    if (m_params.isFirstTimeSetup && result.settings.id()) {
        auto attached = co_await m_save.run([&] {
            return ConnectionSettingsService::attachWidget(*result.settings.id(),
                                                           m_params.displayName);
        });
        if (attached.dropped()) {
            co_return;
        }
        if (attached.succeeded()) {
            isNew = attached.value().isNew();
        } else {
            debugPrint(lcConnectors(),
                       QStringLiteral("[ConnectionSettingsPage] attachWidget failed: ") +
                           whatOf(attached.error()));
        }
    }
    m_saved = result.settings;
    m_settings = result.settings;
    Q_EMIT changed();
    QString title = QStringLiteral("Saved");
    if (m_params.isFirstTimeSetup) {
        title = isNew ? QStringLiteral("I'll watch ") + m_params.displayName +
                            QStringLiteral(" on your dashboard.")
                      : QStringLiteral("Watching ") + m_params.displayName + QLatin1Char('.');
    }
    Q_EMIT saveSucceeded(title, result.cadenceAdjustment ? result.cadenceAdjustment->message()
                                                         : QString());
}

QCoro::Task<void> ConnectionSettingsController::syncNow()
{
    if (!hasText(m_params.connectionId)) {
        Q_EMIT syncUnknown();
        co_return;
    }
    if (isSyncing()) {
        co_return;
    }
    auto syncing =
        m_sync.run([this] { return ConnectionSettingsService::syncNow(*m_params.connectionId); });
    Q_EMIT changed();
    auto outcome = co_await std::move(syncing);
    if (outcome.dropped()) {
        co_return;
    }
    const bool synced = outcome.succeeded() && outcome.value();
    if (synced) {
        m_lastSyncedAt = Clock::nowSeconds();
    }
    Q_EMIT changed();
    Q_EMIT syncEnded(synced);
}

QCoro::Task<void> ConnectionSettingsController::reconnect()
{
    if (!m_settings || isReconnecting()) {
        co_return;
    }
    auto signingIn = m_reconnect.run([this] {
        return OAuthConnectionService::connect(m_settings->provider(), m_params.product);
    });
    Q_EMIT changed();
    auto outcome = co_await std::move(signingIn);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        Q_EMIT changed();
        const QString text = whatOf(outcome.error());
        if (!text.contains(QLatin1String("CANCELED")) &&
            !text.contains(QLatin1String("cancelled"))) {
            Q_EMIT reconnectFailed(QStringLiteral("Please try again."));
        }
        co_return;
    }
    const QMap<QString, QString>& result = outcome.value();
    if (result.value(QStringLiteral("status")) == QLatin1String("success")) {
        Q_EMIT reconnected();
        m_loading = true;
        m_loadError.reset();
        Q_EMIT changed();
        co_await load();
    } else {
        Q_EMIT changed();
        Q_EMIT reconnectFailed(result.value(QStringLiteral("message")));
    }
}
