#include "state/desktop_context_status_controller.h"

#include "models/desktop_context_exclusion.h"
#include "models/desktop_context_settings.h"
#include "services/engines/desktop_context_service.h"
#include "services/rest/desktop_context/dio_desktop_context_api.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <QPointer>

#include <utility>

const QString DesktopContextStatusController::kWhatIveSeenLocation =
    QStringLiteral("/settings/screen-awareness");

std::optional<DesktopContextChipLook> desktopContextChipLook(DesktopContextStatus status,
                                                             bool appExcluded, bool notWatched)
{
    switch (status) {
    case DesktopContextStatus::unavailable:
        return std::nullopt;
    case DesktopContextStatus::disabled:
        return DesktopContextChipLook{DesktopContextTone::tertiary, QStringLiteral("Not watching"),
                                      QStringLiteral("Not watching"), true};
    case DesktopContextStatus::paused:
        return DesktopContextChipLook{DesktopContextTone::accent, QStringLiteral("Paused"),
                                      QStringLiteral("Paused"), false};
    case DesktopContextStatus::idle:
    case DesktopContextStatus::capturing:
        break;
    }
    if (appExcluded) {
        return DesktopContextChipLook{
            DesktopContextTone::accent,
            QStringLiteral("Not looking — this app is on your off-limits list"),
            QStringLiteral("Off-limits here"), false};
    }
    if (notWatched) {
        return DesktopContextChipLook{DesktopContextTone::accent,
                                      QStringLiteral("Not looking — this isn't on your watch list"),
                                      QStringLiteral("Not on your watch list"), false};
    }
    return DesktopContextChipLook{DesktopContextTone::green,
                                  QStringLiteral("I can see your screen"),
                                  QStringLiteral("Watching"), false};
}

DesktopContextTone desktopContextDotTone(DesktopContextStatus status, bool appExcluded,
                                         bool notWatched)
{
    switch (status) {
    case DesktopContextStatus::unavailable:
    case DesktopContextStatus::disabled:
        return DesktopContextTone::tertiary;
    case DesktopContextStatus::paused:
        return DesktopContextTone::accent;
    case DesktopContextStatus::idle:
    case DesktopContextStatus::capturing:
        break;
    }
    return appExcluded || notWatched ? DesktopContextTone::accent : DesktopContextTone::green;
}

QList<DesktopContextChipMenuRow>
desktopContextChipMenu(const std::optional<DesktopContextForegroundInfo>& foreground)
{
    const bool named = foreground && !foreground->application().isEmpty();
    const bool excludable = foreground && !foreground->applicationId().isEmpty();
    using Action = DesktopContextChipAction;
    return {
        {Action::pause30, QStringLiteral("Pause for 30 minutes"), true, false},
        {Action::pauseIndefinite, QStringLiteral("Pause until I turn it back on"), true, false},
        {Action::excludeCurrentApp,
         QStringLiteral("Never look at ") +
             (named ? foreground->application() : QStringLiteral("this app")),
         excludable, false},
        {Action::whatIveSeen, QStringLiteral("What I've seen"), true, false},
        {Action::turnOff, QStringLiteral("Turn it off"), true, true},
    };
}

DesktopContextStatusController::DesktopContextStatusController(QObject* parent)
    : DesktopContextStatusController(DesktopContextService::instance(), parent)
{
}

DesktopContextStatusController::DesktopContextStatusController(DesktopContextService& capture,
                                                               QObject* parent)
    : QObject(parent)
    , m_capture(capture)
{
    connect(&m_capture, &DesktopContextService::changed, this,
            &DesktopContextStatusController::changed);
}

std::optional<DesktopContextChipLook> DesktopContextStatusController::chipLook() const
{
    return desktopContextChipLook(m_capture.status(), m_capture.currentAppExcluded(),
                                  m_capture.currentNotWatched());
}

DesktopContextTone DesktopContextStatusController::dotTone() const
{
    return desktopContextDotTone(m_capture.status(), m_capture.currentAppExcluded(),
                                 m_capture.currentNotWatched());
}

QList<DesktopContextChipMenuRow> DesktopContextStatusController::menu() const
{
    return desktopContextChipMenu(m_capture.currentForeground());
}

void DesktopContextStatusController::pauseShort()
{
    m_capture.pauseFor(kShortPause);
}

void DesktopContextStatusController::pauseIndefinitely()
{
    m_capture.pause();
}

namespace {

// Both run on the service alone, never on the controller, which may be gone when they resume.

QCoro::Task<DesktopContextExclusionOutcome>
desktopContextExcludeFrontApp(QPointer<DesktopContextService> capture)
{
    using Result = DesktopContextExclusionOutcome::Result;
    const std::optional<DesktopContextForegroundInfo> window = capture->currentForeground();
    if (!window || window->applicationId().isEmpty()) {
        co_return DesktopContextExclusionOutcome{};
    }
    DesktopContextExclusionOutcome outcome{Result::failed, window->application()};
    DesktopContextExclusion entry({.matchType = DesktopContextSettings::kApplication,
                                   .value = window->applicationId(),
                                   .label = window->application(),
                                   .builtIn = false});
    const DioDesktopContextApi api;
    auto adding = settle([&api, &entry] { return api.addExclusion(entry); });
    Settled<DesktopContextSettings> stored = co_await std::move(adding);
    if (!capture) {
        co_return outcome;
    }
    if (stored.failure) {
        debugPrint(lcDesktopContext(),
                   QStringLiteral("[DesktopContextStatusChip] adding the application to the "
                                  "off-limits list failed"));
        co_return outcome;
    }
    capture->applyLocalSettings(*stored.value);
    outcome.result = Result::excluded;
    co_return outcome;
}

QCoro::Task<void> desktopContextTurnOff(QPointer<DesktopContextService> capture)
{
    if (const std::optional<DesktopContextSettings>& current = capture->settings()) {
        DesktopContextSettings::Fields fields = current->fields();
        fields.enabled = false;
        const DesktopContextSettings record(std::move(fields));
        const DioDesktopContextApi api;
        auto saving = settle([&api, &record] { return api.putSettings(record); });
        // Turned off on this computer whatever the service answers.
        const Settled<DesktopContextSettings> saved = co_await std::move(saving);
        if (saved.failure) {
            debugPrint(lcDesktopContext(),
                       QStringLiteral("[DesktopContextStatusChip] saving capture off failed; "
                                      "turning it off here anyway"));
        }
    }
    if (capture) {
        capture->disable();
    }
}

} // namespace

QCoro::Task<DesktopContextExclusionOutcome>
DesktopContextStatusController::excludeCurrentApp() const
{
    return desktopContextExcludeFrontApp(QPointer<DesktopContextService>(&m_capture));
}

QCoro::Task<void> DesktopContextStatusController::turnOff() const
{
    return desktopContextTurnOff(QPointer<DesktopContextService>(&m_capture));
}
