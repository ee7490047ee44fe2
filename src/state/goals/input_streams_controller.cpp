#include "state/goals/input_streams_controller.h"

#include "services/app_wide/entity_refresh_bus.h"
#include "services/net/translate_error.h"
#include "utils/async_errors.h"

#include <QPair>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

constexpr qint64 kDefaultWindowMinutes = 10;
constexpr qint64 kDefaultCadenceMinutes = 60;
constexpr qint64 kMinutesPerDay = 1440;
constexpr qint64 kMinutesPerHour = 60;

qint64 streamsWindowOf(const InputStreamRow& row)
{
    return row.aggregationWindowMinutes().value_or(kDefaultWindowMinutes);
}

bool streamsIsRealtime(const InputStreamRow& row)
{
    return row.webhookMode() == InputStreamWebhookMode::realtime;
}

QString streamsTrimmed(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

// The rules page's scope key for the streams of one provider; none for a provider it has no
// key for.
std::optional<QString> streamsScopeKey(const std::optional<QString>& provider)
{
    if (!provider || provider->isEmpty()) {
        return std::nullopt;
    }
    switch (inputStreamProviderFromWire(*provider)) {
    case InputStreamProvider::twitter:
    case InputStreamProvider::youtube:
    case InputStreamProvider::linkedin:
    case InputStreamProvider::reddit:
    case InputStreamProvider::instagram:
    case InputStreamProvider::facebook:
    case InputStreamProvider::news:
        return QStringLiteral("watch:") +
               inputStreamProviderWire(inputStreamProviderFromWire(*provider));
    case InputStreamProvider::metaAds:
        return QStringLiteral("watch:meta-ads");
    default:
        return std::nullopt;
    }
}

} // namespace

