#include "services/rest/desktop_context/dio_desktop_context_api.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

const QString kPrefsPath = QStringLiteral("/user/desktop-context-preferences");

constexpr RestCall::Origin kDesktopContextApi{lcDesktopContext, "DesktopContextApi"};

// The outcome a failed reply stands for.
IngestOutcome ingestOutcomeOf(const DioException& error)
{
    const std::optional<int> status = error.statusCode();
    if (!status) {
        return IngestNetworkError{};
    }
    if (*status == 401) {
        return IngestUnauthorized{};
    }
    if (*status == 413) {
        return IngestPayloadTooLarge{};
    }
    if (*status >= 400 && *status <= 499) {
        return IngestRejected{*status};
    }
    return IngestNetworkError{};
}

IngestOutcome ingestOutcomeOf(const Json& reply)
{
    const Json* data = reply.is_object() ? JsonRead::lenientObject(reply, "data") : nullptr;
    if (!data) {
        return IngestNetworkError{};
    }
    return IngestSuccess{IngestBatchResult::fromJson(*data)};
}

// Text elements of a list, each an entry of `matchType` with value and label both the text;
// other elements are passed over and anything but a list reads as empty.
QList<DesktopContextExclusion> exclusionsFromStrings(const Json& prefs, const char* key,
                                                     const QString& matchType)
{
    QList<DesktopContextExclusion> entries;
    for (const QString& text : JsonRead::textElements(prefs, key)) {
        entries.append(DesktopContextExclusion::ofText(matchType, text));
    }
    return entries;
}

Json values(const QList<DesktopContextExclusion>& entries)
{
    auto list = Json::array();
    for (const DesktopContextExclusion& entry : entries) {
        list.push_back(entry.value().toStdString());
    }
    return list;
}

// The record under "data"."prefs", or a failure naming the call.
DesktopContextSettings prefsOf(const Json& reply, const char* shapeError)
{
    const Json* data = reply.is_object() ? JsonRead::lenientObject(reply, "data") : nullptr;
    const Json* prefs = data ? JsonRead::lenientObject(*data, "prefs") : nullptr;
    if (!prefs) {
        throw std::runtime_error(shapeError);
    }
    return DioDesktopContextApi::settingsFromPrefsJson(*prefs);
}

bool isApplication(const QString& matchType)
{
    return matchType == DesktopContextSettings::kApplication;
}

bool containsValue(const QList<DesktopContextExclusion>& entries, const QString& value)
{
    return std::any_of(entries.cbegin(), entries.cend(), [&](const DesktopContextExclusion& e) {
        return e.value().compare(value, Qt::CaseInsensitive) == 0;
    });
}

QCoro::Task<DesktopContextSettings> readPrefs()
{
    HttpRequest request = HttpRequest::get(kPrefsPath);
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    DesktopContextSettings settings =
        prefsOf(response.data(), "Unexpected desktop-context-preferences GET shape");
    co_return settings;
}

QCoro::Task<DesktopContextSettings> writePrefs(DesktopContextSettings settings)
{
    HttpRequest request =
        HttpRequest::put(kPrefsPath, DioDesktopContextApi::settingsToPrefsBody(settings));
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    DesktopContextSettings stored =
        prefsOf(response.data(), "Unexpected desktop-context-preferences PUT shape");
    co_return stored;
}

} // namespace

DesktopContextSettings DioDesktopContextApi::settingsFromPrefsJson(const Json& prefs)
{
    JsonRead::requireObject(prefs);
    const QString& app = DesktopContextSettings::kApplication;
    const QString& domain = DesktopContextSettings::kDomain;
    std::optional<Timestamp> pausedUntil;
    if (const std::optional<QString> text = JsonRead::lenientText(prefs, "pausedUntil")) {
        pausedUntil = Timestamp::parseIso8601(*text);
    }
    return DesktopContextSettings({
        .enabled = JsonRead::strictFlag(prefs, "captureEnabled", false),
        .retentionDays = JsonRead::truncatedNumber(prefs, "retentionDays").value_or(7),
        .captureVisibleText = JsonRead::strictFlag(prefs, "captureVisibleText", true),
        .excludedApps = exclusionsFromStrings(prefs, "excludedApps", app),
        .excludedDomains = exclusionsFromStrings(prefs, "excludedDomains", domain),
        .pausedUntil = pausedUntil,
        .watchMode = JsonRead::strictText(prefs, "watchMode", DesktopContextSettings::kEverything),
        .allowedApps = exclusionsFromStrings(prefs, "allowedApps", app),
        .allowedDomains = exclusionsFromStrings(prefs, "allowedDomains", domain),
    });
}

Json DioDesktopContextApi::settingsToPrefsBody(const DesktopContextSettings& settings)
{
    auto body = Json::object();
    body["captureEnabled"] = settings.enabled();
    body["retentionDays"] = settings.retentionDays();
    body["captureVisibleText"] = settings.captureVisibleText();
    body["excludedApps"] = values(settings.excludedApps());
    body["excludedDomains"] = values(settings.excludedDomains());
    body["pausedUntil"] = JsonWrite::time(settings.pausedUntil());
    body["watchMode"] = settings.watchMode().toStdString();
    body["allowedApps"] = values(settings.allowedApps());
    body["allowedDomains"] = values(settings.allowedDomains());
    return body;
}

