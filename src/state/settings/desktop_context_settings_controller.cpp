#include "state/settings/desktop_context_settings_controller.h"

#include "services/engines/desktop_context_service.h"

#include <QPointer>

#include <exception>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// A failure that is a standard exception is the caller's to report; any other goes on.
void rethrowUnlessStandard(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception&) {
    }
}

} // namespace

const QString DesktopContextSettingsController::kLoadError =
    u"Couldn't load your screen-awareness settings."_s;

DesktopContextSettingsController::DesktopContextSettingsController(DesktopContextService& capture,
                                                                   QObject* parent)
    : QObject(parent)
    , m_capture(capture)
{
    connect(&m_capture, &DesktopContextService::changed, this,
            &DesktopContextSettingsController::captureChanged);
}

DesktopContextSettingsController::~DesktopContextSettingsController()
{
    // The dropped callers resume from here (or, for a write still waiting for its turn, once
    // the turn before it ends), while every member is still there, and apply nothing.
    blockSignals(true);
    m_load.cancel();
    m_requests.cancelAll();
    blockSignals(false);
}

void DesktopContextSettingsController::adopt(const DesktopContextSettings& settings)
{
    m_settings = settings;
    Q_EMIT settingsAdopted();
    m_capture.applyLocalSettings(settings);
}

void DesktopContextSettingsController::setSavesRunning(int count)
{
    const bool wasSaving = isSaving();
    m_savesRunning = count;
    if (wasSaving != isSaving()) {
        Q_EMIT savingChanged();
    }
}

bool DesktopContextSettingsController::captureRunning() const
{
    switch (m_capture.status()) {
    case DesktopContextStatus::idle:
    case DesktopContextStatus::capturing:
    case DesktopContextStatus::paused:
        return true;
    case DesktopContextStatus::unavailable:
    case DesktopContextStatus::disabled:
        return false;
    }
    return false;
}

QCoro::Task<std::optional<SerialTurns::Turn>> DesktopContextSettingsController::nextTurn()
{
    auto waiting = m_requests.run([this] { return m_writes.next(); });
    auto outcome = co_await std::move(waiting);
    if (outcome.dropped()) {
        co_return std::nullopt;
    }
    co_return std::optional<SerialTurns::Turn>(std::move(outcome.value()));
}

QCoro::Task<bool> DesktopContextSettingsController::load(bool silent)
{
    if (!silent) {
        m_phase = Phase::loading;
        m_error.reset();
    }
    auto reading = m_load.run([this] { return m_client.getSettings(); });
    auto settingsRead = co_await std::move(reading);
    if (settingsRead.dropped()) {
        co_return false;
    }
    std::exception_ptr failure = settingsRead.error();
    if (!failure) {
        auto summarising = m_load.run([this] { return m_client.getSummary(); });
        auto summaryRead = co_await std::move(summarising);
        if (summaryRead.dropped()) {
            co_return false;
        }
        failure = summaryRead.error();
        if (!failure) {
            m_settings = std::move(settingsRead.value());
            m_summary = std::move(summaryRead.value());
            m_phase = Phase::content;
            m_error.reset();
            co_return true;
        }
    }
    rethrowUnlessStandard(failure);
    m_phase = Phase::error;
    m_error = kLoadError;
    co_return true;
}

QCoro::Task<std::optional<bool>>
DesktopContextSettingsController::persist(std::function<void(Fields&)> change)
{
    setSavesRunning(m_savesRunning + 1);
    QCoro::Task<std::optional<SerialTurns::Turn>> waiting = nextTurn();
    const std::optional<SerialTurns::Turn> turn = co_await std::move(waiting);
    if (!turn) {
        co_return std::nullopt;
    }
    bool saved = false;
    if (m_settings) {
        // Built now, from the record confirmed last: an edit that finished while this save
        // waited for its turn is kept.
        Fields fields = m_settings->fields();
        change(fields);
        DesktopContextSettings record(std::move(fields));
        auto putting =
            m_requests.run([this, &record] { return m_client.putSettings(std::move(record)); });
        auto outcome = co_await std::move(putting);
        if (outcome.dropped()) {
            co_return std::nullopt;
        }
        if (outcome.failed()) {
            rethrowUnlessStandard(outcome.error());
        } else {
            adopt(outcome.value());
            saved = true;
        }
    }
    setSavesRunning(m_savesRunning - 1);
    co_return saved;
}

