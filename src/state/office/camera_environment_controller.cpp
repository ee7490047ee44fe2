#include "state/office/camera_environment_controller.h"

#include "utils/async_errors.h"
#include "utils/clock.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

CameraEnvironmentController::CameraEnvironmentController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
    if (!m_inputs.timers) {
        m_inputs.timers = LeaseTimers::qtTimers();
    }
}

CameraEnvironmentController::~CameraEnvironmentController()
{
    stopPolling();
}

void CameraEnvironmentController::start()
{
    workspaceChanged();
}

void CameraEnvironmentController::workspaceChanged()
{
    const std::optional<QString> persona =
        m_inputs.personaLayoutId ? m_inputs.personaLayoutId() : std::nullopt;
    if (m_loadedOnce && persona == m_loadedPersona) {
        return;
    }
    m_loadedOnce = true;
    m_loadedPersona = persona;
    load(persona);
}

void CameraEnvironmentController::load(const std::optional<QString>& personaLayoutId)
{
    QList<CameraFeed> feeds =
        m_inputs.feedsFor ? m_inputs.feedsFor(personaLayoutId) : QList<CameraFeed>();
    std::optional<QString> selection;
    if (!feeds.isEmpty()) {
        selection = feeds.first().id;
        if (m_inputs.cameraId) {
            for (const CameraFeed& feed : std::as_const(feeds)) {
                if (feed.id == *m_inputs.cameraId) {
                    selection = feed.id;
                    break;
                }
            }
        }
    }
    m_feeds = std::move(feeds);
    m_selectedId = selection;
    m_reading.reset();
    m_unreachable = false;
    m_loading = false;
    if (const std::optional<CameraFeed> feed = selectedFeed()) {
        startPolling(feed->cameraKey);
    } else {
        stopPolling();
    }
    Q_EMIT changed();
}

std::optional<CameraFeed> CameraEnvironmentController::selectedFeed() const
{
    if (!m_selectedId || m_feeds.isEmpty()) {
        return std::nullopt;
    }
    for (const CameraFeed& feed : m_feeds) {
        if (feed.id == *m_selectedId) {
            return feed;
        }
    }
    return m_feeds.first();
}

void CameraEnvironmentController::select(const QString& id)
{
    selectFeed(id);
}

void CameraEnvironmentController::setRouteCameraId(const std::optional<QString>& cameraId)
{
    if (!cameraId || cameraId->isEmpty() || cameraId == m_inputs.cameraId) {
        return;
    }
    m_inputs.cameraId = cameraId;
    if (!m_loading) {
        selectFeed(*cameraId);
    }
}

void CameraEnvironmentController::selectFeed(const QString& id)
{
    if (m_selectedId == id || m_feeds.isEmpty()) {
        return;
    }
    m_selectedId = id;
    m_reading.reset();
    m_unreachable = false;
    if (const std::optional<CameraFeed> feed = selectedFeed()) {
        startPolling(feed->cameraKey);
    }
    Q_EMIT changed();
}

void CameraEnvironmentController::stopPolling()
{
    ++m_pollGeneration;
    m_poll.reset();
    m_retired.reset();
}

void CameraEnvironmentController::startPolling(const QString& cameraKey)
{
    stopPolling();
    m_fastLeft = kFastTicks;
    AsyncErrors::detach(fetchLive(cameraKey));
    const quint64 generation = m_pollGeneration;
    m_poll =
        m_inputs.timers->start(std::chrono::milliseconds(kFastPollMs), true,
                               [this, generation, cameraKey] { fastTick(generation, cameraKey); });
}

void CameraEnvironmentController::fastTick(quint64 generation, const QString& cameraKey)
{
    if (generation != m_pollGeneration || m_retired) {
        return;
    }
    AsyncErrors::detach(fetchLive(cameraKey));
    // Judged on the reading held now: the fetch just started has not answered.
    const bool running = m_reading && m_reading->isRunning();
    if (!running && --m_fastLeft > 0) {
        return;
    }
    // This callback runs inside the timer being replaced: keep it until the next tick.
    m_retired = std::move(m_poll);
    m_poll = m_inputs.timers->start(std::chrono::milliseconds(kSlowPollMs), true,
                                    [this, generation, cameraKey] {
                                        if (generation != m_pollGeneration) {
                                            return;
                                        }
                                        m_retired.reset();
                                        AsyncErrors::detach(fetchLive(cameraKey));
                                    });
}

