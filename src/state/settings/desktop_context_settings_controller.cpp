#include "state/settings/desktop_context_settings_controller.h"

#include "services/engines/desktop_context_service.h"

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
    ++m_savesRunning;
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
    --m_savesRunning;
    co_return saved;
}

QCoro::Task<std::optional<bool>> DesktopContextSettingsController::setWatchMode(QString mode)
{
    ++m_savesRunning;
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
    --m_savesRunning;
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
