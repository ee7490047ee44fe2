#include "services/rest/pending_actions/pending_actions_for_thread_service.h"

#include "services/net/dio_client.h"
#include "services/net/repository_conventions.h"
#include "services/rest/pending_actions/pending_action_api_error.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"
#include "utils/single_flight.h"

#include <QPointer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

namespace {

using Json = nlohmann::ordered_json;

const QString kTag = QStringLiteral("PendingActionsForThreadService");
const QString kStatuses = QStringLiteral("PENDING,APPROVED,REJECTED,EXPIRED,SUPERSEDED");

enum class Verdict { approve, decline };

} // namespace

// What the service and its calls under way share.
struct PendingActionsThreadState {
    QString platform;
    QString threadId;
    QList<PendingActionSnapshot> items;
    bool hasLoaded = false;
    bool disposed = false;
    QSet<QString> inFlight;
    SingleFlight<void> refreshFlight;
    QPointer<PendingActionsForThreadService> owner;

    void notify()
    {
        if (!disposed && owner) {
            Q_EMIT owner->changed();
        }
    }

    // Every item of the snapshot's id becomes the snapshot; without one it is appended.
    void replace(const PendingActionSnapshot& snapshot)
    {
        if (disposed) {
            return;
        }
        QList<PendingActionSnapshot> next;
        next.reserve(items.size() + 1);
        bool matched = false;
        for (const PendingActionSnapshot& item : std::as_const(items)) {
            if (item.id() == snapshot.id()) {
                next.append(snapshot);
                matched = true;
            } else {
                next.append(item);
            }
        }
        if (!matched) {
            next.append(snapshot);
        }
        items = std::move(next);
        notify();
    }

    // After a verdict the service accepted: when the refresh did not bring the draft's new
    // status (it failed), the local copy keeps its status and stops showing as under way.
    void settleLocally(const QString& id)
    {
        for (const PendingActionSnapshot& item : std::as_const(items)) {
            if (item.id() == id && item.inFlight()) {
                replace(PendingActionSnapshot({
                    .id = item.id(),
                    .status = item.status(),
                    .createdAt = item.createdAt(),
                    .rejectionReason = item.rejectionReason(),
                    .payload = item.payload(),
                    .inFlight = false,
                }));
                return;
            }
        }
    }

    // A reply of the "success" status gives the new list; any other reply changes nothing.
    void apply(const Json& body)
    {
        if (!body.is_object() ||
            JsonRead::lenientText(body, "status") != QStringLiteral("success")) {
            return;
        }
        QList<PendingActionSnapshot> next;
        if (const Json* data = JsonRead::lenientObject(body, "data")) {
            JsonRead::forEachObject(*data, "items", [&](const Json& element) {
                next.append(PendingActionSnapshot::fromJson(element));
            });
        }
        items = std::move(next);
        hasLoaded = true;
        notify();
    }
};

namespace {

using State = PendingActionsThreadState;

QCoro::Task<void> loadItems(std::shared_ptr<State> state)
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/pending-actions"));
    request.query = {
        {QStringLiteral("actionType"), QStringLiteral("DM_REPLY")},
        {QStringLiteral("threadId"), state->threadId},
        {QStringLiteral("platform"), state->platform},
        {QStringLiteral("status"), kStatuses},
        {QStringLiteral("limit"), QStringLiteral("10")},
    };
    try {
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        if (!state->disposed) {
            state->apply(response.data());
        }
    } catch (const std::exception& error) {
        RepositoryConventions::logFailure(lcActions(), kTag, QStringLiteral("refresh failed"),
                                          error);
    } catch (...) {
        consolePrint(lcActions(),
                     QLatin1Char('[') + kTag + QStringLiteral("] refresh failed: unknown error"));
    }
    state->notify();
}

QCoro::Task<void> refreshState(std::shared_ptr<State> state)
{
    if (state->disposed) {
        co_return;
    }
    std::function<QCoro::Task<void>()> start = [state] { return loadItems(state); };
    co_await state->refreshFlight.run(std::move(start));
}