QCoro::Task<std::optional<bool>> DesktopContextSettingsController::setWatchMode(QString mode)
{
    setSavesRunning(m_savesRunning + 1);
    QCoro::Task<std::optional<SerialTurns::Turn>> waiting = nextTurn();
    const std::optional<SerialTurns::Turn> turn = co_await std::move(waiting);
    if (!turn) {
        co_return std::nullopt;
    }
    auto changing = m_requests.run([this, &mode] { return m_client.setWatchMode(mode); });
    auto outcome = co_await std::move(changing);
    if (outcome.dropped()) {
        co_return std::nullopt;
    }
    const bool changed = !outcome.failed();
    if (changed) {
        adopt(outcome.value());
    } else {
        rethrowUnlessStandard(outcome.error());
    }
    setSavesRunning(m_savesRunning - 1);
    co_return changed;
}

QCoro::Task<std::optional<bool>> DesktopContextSettingsController::writeListEdit(ListEdit edit)
{
    QCoro::Task<std::optional<SerialTurns::Turn>> waiting = nextTurn();
    const std::optional<SerialTurns::Turn> turn = co_await std::move(waiting);
    if (!turn) {
        co_return std::nullopt;
    }
    auto editing = m_requests.run([this, &edit] { return edit(m_client); });
    auto outcome = co_await std::move(editing);
    if (outcome.dropped()) {
        co_return std::nullopt;
    }
    if (outcome.failed()) {
        rethrowUnlessStandard(outcome.error());
        co_return false;
    }
    adopt(outcome.value());
    co_return true;
}

QCoro::Task<std::optional<DesktopContextSettingsController::StartOutcome>>
DesktopContextSettingsController::turnCaptureOn()
{
    // Locals, not temporaries: GCC 12 mishandles lambdas made inside a co_await.
    std::function<void(Fields&)> turnOn = [](Fields& fields) { fields.enabled = true; };
    std::function<void(Fields&)> turnOff = [](Fields& fields) { fields.enabled = false; };
    const std::optional<bool> saved = co_await persist(std::move(turnOn));
    if (!saved) {
        co_return std::nullopt;
    }
    if (!*saved) {
        co_return StartOutcome::notSaved;
    }
    QPointer<DesktopContextSettingsController> self(this);
    co_await m_capture.enable();
    if (!self) {
        co_return std::nullopt;
    }
    if (m_capture.status() != DesktopContextStatus::unavailable) {
        co_return StartOutcome::started;
    }
    co_await m_capture.capability().refresh();
    if (!self) {
        co_return std::nullopt;
    }
    const std::optional<bool> reverted = co_await persist(std::move(turnOff));
    if (!reverted) {
        co_return std::nullopt;
    }
    co_return *reverted ? StartOutcome::unavailable : StartOutcome::unavailableNotReverted;
}

QCoro::Task<std::optional<bool>> DesktopContextSettingsController::turnCaptureOff()
{
    std::function<void(Fields&)> turnOff = [](Fields& fields) { fields.enabled = false; };
    const std::optional<bool> saved = co_await persist(std::move(turnOff));
    // Capture stops whether or not the service took the change, and even when the page is gone.
    m_capture.disable();
    co_return saved;
}

QCoro::Task<std::optional<std::optional<qint64>>>
DesktopContextSettingsController::deleteAll(bool includeSummaries)
{
    auto deleting =
        m_requests.run([this, includeSummaries] { return m_client.deleteAll(includeSummaries); });
    auto outcome = co_await std::move(deleting);
    if (outcome.dropped()) {
        co_return std::nullopt;
    }
    if (outcome.failed()) {
        rethrowUnlessStandard(outcome.error());
        co_return std::optional<std::optional<qint64>>(std::optional<qint64>());
    }
    // What is still waiting on this computer goes too, and the chat forgets the last window.
    m_capture.clearCapturedEvents();
    co_return std::optional<std::optional<qint64>>(outcome.value());
}
