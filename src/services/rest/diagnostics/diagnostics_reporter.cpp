#include "services/rest/diagnostics/diagnostics_reporter.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/logged_call.h"
#include "services/net/rest_call.h"
#include "services/platform/app_version.h"
#include "services/stores/file_logger.h"
#include "services/stores/preferences_store.h"
#include "services/stores/secure_store.h"
#include "services/stores/session_keys.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/log_redaction.h"
#include "utils/timestamp.h"
#include "utils/settled.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <vector>

using nlohmann::ordered_json;

namespace {

constexpr qint64 kTailBytes = 65536;
constexpr qsizetype kTailLines = 100;

const QString kSurface = QStringLiteral("dashboard");
const QString kErrorClass = QStringLiteral("widget_fetch_failed");

struct RunState {
    // Cooldown key -> Clock micros of the last report made for it.
    QHash<QString, qint64> lastReportedAt;
    QHash<QString, ReportOutcome> lastOutcome;
    bool isFlushing = false;
};

RunState& runState()
{
    static RunState state;
    return state;
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString text(const ordered_json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

QString cooldownKey(const std::optional<QString>& userId, const QString& surface,
                    const QString& errorClass)
{
    return userId.value_or(QStringLiteral("anon")) + QLatin1Char(':') + surface + QLatin1Char(':') +
           errorClass;
}

QString platformName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Windows");
#else
    return QSysInfo::productType();
#endif
}

QString osVersionText()
{
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() +
           QLatin1Char(' ') + QSysInfo::kernelVersion() + QLatin1Char(')');
}

QString deviceModel()
{
    QString name;
#ifdef Q_OS_WIN
    const QSettings key(
        QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"),
        QSettings::Registry64Format);
    name = key.value(QStringLiteral("ProductName")).toString();
#else
    name = QSysInfo::prettyProductName();
#endif
    if (name.trimmed().isEmpty()) {
        debugPrint(lcDiag(),
                   QStringLiteral("[Diagnostics] device model unavailable: no product name "
                                  "reported"));
        return QStringLiteral("unknown");
    }
    return name;
}

// The last 100 lines of the last 64 KiB of the log, redacted. Empty on any failure.
QString logTail()
{
    QFile file(FileLogger::getLogFilePath());
    if (!file.exists()) {
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        debugPrint(lcDiag(),
                   QStringLiteral("[Diagnostics] log tail unavailable: ") + file.errorString());
        return {};
    }
    const qint64 size = file.size();
    const qint64 start = size > kTailBytes ? size - kTailBytes : 0;
    if (!file.seek(start)) {
        debugPrint(lcDiag(),
                   QStringLiteral("[Diagnostics] log tail unavailable: ") + file.errorString());
        return {};
    }
    const QByteArray bytes = file.read(kTailBytes);
    if (bytes.size() != size - start) {
        debugPrint(lcDiag(),
                   QStringLiteral("[Diagnostics] log tail unavailable: ") + file.errorString());
        return {};
    }
    // Malformed sequences (a cut at the start) become replacement characters.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(bytes);
    QStringList pieces = decoded.split(QLatin1Char('\n'));
    if (start > 0 && !pieces.isEmpty()) {
        pieces.removeFirst();
    }
    if (pieces.size() > kTailLines) {
        pieces = pieces.mid(pieces.size() - kTailLines);
    }
    return redactSensitive(pieces.join(QLatin1Char('\n')));
}

ordered_json buildPayload(const std::optional<QString>& userId, const QString& errorDetail)
{
    ordered_json payload = ordered_json::object();
    payload["surface"] = utf8(kSurface);
    payload["errorClass"] = utf8(kErrorClass);
    payload["capturedForUserId"] = userId ? ordered_json(utf8(*userId)) : ordered_json(nullptr);
    payload["errorDetail"] = utf8(errorDetail);
    payload["appVersion"] = utf8(AppVersion::displayString());
    payload["platform"] = utf8(platformName());
    payload["osVersion"] = utf8(osVersionText());
    payload["deviceModel"] = utf8(deviceModel());
    payload["deviceId"] = utf8(FileLogger::getDeviceId());
    payload["locale"] = utf8(QLocale::system().name());
    payload["logTail"] = utf8(logTail());
    payload["occurredAt"] = utf8(Timestamp::nowUtc().toIso8601());
    return payload;
}

ordered_json degradedPayload(const std::optional<QString>& userId, const QString& errorDetail,
                             const QString& failure)
{
    ordered_json payload = ordered_json::object();
    payload["surface"] = utf8(kSurface);
    payload["errorClass"] = utf8(kErrorClass);
    payload["capturedForUserId"] = userId ? ordered_json(utf8(*userId)) : ordered_json(nullptr);
    payload["errorDetail"] =
        utf8(errorDetail + QStringLiteral(" | payload assembly failed: ") + failure);
    payload["occurredAt"] = utf8(Timestamp::nowUtc().toIso8601());
    return payload;
}

std::vector<ordered_json> readQueue()
{
    const auto stored = PreferencesStore::instance().getString(DiagnosticsReporter::queueKey());
    if (!stored || stored->isEmpty()) {
        return {};
    }
    try {
        const QByteArray bytes = stored->toUtf8();
        const auto parsed = ordered_json::parse(bytes.constBegin(), bytes.constEnd());
        if (!parsed.is_array()) {
            throw std::runtime_error("the queue is not a JSON array");
        }
        std::vector<ordered_json> entries;
        for (const auto& entry : parsed) {
            if (!entry.is_object()) {
                throw std::runtime_error("a queued entry is not a JSON object");
            }
            entries.push_back(entry);
        }
        return entries;
    } catch (const std::exception& e) {
        debugPrint(lcDiag(), QStringLiteral("[Diagnostics] could not read queue: ") +
                                 QString::fromUtf8(e.what()));
        return {};
    }
}

void writeQueue(const std::vector<ordered_json>& entries)
{
    auto& prefs = PreferencesStore::instance();
    bool saved = false;
    if (entries.empty()) {
        saved = prefs.remove(DiagnosticsReporter::queueKey());
    } else {
        ordered_json array = ordered_json::array();
        for (const auto& entry : entries) {
            array.push_back(entry);
        }
        saved =
            prefs.setString(DiagnosticsReporter::queueKey(), QString::fromStdString(array.dump()));
    }
    if (!saved) {
        debugPrint(lcDiag(),
                   QStringLiteral("[Diagnostics] could not write queue: the preferences file "
                                  "was not saved"));
    }
}

bool samePair(const ordered_json& a, const ordered_json& b)
{
    return a.value("surface", ordered_json()) == b.value("surface", ordered_json()) &&
           a.value("errorClass", ordered_json()) == b.value("errorClass", ordered_json());
}

void enqueue(const ordered_json& payload)
{
    try {
        auto entries = readQueue();
        std::erase_if(entries, [&](const ordered_json& entry) { return samePair(entry, payload); });
        entries.push_back(payload);
        while (entries.size() > static_cast<size_t>(DiagnosticsReporter::kMaxQueued)) {
            entries.erase(entries.begin());
        }
        writeQueue(entries);
    } catch (const std::exception& e) {
        debugPrint(lcDiag(), QStringLiteral("[Diagnostics] could not queue report: ") +
                                 QString::fromUtf8(e.what()));
    }
}

QString keyOfEntry(const ordered_json& entry)
{
    const auto userId = entry.value("capturedForUserId", ordered_json());
    return cooldownKey(userId.is_string() ? std::optional<QString>(text(userId)) : std::nullopt,
                       text(entry.value("surface", ordered_json())),
                       text(entry.value("errorClass", ordered_json())));
}

} // namespace

QCoro::Task<std::optional<QString>> DiagnosticsReporter::readUserId()
{
    return RestCall::orElse(
        RestCall::guarded(
            RestCall::FailureLine{&lcDiag(), QStringLiteral("[Diagnostics] user id unavailable: ")}
                .atDebugLevel(),
            [] { return SecureStore::instance().read(SessionKeys::userId); }),
        std::optional<QString>());
}

QCoro::Task<bool> DiagnosticsReporter::send(ordered_json payload)
{
    auto request =
        HttpRequest::post(QStringLiteral("/diagnostics/client-failure"), std::move(payload));
    // A report that does not reach the service is queued, never shown.
    request.suppressErrorToast = true;
    return RestCall::orElse(
        RestCall::json(
            RestCall::FailureLine{&lcMain(), QStringLiteral("[Diagnostics] report not delivered: "),
                                  RestCall::messageText}
                .atDebugLevel(),
            std::move(request),
            [](const ordered_json& body) {
                if (!body.is_object()) {
                    return false;
                }
                const auto data = body.find("data");
                if (data == body.end() || !data->is_object()) {
                    return false;
                }
                const auto notified = data->find("notified");
                return notified != data->end() && notified->is_boolean() && notified->get<bool>();
            }),
        false);
}

QCoro::Task<ReportOutcome> DiagnosticsReporter::report(QString errorDetail)
{
    auto userId = co_await readUserId();
    const QString key = cooldownKey(userId, kSurface, kErrorClass);
    {
        const auto& state = runState();
        const auto last = state.lastReportedAt.constFind(key);
        if (last != state.lastReportedAt.constEnd() &&
            Clock::nowMicros() - *last <
                std::chrono::duration_cast<std::chrono::microseconds>(kCooldown).count()) {
            co_return state.lastOutcome.value(key, ReportOutcome::delivered);
        }
    }

    ordered_json payload;
    std::optional<QString> assemblyFailure;
    if (const std::exception_ptr failure =
            failureOf([&] { payload = buildPayload(userId, errorDetail); })) {
        assemblyFailure = AsyncErrors::describe(failure);
    }
    if (assemblyFailure) {
        debugPrint(lcDiag(), QStringLiteral("[Diagnostics] degraded payload (") + *assemblyFailure +
                                 QLatin1Char(')'));
        const auto userIdAgain = co_await readUserId();
        payload = degradedPayload(userIdAgain, errorDetail, *assemblyFailure);
    }

    const bool delivered = co_await send(payload);
    const ReportOutcome outcome = delivered ? ReportOutcome::delivered : ReportOutcome::queued;
    if (!delivered) {
        enqueue(payload);
    }
    auto& state = runState();
    state.lastReportedAt.insert(key, Clock::nowMicros());
    state.lastOutcome.insert(key, outcome);
    co_return outcome;
}

QCoro::Task<std::optional<ReportOutcome>> DiagnosticsReporter::outcomeFor()
{
    const auto userId = co_await readUserId();
    const auto& outcomes = runState().lastOutcome;
    const auto found = outcomes.constFind(cooldownKey(userId, kSurface, kErrorClass));
    if (found == outcomes.constEnd()) {
        co_return std::nullopt;
    }
    co_return std::optional<ReportOutcome>(*found);
}

QCoro::Task<void> DiagnosticsReporter::flushQueued()
{
    auto& state = runState();
    if (state.isFlushing) {
        co_return;
    }
    state.isFlushing = true;
    try {
        co_await runFlush();
    } catch (...) {
        runState().isFlushing = false;
        throw;
    }
    runState().isFlushing = false;
}

QCoro::Task<void> DiagnosticsReporter::runFlush()
{
    const auto entries = readQueue();
    if (entries.empty()) {
        co_return;
    }
    std::vector<ordered_json> delivered;
    for (const auto& entry : entries) {
        if (co_await send(entry)) {
            runState().lastOutcome.insert(keyOfEntry(entry), ReportOutcome::delivered);
            delivered.push_back(entry);
        }
    }
    // Read again: a report may have been queued while the entries were being sent. Only what
    // was delivered leaves the queue; everything else keeps its place.
    auto current = readQueue();
    std::erase_if(current, [&](const ordered_json& entry) {
        return std::find(delivered.begin(), delivered.end(), entry) != delivered.end();
    });
    writeQueue(current);
    debugPrint(lcDiag(), QStringLiteral("[Diagnostics] flushed %1/%2 queued reports")
                             .arg(delivered.size())
                             .arg(entries.size()));
}

void DiagnosticsReporter::resetForTesting()
{
    auto& state = runState();
    state.lastReportedAt.clear();
    state.lastOutcome.clear();
    state.isFlushing = false;
}