QCoro::Task<IngestOutcome> DioDesktopContextApi::postEvents(QString agentVersion,
                                                            QList<DesktopContextEvent> events) const
{
    auto list = Json::array();
    for (const DesktopContextEvent& event : events) {
        list.push_back(event.toJson());
    }
    auto body = Json::object();
    body["agentVersion"] = agentVersion.toStdString();
    body["events"] = std::move(list);
    HttpRequest request =
        HttpRequest::post(QStringLiteral("/desktop-context/events"), std::move(body));
    request.suppressErrorToast = true;
    try {
        auto call = RestCall::json(
            kDesktopContextApi.line(QStringLiteral("postEvents unexpected error: ")).atDebugLevel(),
            std::move(request), [](const Json& reply) { return ingestOutcomeOf(reply); },
            [](const DioException& error) -> std::optional<IngestOutcome> {
                return ingestOutcomeOf(error);
            });
        IngestOutcome outcome = co_await std::move(call);
        co_return outcome;
    } catch (...) {
        // The line is written; every failure counts as one the next attempt may not meet.
    }
    co_return IngestNetworkError{};
}

QCoro::Task<DesktopContextSettings> DioDesktopContextApi::getSettings() const
{
    return readPrefs();
}

QCoro::Task<DesktopContextSettings>
DioDesktopContextApi::putSettings(DesktopContextSettings settings) const
{
    return writePrefs(std::move(settings));
}

// The read-modify-write helpers are static: nothing of the (stateless) client is used once they
// have suspended, so a caller may drop its client while one runs.
QCoro::Task<DesktopContextSettings> DioDesktopContextApi::setWatchMode(QString watchMode) const
{
    return changeWatchMode(std::move(watchMode));
}

QCoro::Task<DesktopContextSettings> DioDesktopContextApi::changeWatchMode(QString watchMode)
{
    DesktopContextSettings current = co_await readPrefs();
    if (current.watchMode() == watchMode) {
        co_return current;
    }
    DesktopContextSettings::Fields fields = current.fields();
    fields.watchMode = watchMode;
    DesktopContextSettings changed(std::move(fields));
    DesktopContextSettings stored = co_await writePrefs(std::move(changed));
    co_return stored;
}

QCoro::Task<DesktopContextSettings>
DioDesktopContextApi::addExclusion(DesktopContextExclusion entry) const
{
    return addEntry(Lists::offLimits, std::move(entry));
}

QCoro::Task<DesktopContextSettings> DioDesktopContextApi::removeExclusion(QString matchType,
                                                                          QString value) const
{
    return removeEntry(Lists::offLimits, std::move(matchType), std::move(value));
}

QCoro::Task<DesktopContextSettings>
DioDesktopContextApi::addAllowlistEntry(DesktopContextExclusion entry) const
{
    return addEntry(Lists::watch, std::move(entry));
}

QCoro::Task<DesktopContextSettings> DioDesktopContextApi::removeAllowlistEntry(QString matchType,
                                                                               QString value) const
{
    return removeEntry(Lists::watch, std::move(matchType), std::move(value));
}

namespace {

QList<DesktopContextExclusion>& listOf(DesktopContextSettings::Fields& fields, bool watch,
                                       const QString& matchType)
{
    if (watch) {
        return isApplication(matchType) ? fields.allowedApps : fields.allowedDomains;
    }
    return isApplication(matchType) ? fields.excludedApps : fields.excludedDomains;
}

} // namespace

QCoro::Task<DesktopContextSettings> DioDesktopContextApi::addEntry(Lists lists,
                                                                   DesktopContextExclusion entry)
{
    DesktopContextSettings current = co_await readPrefs();
    DesktopContextSettings::Fields fields = current.fields();
    QList<DesktopContextExclusion>& list = listOf(fields, lists == Lists::watch, entry.matchType());
    if (containsValue(list, entry.value())) {
        co_return current;
    }
    list.append(entry);
    DesktopContextSettings changed(std::move(fields));
    DesktopContextSettings stored = co_await writePrefs(std::move(changed));
    co_return stored;
}

QCoro::Task<DesktopContextSettings>
DioDesktopContextApi::removeEntry(Lists lists, QString matchType, QString value)
{
    DesktopContextSettings current = co_await readPrefs();
    DesktopContextSettings::Fields fields = current.fields();
    QList<DesktopContextExclusion>& list = listOf(fields, lists == Lists::watch, matchType);
    const qsizetype removed = list.removeIf([&](const DesktopContextExclusion& e) {
        return e.value().compare(value, Qt::CaseInsensitive) == 0;
    });
    if (removed == 0) {
        co_return current;
    }
    DesktopContextSettings changed(std::move(fields));
    DesktopContextSettings stored = co_await writePrefs(std::move(changed));
    co_return stored;
}

QCoro::Task<DesktopContextSummary> DioDesktopContextApi::getSummary() const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/desktop-context/summary"));
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    const Json& reply = response.data();
    const Json* data = reply.is_object() ? JsonRead::lenientObject(reply, "data") : nullptr;
    if (!data) {
        throw std::runtime_error("Unexpected desktop-context/summary shape");
    }
    DesktopContextSummary summary = DesktopContextSummary::fromJson(*data);
    co_return summary;
}

QCoro::Task<qint64> DioDesktopContextApi::deleteAll(bool includeSummaries) const
{
    HttpRequest request = HttpRequest::del(QStringLiteral("/desktop-context/events"));
    request.query.append({QStringLiteral("includeSummaries"),
                          includeSummaries ? QStringLiteral("true") : QStringLiteral("false")});
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    const Json& reply = response.data();
    const Json* data = reply.is_object() ? JsonRead::lenientObject(reply, "data") : nullptr;
    qint64 deleted = 0;
    const Json* value = data ? JsonRead::find(*data, "deleted") : nullptr;
    if (value && value->is_number()) {
        try {
            deleted = JsonRead::truncatedNumber(*data, "deleted").value_or(0);
        } catch (const JsonReadError&) {
            // A count beyond the whole numbers says nothing usable.
        }
    }
    co_return deleted;
}