namespace InputStreamText {

QString providerLabel(InputStreamProvider provider)
{
    switch (provider) {
    case InputStreamProvider::twitter:
        return QStringLiteral("Twitter");
    case InputStreamProvider::youtube:
        return QStringLiteral("YouTube");
    case InputStreamProvider::linkedin:
        return QStringLiteral("LinkedIn");
    case InputStreamProvider::reddit:
        return QStringLiteral("Reddit");
    case InputStreamProvider::instagram:
        return QStringLiteral("Instagram");
    case InputStreamProvider::facebook:
        return QStringLiteral("Facebook");
    case InputStreamProvider::metaAds:
        return QStringLiteral("Meta Ads");
    case InputStreamProvider::news:
        return QStringLiteral("News");
    case InputStreamProvider::rtspCamera:
        return QStringLiteral("RTSP camera");
    case InputStreamProvider::email:
        return QStringLiteral("Email");
    case InputStreamProvider::connection:
        return QStringLiteral("Connected source");
    case InputStreamProvider::manualCsv:
        return QStringLiteral("CSV upload");
    case InputStreamProvider::webhookGeneric:
        break;
    }
    return QStringLiteral("Webhook");
}

QString statusLabel(InputStreamRowStatus status)
{
    switch (status) {
    case InputStreamRowStatus::active:
        return QStringLiteral("Watching");
    case InputStreamRowStatus::paused:
        return QStringLiteral("Paused");
    case InputStreamRowStatus::failed:
        return QStringLiteral("Failing");
    case InputStreamRowStatus::archived:
        break;
    }
    return QStringLiteral("Stopped");
}

QString formatSource(InputStreamProvider provider, const QString& source)
{
    const QString trimmed = source.trimmed();
    QString mark;
    if (provider == InputStreamProvider::twitter || provider == InputStreamProvider::instagram) {
        mark = QStringLiteral("@");
    } else if (provider == InputStreamProvider::reddit) {
        mark = QStringLiteral("r/");
    }
    if (mark.isEmpty() || trimmed.startsWith(mark)) {
        return trimmed;
    }
    return mark + trimmed;
}

QString focalHeading(const InputStreamRow& row)
{
    const QString provider = providerLabel(row.provider());
    const QString display = streamsTrimmed(row.displayName());
    if (!display.isEmpty()) {
        return provider + QStringLiteral(" — ") + display;
    }
    if (!row.source().trimmed().isEmpty()) {
        return provider + QStringLiteral(" — ") + formatSource(row.provider(), row.source());
    }
    return row.name().isEmpty() ? provider : row.name();
}

QString cadenceLine(const InputStreamRow& row)
{
    switch (row.kind()) {
    case InputStreamKind::webhook: {
        if (streamsIsRealtime(row)) {
            return QStringLiteral("Push, real-time");
        }
        const qint64 window = streamsWindowOf(row);
        if (window == kDefaultWindowMinutes) {
            return QStringLiteral("Push, batched every 10 min (Keld default)");
        }
        return QStringLiteral("Push, batched every ") + QString::number(window) +
               QStringLiteral(" min");
    }
    case InputStreamKind::poll: {
        if (!row.cadenceMinutes()) {
            return QStringLiteral("Checking on a cadence");
        }
        const qint64 minutes = *row.cadenceMinutes();
        if (minutes % kMinutesPerDay == 0 && minutes != 0) {
            const qint64 days = minutes / kMinutesPerDay;
            return days == 1 ? QStringLiteral("Checking every day")
                             : QStringLiteral("Checking every ") + QString::number(days) +
                                   QStringLiteral(" days");
        }
        if (minutes % kMinutesPerHour != 0 || minutes == 0) {
            return QStringLiteral("Checking every ") + QString::number(minutes) +
                   QStringLiteral(" min");
        }
        const qint64 hours = minutes / kMinutesPerHour;
        return hours == 1 ? QStringLiteral("Checking every hour")
                          : QStringLiteral("Checking every ") + QString::number(hours) +
                                QStringLiteral(" hours");
    }
    case InputStreamKind::clock:
        return QStringLiteral("On a schedule");
    case InputStreamKind::push:
        return QStringLiteral("Stay connected");
    case InputStreamKind::manual:
        break;
    }
    return QStringLiteral("When you upload");
}

QString howLabel(InputStreamKind kind)
{
    switch (kind) {
    case InputStreamKind::webhook:
        return QStringLiteral("Push (webhook)");
    case InputStreamKind::poll:
        return QStringLiteral("Poll");
    case InputStreamKind::clock:
        return QStringLiteral("Scheduled");
    case InputStreamKind::push:
        return QStringLiteral("Live connection");
    case InputStreamKind::manual:
        break;
    }
    return QStringLiteral("Manual upload");
}

const QList<qint64>& cadenceChoices()
{
    static const QList<qint64> choices{15, 30, 60, 360, 1440};
    return choices;
}

QString cadenceChoiceLabel(qint64 minutes)
{
    switch (minutes) {
    case 15:
        return QStringLiteral("Every 15 min");
    case 30:
        return QStringLiteral("Every 30 min");
    case 60:
        return QStringLiteral("Every hour");
    case 360:
        return QStringLiteral("Every 6 hours");
    case 1440:
        return QStringLiteral("Every 24 hours");
    default:
        return QStringLiteral("Every ") + QString::number(minutes) + QStringLiteral(" min");
    }
}

QList<QPair<QString, QString>> detailLines(const InputStreamRow& row)
{
    QList<QPair<QString, QString>> lines;
    lines.append({QStringLiteral("Provider"), providerLabel(row.provider())});
    lines.append(
        {QStringLiteral("Source"), row.source().isEmpty() ? QStringLiteral("—") : row.source()});
    lines.append({QStringLiteral("How"), howLabel(row.kind())});
    if (row.kind() == InputStreamKind::poll && row.cadenceMinutes()) {
        lines.append({QStringLiteral("Cadence"),
                      QString::number(*row.cadenceMinutes()) + QStringLiteral(" min")});
    }
    if (row.kind() == InputStreamKind::webhook) {
        const bool realtime = streamsIsRealtime(row);
        lines.append({QStringLiteral("Mode"),
                      realtime ? QStringLiteral("Real-time") : QStringLiteral("Batched")});
        if (!realtime) {
            lines.append({QStringLiteral("Window"),
                          QString::number(streamsWindowOf(row)) + QStringLiteral(" min")});
        }
    }
    if (!row.tags().isEmpty()) {
        lines.append({QStringLiteral("Tags"), row.tags().join(QStringLiteral(", "))});
    }
    if (row.subjectId()) {
        const QString name = streamsTrimmed(row.subjectName());
        lines.append(
            {QStringLiteral("Anchored to"), name.isEmpty() ? QStringLiteral("a subject") : name});
    }
    return lines;
}

} // namespace InputStreamText

InputStreamsController::InputStreamsController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_repository(std::move(inputs.repository))
    , m_provider(std::move(inputs.provider))
    , m_health(std::move(inputs.health))
    , m_bus(inputs.bus)
{
    if (m_bus) {
        m_seen = m_bus->sourceAdaptersVersion();
        connect(m_bus, &EntityRefreshBus::changed, this, [this] { onBusChanged(); });
    }
}