HttpRequest verdictRequest(const QString& id, Verdict verdict, const std::optional<QString>& reason)
{
    const QString base =
        QStringLiteral("/pending-actions/") + RepositoryConventions::pathSegment(id);
    if (verdict == Verdict::approve) {
        return HttpRequest::post(base + QStringLiteral("/approve"));
    }
    Json body = Json::object();
    if (reason) {
        body["reason"] = reason->toStdString();
    }
    return HttpRequest::post(base + QStringLiteral("/reject"), std::move(body));
}

QCoro::Task<void> settle(std::shared_ptr<State> state, QString id, Verdict verdict,
                         std::optional<QString> reason)
{
    const auto found =
        std::find_if(state->items.cbegin(), state->items.cend(),
                     [&](const PendingActionSnapshot& item) { return item.id() == id; });
    if (state->inFlight.contains(id) || found == state->items.cend()) {
        co_return;
    }
    const PendingActionSnapshot before = *found;
    const bool approving = verdict == Verdict::approve;
    state->inFlight.insert(id);
    state->replace(
        before.copyWith(approving ? QStringLiteral("APPROVED") : QStringLiteral("REJECTED")));

    const QString what =
        approving ? QStringLiteral("approve failed") : QStringLiteral("decline failed");
    const QString fallback = approving ? QStringLiteral("Could not approve the draft")
                                       : QStringLiteral("Could not decline the draft");
    // A failure gives the item back its state before the verdict, unless the state is gone.
    const auto restore = [&] {
        state->inFlight.remove(id);
        if (state->disposed) {
            return false;
        }
        state->replace(before);
        return true;
    };
    try {
        HttpRequest request = verdictRequest(id, verdict, reason);
        auto sending =
            RepositoryConventions::sendIgnoringBody(DioClient::instance(), std::move(request));
        co_await std::move(sending);
        if (!state->disposed) {
            auto refreshing = refreshState(state);
            co_await std::move(refreshing);
        }
    } catch (const std::exception& error) {
        if (!restore()) {
            throw;
        }
        RepositoryConventions::logFailure(lcActions(), kTag, what, error);
        throw PendingActionApiError::fromDioError(error, fallback);
    } catch (...) {
        if (!restore()) {
            throw;
        }
        consolePrint(lcActions(), QLatin1Char('[') + kTag + QStringLiteral("] ") + what +
                                      QStringLiteral(": unknown error"));
        throw PendingActionApiError(fallback);
    }
    state->inFlight.remove(id);
    state->settleLocally(id);
}

} // namespace

PendingActionsForThreadService::PendingActionsForThreadService(QString platform, QString threadId,
                                                               QObject* parent)
    : QObject(parent)
    , d(std::make_shared<PendingActionsThreadState>())
{
    d->platform = std::move(platform);
    d->threadId = std::move(threadId);
    d->owner = this;
}

PendingActionsForThreadService::~PendingActionsForThreadService()
{
    dispose();
}

const QString& PendingActionsForThreadService::platform() const
{
    return d->platform;
}

const QString& PendingActionsForThreadService::threadId() const
{
    return d->threadId;
}

const QList<PendingActionSnapshot>& PendingActionsForThreadService::items() const
{
    return d->items;
}

bool PendingActionsForThreadService::hasLoaded() const
{
    return d->hasLoaded;
}

bool PendingActionsForThreadService::isDisposed() const
{
    return d->disposed;
}

const QSet<QString>& PendingActionsForThreadService::inFlightIds() const
{
    return d->inFlight;
}

QCoro::Task<void> PendingActionsForThreadService::refresh()
{
    return refreshState(d);
}

QCoro::Task<void> PendingActionsForThreadService::approve(QString id)
{
    return settle(d, std::move(id), Verdict::approve, std::nullopt);
}

QCoro::Task<void> PendingActionsForThreadService::decline(QString id, std::optional<QString> reason)
{
    return settle(d, std::move(id), Verdict::decline, std::move(reason));
}

void PendingActionsForThreadService::upsertSnapshot(const PendingActionSnapshot& snapshot)
{
    if (d->disposed) {
        return;
    }
    d->replace(snapshot);
    d->hasLoaded = true;
}

void PendingActionsForThreadService::dispose()
{
    d->disposed = true;
    d->inFlight.clear();
}
