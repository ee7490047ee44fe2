#include "state/dev/push_diagnostics_controller.h"

#include "services/platform/notification_payload_tester.h"
#include "services/platform/notification_service.h"
#include "services/rest/diagnostics/fcm_diagnostics.h"
#include "utils/async_errors.h"
#include "utils/timestamp.h"

#include <QDateTime>

#include <qcorotimer.h>

#include <stdexcept>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The text form of a diagnostics value: a text as it is, null for an absent one, else its JSON.
QString diagnosticsValue(const nlohmann::ordered_json& diagnostics, const char* key)
{
    if (!diagnostics.is_object() || !diagnostics.contains(key) || diagnostics[key].is_null()) {
        return u"null"_s;
    }
    const nlohmann::ordered_json& value = diagnostics[key];
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

bool diagnosticsHas(const nlohmann::ordered_json& diagnostics, const char* key)
{
    return diagnostics.is_object() && diagnostics.contains(key) && !diagnostics[key].is_null();
}

QCoro::Task<void> pushPermissionUnavailable()
{
    throw std::runtime_error("Push messaging is not set up on this platform");
    co_return;
}

} // namespace

PushDiagnosticsController::PushDiagnosticsController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
{
    if (!m_in.tokenDiagnostics) {
        m_in.tokenDiagnostics = [] { return FcmDiagnostics::getTokenDiagnostics(); };
    }
    if (!m_in.verifyServerCredentials) {
        m_in.verifyServerCredentials = [] { return FcmDiagnostics::verifyServerCredentials(); };
    }
    if (!m_in.sendTestNotification) {
        m_in.sendTestNotification = [] { return FcmDiagnostics::sendTestNotification(); };
    }
    if (!m_in.requestPermission) {
        m_in.requestPermission = pushPermissionUnavailable;
    }
    if (!m_in.simulate) {
        m_in.simulate = [](NotificationType type, QString title, QString body) {
            return NotificationPayloadTester::simulateNotification(type, std::move(title),
                                                                   std::move(body));
        };
    }
}

PushDiagnosticsController::~PushDiagnosticsController()
{
    blockSignals(true);
}

QString PushDiagnosticsController::maskToken(const QString& token)
{
    return token.size() > 15 ? token.left(15) + u"..."_s : token;
}

QStringList PushDiagnosticsController::diagnosticsLines(const Json& diagnostics)
{
    QStringList lines{u"✅ Initial diagnostics complete"_s,
                      u"📱 Build mode: "_s + diagnosticsValue(diagnostics, "buildMode"),
                      u"🔧 Platform: "_s + diagnosticsValue(diagnostics, "platform")};
    if (!diagnosticsHas(diagnostics, "fcmToken")) {
        lines.append(u"⚠️ FCM token not available"_s);
    } else {
        lines.append(u"🔑 FCM token available: "_s +
                     maskToken(diagnosticsValue(diagnostics, "fcmToken")));
    }
    if (diagnosticsValue(diagnostics, "platform").contains(u"iOS"_s)) {
        if (!diagnosticsHas(diagnostics, "apnsToken")) {
            lines.append(u"⚠️ APNS token not available"_s);
        } else {
            const QString environment = diagnosticsValue(diagnostics, "apnsEnvironment");
            lines.append(u"🍎 APNS token: "_s +
                         maskToken(diagnosticsValue(diagnostics, "apnsToken")));
            lines.append(u"🔍 APNS environment: "_s + environment);
            if (diagnostics.contains("environmentMismatch") &&
                diagnostics["environmentMismatch"] == true) {
                lines.append(u"⚠️ WARNING: Environment mismatch detected!"_s);
                lines.append(u"⚠️ Build mode is "_s +
                             diagnosticsValue(diagnostics, "buildMode") +
                             u" but APNS environment is "_s + environment);
            } else {
                lines.append(u"✅ Environment configuration looks correct"_s);
            }
        }
    }
    return lines;
}

QString PushDiagnosticsController::recordTime(const std::optional<QString>& timestamp)
{
    std::optional<Timestamp> time = timestamp ? Timestamp::parseIso8601(*timestamp) : std::nullopt;
    const QDateTime shown = (time ? *time : Timestamp::now()).toQDateTime();
    return QString::number(shown.date().day()) + u'/' + QString::number(shown.date().month()) +
           u' ' + QString::number(shown.time().hour()) + u':' +
           QString::number(shown.time().minute());
}

void PushDiagnosticsController::append(const QString& line)
{
    m_lines.append(line);
    Q_EMIT changed();
}

void PushDiagnosticsController::setBusy(bool busy)
{
    m_busy = busy;
    Q_EMIT changed();
}

void PushDiagnosticsController::open()
{
    AsyncErrors::detach(runDiagnostics());
    AsyncErrors::detach(loadFailedNotifications());
}

