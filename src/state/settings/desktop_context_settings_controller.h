#pragma once

#include "models/desktop_context_settings.h"
#include "models/desktop_context_summary.h"
#include "services/net/request_scope.h"
#include "services/rest/desktop_context/dio_desktop_context_api.h"
#include "utils/serial_turns.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

class DesktopContextService;

// The state of "What I can see": the screen-awareness preferences as the service returned them
// last, the capture summary, and the writes. The page only ever shows a record the service
// returned; each one is handed to the screen capture at once, so capture follows.
//
// Writes go out one at a time in the order they were asked for, and a full save is built from
// the record confirmed last when its turn comes, so a list edit made during a save is never
// written over. A full save or a watch-mode change counts as saving from the moment it is asked
// for until it ends.
//
// Every call gives nothing when it was dropped (the controller is gone), so that its caller
// touches no page.
//
// It also turns screen capture on this computer on and off with the preference, and tells
// whether capture runs, so the page never reaches the capture itself.
//
// Lifetime: owned by its page. Destroying it aborts the reads and writes still running and the
// writes still waiting for their turn; nothing is applied after. UI thread only.
class DesktopContextSettingsController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, content };
    using Fields = DesktopContextSettings::Fields;
    // A list edit: one call of the API answering the whole record.
    using ListEdit = std::function<QCoro::Task<DesktopContextSettings>(DioDesktopContextApi&)>;

    static const QString kLoadError;

    // How turning capture on ended.
    enum class StartOutcome {
        started,
        // The service did not take "on": nothing changed.
        notSaved,
        // This computer cannot capture: "off" was saved back.
        unavailable,
        // This computer cannot capture, and saving "off" back failed too.
        unavailableNotReverted,
    };

    // `capture` must outlive the controller.
    explicit DesktopContextSettingsController(DesktopContextService& capture,
                                              QObject* parent = nullptr);
    ~DesktopContextSettingsController() override;

    // Whether capture runs on this computer: watching, between two captures or paused.
    [[nodiscard]] bool captureRunning() const;
    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] const std::optional<QString>& errorText() const { return m_error; }
    // A full save or a watch-mode change is asked for or in flight.
    [[nodiscard]] bool isSaving() const { return m_savesRunning > 0; }
    [[nodiscard]] const std::optional<DesktopContextSettings>& settings() const
    {
        return m_settings;
    }
    [[nodiscard]] const std::optional<DesktopContextSummary>& summary() const { return m_summary; }

    // Reads the preferences, then the summary: true once applied (or failed into the error
    // phase). Silent: the phase stays as it is while it runs.
    QCoro::Task<bool> load(bool silent = false);
    // Saves the record confirmed last with `change` applied when the turn comes: whether it was
    // saved (nothing is saved before a record was loaded).
    QCoro::Task<std::optional<bool>> persist(std::function<void(Fields&)> change);
    // Whether the service took the watch mode.
    QCoro::Task<std::optional<bool>> setWatchMode(QString mode);
    // Runs a list edit in its turn and adopts its record: whether it went through.
    QCoro::Task<std::optional<bool>> writeListEdit(ListEdit edit);
    // Turns capture on, once the user has consented: saves "on" first, and starts capture only
    // once the service holds it, so this computer never watches while the account says it is off.
    QCoro::Task<std::optional<StartOutcome>> turnCaptureOn();
    // Saves "off" and stops capture here whether or not the service took it: whether it was saved.
    QCoro::Task<std::optional<bool>> turnCaptureOff();
    // Deletes everything captured: how many screens were deleted; a failure is an empty value.
    QCoro::Task<std::optional<std::optional<qint64>>> deleteAll(bool includeSummaries);

Q_SIGNALS:
    // A record from the service was adopted (announced before the capture is given it).
    void settingsAdopted();
    // Capture on this computer started, stopped or changed its state.
    void captureChanged();
    // A full save or a watch-mode change started or ended (see isSaving()).
    void savingChanged();

private:
    void adopt(const DesktopContextSettings& settings);
    void setSavesRunning(int count);
    // Waits for the next write turn as a request of the scope: nothing when dropped.
    QCoro::Task<std::optional<SerialTurns::Turn>> nextTurn();

    DesktopContextService& m_capture;
    DioDesktopContextApi m_client;
    SerialTurns m_writes;
    Phase m_phase = Phase::loading;
    std::optional<QString> m_error;
    int m_savesRunning = 0;
    std::optional<DesktopContextSettings> m_settings;
    std::optional<DesktopContextSummary> m_summary;
    PendingRequest m_load;
    // The writes and the waits for their turns.
    RequestScope m_requests;
};