InputStreamsController::~InputStreamsController() = default;

void InputStreamsController::onBusChanged()
{
    const qint64 version = m_bus->sourceAdaptersVersion();
    if (version == m_seen) {
        return;
    }
    m_seen = version;
    AsyncErrors::detach(load());
}

QCoro::Task<void> InputStreamsController::load()
{
    m_loading = true;
    m_error.clear();
    Q_EMIT changed();
    const InputStreamRepository repository = m_repository;
    const std::optional<QString> provider =
        m_provider && !m_provider->isEmpty() ? m_provider : std::nullopt;
    const QString status = statusFilter();
    auto loading = m_load.run(
        [repository, provider, status] { return repository.listStreams(provider, status); });
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    if (outcome.failed()) {
        m_error = friendlyErrorMessage(outcome.error());
    } else {
        m_streams = std::move(outcome.value().rows);
    }
    Q_EMIT changed();
}

InputStreamsController::Phase InputStreamsController::phase() const
{
    if (m_loading) {
        return Phase::loading;
    }
    if (!m_error.isEmpty()) {
        return Phase::error;
    }
    return m_streams.isEmpty() ? Phase::empty : Phase::content;
}

bool InputStreamsController::needsAttention() const
{
    return m_health == QStringLiteral("needs-attention");
}

QString InputStreamsController::statusFilter() const
{
    return needsAttention() ? QStringLiteral("FAILED,PAUSED") : QStringLiteral("ACTIVE,PAUSED");
}

QString InputStreamsController::title() const
{
    if (needsAttention()) {
        return QStringLiteral("System alerts");
    }
    if (!m_provider || m_provider->isEmpty()) {
        return QStringLiteral("Sources I'm watching");
    }
    return InputStreamText::providerLabel(inputStreamProviderFromWire(*m_provider)) +
           QStringLiteral(" — what I'm watching");
}

void InputStreamsController::setSearchText(const QString& text)
{
    if (text == m_search) {
        return;
    }
    m_search = text;
    Q_EMIT changed();
}

bool InputStreamsController::matchesSearch(const InputStreamRow& row) const
{
    const QString query = m_search.trimmed().toLower();
    if (query.isEmpty()) {
        return true;
    }
    return InputStreamText::focalHeading(row).toLower().contains(query) ||
           InputStreamText::providerLabel(row.provider()).toLower().contains(query) ||
           row.source().toLower().contains(query);
}

QList<InputStreamRow> InputStreamsController::displayedStreams() const
{
    QList<InputStreamRow> shown;
    for (const InputStreamRow& row : m_streams) {
        if (matchesSearch(row)) {
            shown.append(row);
        }
    }
    return shown;
}

void InputStreamsController::toggleExpanded(const QString& id)
{
    if (!m_expanded.remove(id)) {
        m_expanded.insert(id);
    }
    Q_EMIT changed();
}

QList<InputStreamsController::Action> InputStreamsController::menuActions(const InputStreamRow& row)
{
    QList<Action> actions;
    const InputStreamRowStatus status = row.status();
    const bool archived = status == InputStreamRowStatus::archived;
    if (status != InputStreamRowStatus::paused && !archived) {
        actions.append(Action::pause);
    }
    if (status == InputStreamRowStatus::paused) {
        actions.append(Action::resume);
    }
    if (row.kind() == InputStreamKind::poll && !archived) {
        actions.append(Action::changeCadence);
    }
    if (!archived) {
        actions.append(Action::stop);
    }
    return actions;
}

qint64 InputStreamsController::currentCadence(const InputStreamRow& row)
{
    return row.cadenceMinutes().value_or(kDefaultCadenceMinutes);
}

const InputStreamRow* InputStreamsController::streamById(const QString& id) const
{
    const auto found = std::find_if(m_streams.cbegin(), m_streams.cend(),
                                    [&id](const InputStreamRow& row) { return row.id() == id; });
    return found == m_streams.cend() ? nullptr : &*found;
}

QCoro::Task<void> InputStreamsController::act(QString id, std::function<QCoro::Task<bool>()> call,
                                              QString success, QString failure)
{
    if (m_busy.contains(id)) {
        co_return;
    }
    m_busy.insert(id);
    Q_EMIT changed();
    auto acting = m_actions.run(std::move(call));
    auto outcome = co_await std::move(acting);
    if (outcome.dropped()) {
        co_return;
    }
    m_busy.remove(id);
    const bool succeeded = outcome.succeeded() && outcome.value();
    Q_EMIT feedback(succeeded ? success : failure, succeeded);
    Q_EMIT changed();
    if (succeeded && m_bus) {
        // This list, and every other that watches sources, loads again.
        m_bus->notifySourceAdaptersChanged();
    }
}