QCoro::Task<void> PushDiagnosticsController::runDiagnostics()
{
    const QPointer<PushDiagnosticsController> self(this);
    setBusy(true);
    append(u"📊 Running initial FCM diagnostics..."_s);
    // The read answers at once on this platform; its lines follow from the event loop, after
    // those of anything started together with it.
    auto yielding = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await std::move(yielding);
    if (!self) {
        co_return;
    }
    QStringList lines;
    try {
        auto reading = m_in.tokenDiagnostics();
        const Json diagnostics = co_await std::move(reading);
        lines = diagnosticsLines(diagnostics);
    } catch (...) {
        lines = {u"❌ Error running diagnostics: "_s +
                 AsyncErrors::describe(std::current_exception())};
    }
    if (!self) {
        co_return;
    }
    for (const QString& line : lines) {
        append(line);
    }
    setBusy(false);
    Q_EMIT scrollToEnd();
}

QCoro::Task<void> PushDiagnosticsController::loadFailedNotifications()
{
    append(u"📋 Loading failed notifications history..."_s);
    if (m_in.notifications) {
        m_failed = m_in.notifications->getFailedNotifications();
    }
    append(u"✅ Loaded "_s + QString::number(m_failed.size()) + u" failed notification records"_s);
    Q_EMIT scrollToEnd();
    co_return;
}

QCoro::Task<void> PushDiagnosticsController::registerDevice()
{
    const QPointer<PushDiagnosticsController> self(this);
    setBusy(true);
    append(u"📲 Registering device..."_s);
    QString line = u"✅ Device registration request sent"_s;
    try {
        if (m_in.notifications) {
            auto registering = m_in.notifications->registerDevice();
            co_await std::move(registering);
        }
    } catch (...) {
        line = u"❌ Error registering device: "_s + AsyncErrors::describe(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    append(line);
    setBusy(false);
    Q_EMIT scrollToEnd();
}

QCoro::Task<void> PushDiagnosticsController::serverCall(std::function<QCoro::Task<Json>()> call,
                                                        QString start, QString succeeded,
                                                        QString failed, QString errorPrefix)
{
    const QPointer<PushDiagnosticsController> self(this);
    setBusy(true);
    append(start);
    QStringList lines;
    try {
        auto calling = call();
        const Json result = co_await std::move(calling);
        if (result.is_object() && result.value("success", false) == true) {
            lines = {succeeded,
                     u"📊 Server response: "_s +
                         QString::fromStdString(result.value("serverResponse", Json()).dump())};
        } else {
            lines = {failed, u"❌ Error: "_s + diagnosticsValue(result, "error")};
        }
    } catch (...) {
        lines = {errorPrefix + AsyncErrors::describe(std::current_exception())};
    }
    if (!self) {
        co_return;
    }
    for (const QString& line : lines) {
        append(line);
    }
    setBusy(false);
    Q_EMIT scrollToEnd();
}

QCoro::Task<void> PushDiagnosticsController::verifyServerCredentials()
{
    auto calling = serverCall(
        m_in.verifyServerCredentials, u"🔍 Verifying server FCM credentials..."_s,
        u"✅ Server credentials verification successful"_s,
        u"❌ Server credentials verification failed"_s, u"❌ Error verifying server credentials: "_s);
    co_await std::move(calling);
}

QCoro::Task<void> PushDiagnosticsController::sendTestNotification()
{
    auto calling =
        serverCall(m_in.sendTestNotification, u"🔔 Sending test notification..."_s,
                   u"✅ Test notification sent successfully"_s, u"❌ Test notification failed"_s,
                   u"❌ Error sending test notification: "_s);
    co_await std::move(calling);
}

QCoro::Task<void> PushDiagnosticsController::requestPermissions()
{
    const QPointer<PushDiagnosticsController> self(this);
    setBusy(true);
    append(u"🔔 Requesting notification permissions..."_s);
    std::optional<QString> error;
    try {
        auto requesting = m_in.requestPermission();
        co_await std::move(requesting);
    } catch (...) {
        error = AsyncErrors::describe(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    if (error) {
        append(u"❌ Error requesting permissions: "_s + *error);
    }
    setBusy(false);
}

QCoro::Task<void> PushDiagnosticsController::testNotificationType(NotificationType type)
{
    const QPointer<PushDiagnosticsController> self(this);
    const QString name = notificationTypeName(type);
    append(u"🔔 Testing "_s + name + u" notification locally..."_s);
    std::optional<QString> error;
    try {
        auto simulating = m_in.simulate(type, name.toUpper() + u" Test"_s,
                                        u"This is a test notification for "_s + name);
        co_await std::move(simulating);
    } catch (...) {
        error = AsyncErrors::describe(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    if (error) {
        append(u"❌ Error creating test notification: "_s + *error);
        co_return;
    }
    append(u"✅ Local "_s + name + u" notification created"_s);
    append(u"📱 Tap the notification to test navigation"_s);
}

QCoro::Task<void> PushDiagnosticsController::clearFailedNotifications()
{
    setBusy(true);
    append(u"🧹 Clearing failed notifications history..."_s);
    if (m_in.notifications) {
        m_in.notifications->clearFailedNotifications();
    }
    m_failed.clear();
    append(u"✅ Failed notifications history cleared"_s);
    setBusy(false);
    Q_EMIT scrollToEnd();
    co_return;
}