QCoro::Task<void> CameraEnvironmentController::fetchLive(QString cameraKey)
{
    const QPointer<CameraEnvironmentController> self(this);
    const quint64 generation = m_pollGeneration;
    const quint64 serial = ++m_fetchSerial;
    auto fetching = m_inputs.fetch(cameraKey, QPointer<QObject>(this));
    const std::optional<CameraLiveMetrics> reading = co_await std::move(fetching);
    if (!self || generation != m_pollGeneration || serial < m_appliedSerial) {
        co_return;
    }
    m_appliedSerial = serial;
    m_reading = reading;
    m_unreachable = !reading.has_value();
    Q_EMIT changed();
}

CameraEnvironmentController::Status CameraEnvironmentController::status() const
{
    if (m_reading && m_reading->isRunning()) {
        return Status::live;
    }
    if (m_unreachable) {
        return Status::offline;
    }
    return m_reading ? Status::idle : Status::connecting;
}

QString CameraEnvironmentController::statusLabel(Status status)
{
    switch (status) {
    case Status::live:
        return u"Live"_s;
    case Status::offline:
        return u"Camera offline"_s;
    case Status::connecting:
        return u"Connecting"_s;
    case Status::idle:
        return u"Camera idle"_s;
    }
    return {};
}

QString CameraEnvironmentController::subtitle() const
{
    QStringList areas;
    for (const CameraFeed& feed : m_feeds) {
        if (!areas.contains(feed.area)) {
            areas.append(feed.area);
        }
    }
    if (areas.size() == 1) {
        return areas.first();
    }
    return QString::number(m_feeds.size()) + u" cameras across "_s + QString::number(areas.size()) +
           u" areas"_s;
}

QString CameraEnvironmentController::ago(qint64 seconds)
{
    if (seconds < 60) {
        return QString::number(std::max<qint64>(0, seconds)) + u"s ago"_s;
    }
    if (seconds < 3600) {
        return QString::number(seconds / 60) + u"m ago"_s;
    }
    return QString::number(seconds / 3600) + u"h ago"_s;
}

QString CameraEnvironmentController::caption(const CameraFeed& feed) const
{
    QString text = feed.area + u" · "_s + feed.label;
    if (m_reading && m_reading->isRunning()) {
        if (!m_reading->lastUpdated) {
            return text + u" · live"_s;
        }
        const qint64 age =
            (Clock::nowMillis() - m_reading->lastUpdated->toMSecsSinceEpoch()) / 1000;
        return text + u" · live · "_s + ago(age);
    }
    if (m_unreachable) {
        return text + u" · can't reach the camera"_s;
    }
    if (!m_reading) {
        return text + u" · connecting…"_s;
    }
    return text + u" · camera idle — no feed running"_s;
}

QList<CameraMetric> CameraEnvironmentController::metricsFor(const CameraFeed& feed) const
{
    if (!m_reading || !m_reading->isRunning()) {
        return feed.metrics;
    }
    QList<CameraMetric> metrics;
    for (const CameraMetric& metric : feed.metrics) {
        if (!metric.liveKey) {
            metrics.append(metric);
            continue;
        }
        int figure = 0;
        switch (*metric.liveKey) {
        case CameraLiveKey::people:
            figure = m_reading->totalHumans;
            break;
        case CameraLiveKey::birds:
            figure = m_reading->totalChickens;
            break;
        case CameraLiveKey::activity:
            figure = m_reading->avgHumanActivityScore;
            break;
        case CameraLiveKey::alerts:
            figure = m_reading->alertCount;
            break;
        }
        metrics.append(metric.withValue(QString::number(figure)));
    }
    return metrics;
}

QList<CameraZone> CameraEnvironmentController::zonesFor(const CameraFeed& feed) const
{
    if (!m_reading || !m_reading->isRunning() || m_reading->zoneOccupancy.isEmpty()) {
        return feed.zones;
    }
    QList<CameraZone> zones;
    for (const CameraZone& zone : feed.zones) {
        zones.append({zone.name, m_reading->zoneOccupancy.value(zone.name, 0)});
    }
    return zones;
}