QCoro::Task<void> InputStreamsController::pause(QString id)
{
    const InputStreamRepository repository = m_repository;
    auto acting = act(
        id, [repository, id] { return repository.pauseStream(id); },
        QStringLiteral("Paused — I'll stop checking until you resume."),
        QStringLiteral("I couldn't pause that one — please try again."));
    co_await std::move(acting);
}

QCoro::Task<void> InputStreamsController::resume(QString id)
{
    const InputStreamRepository repository = m_repository;
    auto acting = act(
        id, [repository, id] { return repository.resumeStream(id); },
        QStringLiteral("Resumed — back to watching."),
        QStringLiteral("I couldn't resume that one — please try again."));
    co_await std::move(acting);
}

QCoro::Task<void> InputStreamsController::changeCadence(QString id, qint64 minutes)
{
    const InputStreamRow* row = streamById(id);
    if (!row || currentCadence(*row) == minutes) {
        co_return;
    }
    const InputStreamRepository repository = m_repository;
    auto acting = act(
        id, [repository, id, minutes] { return repository.patchStream(id, std::nullopt, minutes); },
        QStringLiteral("I'll check this one ") +
            InputStreamText::cadenceChoiceLabel(minutes).toLower() + u'.',
        QStringLiteral("I couldn't update the cadence — please try again."));
    co_await std::move(acting);
}

QCoro::Task<void> InputStreamsController::stop(QString id)
{
    const InputStreamRow* row = streamById(id);
    const QString name = row ? row->name() : QString();
    const InputStreamRepository repository = m_repository;
    auto acting = act(
        id, [repository, id] { return repository.archiveStream(id); },
        QStringLiteral("Stopped watching ") + name + u'.',
        QStringLiteral("I couldn't stop that one — please try again."));
    co_await std::move(acting);
}

bool InputStreamsController::rulesLinkVisible() const
{
    const bool tracking =
        std::any_of(m_streams.cbegin(), m_streams.cend(),
                    [](const InputStreamRow& row) { return row.trackingBehavior(); });
    return tracking && boundRuleCount() > 0;
}

qsizetype InputStreamsController::boundRuleCount() const
{
    QSet<QString> ids;
    for (const InputStreamRow& row : m_streams) {
        for (const BoundDecisionSummary& rule : row.boundDecisions()) {
            ids.insert(rule.id());
        }
    }
    return ids.size();
}

QString InputStreamsController::rulesLocation() const
{
    const std::optional<QString> key = streamsScopeKey(m_provider);
    return key ? QStringLiteral("/decisions?scope=") + *key : QStringLiteral("/decisions");
}

Json InputStreamsController::listItem(const InputStreamRow& row)
{
    Json item = Json::object();
    item["id"] = row.id().toStdString();
    item["name"] = InputStreamText::focalHeading(row).toStdString();
    item["provider"] = InputStreamText::providerLabel(row.provider()).toStdString();
    item["status"] = inputStreamRowStatusWire(row.status()).toLower().toStdString();
    item["kind"] = inputStreamKindWire(row.kind()).toLower().toStdString();
    if (row.cadenceMinutes()) {
        item["cadenceMinutes"] = *row.cadenceMinutes();
    }
    const QString anchored = streamsTrimmed(row.subjectName());
    if (!anchored.isEmpty()) {
        item["anchoredTo"] = anchored.toStdString();
    }
    return item;
}

QString InputStreamsController::listSummary(const QList<InputStreamRow>& rows)
{
    qsizetype active = 0;
    qsizetype paused = 0;
    qsizetype failing = 0;
    for (const InputStreamRow& row : rows) {
        active += row.status() == InputStreamRowStatus::active ? 1 : 0;
        paused += row.status() == InputStreamRowStatus::paused ? 1 : 0;
        failing += row.status() == InputStreamRowStatus::failed ? 1 : 0;
    }
    QStringList parts;
    if (active > 0) {
        parts.append(QString::number(active) + QStringLiteral(" active"));
    }
    if (paused > 0) {
        parts.append(QString::number(paused) + QStringLiteral(" paused"));
    }
    if (failing > 0) {
        parts.append(QString::number(failing) + QStringLiteral(" failing"));
    }
    return parts.join(QStringLiteral(", "));
}
