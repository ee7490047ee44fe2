#pragma once

#include "models/desktop_context_event.h"
#include "models/desktop_context_exclusion.h"
#include "models/desktop_context_ingest.h"
#include "models/desktop_context_settings.h"
#include "models/desktop_context_summary.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <qcorotask.h>

// The REST client of the screen-awareness preferences, the summary of stored captures and their
// deletion, on the API host through the shared DioClient. Holds nothing: callers make their own
// instance. Failures of the HTTP client reach the caller unchanged; a reply of another shape
// fails with std::runtime_error, a preferences record that does not read with JsonReadError.
//
// The list and watch-mode helpers read the current preferences and write them back whole with
// only that change; they write nothing when there is nothing to change. Values compare without
// regard to case.
class DioDesktopContextApi final {
public:
    // POST "/desktop-context/events" with "agentVersion" and the events' JSON in order, without
    // an error toast. Never fails: an object reply with a "data" object is a success carrying
    // the echoed preferences; 401, 413 and the other 4xx statuses have their own outcomes; no
    // reply, another status, a reply of another shape or any other failure is a network error.
    [[nodiscard]] QCoro::Task<IngestOutcome> postEvents(QString agentVersion,
                                                        QList<DesktopContextEvent> events) const;

    // GET "/user/desktop-context-preferences": the record under "data"."prefs".
    [[nodiscard]] QCoro::Task<DesktopContextSettings> getSettings() const;
    // PUT "/user/desktop-context-preferences" with the whole record; the record the service
    // stored.
    [[nodiscard]] QCoro::Task<DesktopContextSettings>
    putSettings(DesktopContextSettings settings) const;
    // "everything" or "selected".
    [[nodiscard]] QCoro::Task<DesktopContextSettings> setWatchMode(QString watchMode) const;

    // The off-limits lists: "application" entries go to excludedApps, any other to
    // excludedDomains.
    [[nodiscard]] QCoro::Task<DesktopContextSettings>
    addExclusion(DesktopContextExclusion entry) const;
    [[nodiscard]] QCoro::Task<DesktopContextSettings> removeExclusion(QString matchType,
                                                                      QString value) const;
    // The watch lists, chosen the same way.
    [[nodiscard]] QCoro::Task<DesktopContextSettings>
    addAllowlistEntry(DesktopContextExclusion entry) const;
    [[nodiscard]] QCoro::Task<DesktopContextSettings> removeAllowlistEntry(QString matchType,
                                                                           QString value) const;

    // GET "/desktop-context/summary": the summary under "data".
    [[nodiscard]] QCoro::Task<DesktopContextSummary> getSummary() const;
    // DELETE "/desktop-context/events"; the number of captures deleted ("data"."deleted"), 0
    // when the reply does not say.
    [[nodiscard]] QCoro::Task<qint64> deleteAll(bool includeSummaries) const;

    // The service's form of the preferences, for both directions.
    [[nodiscard]] static DesktopContextSettings
    settingsFromPrefsJson(const nlohmann::ordered_json& prefs);
    [[nodiscard]] static nlohmann::ordered_json
    settingsToPrefsBody(const DesktopContextSettings& settings);

private:
    enum class Lists { offLimits, watch };

    [[nodiscard]] static QCoro::Task<DesktopContextSettings> changeWatchMode(QString watchMode);
    [[nodiscard]] static QCoro::Task<DesktopContextSettings>
    addEntry(Lists lists, DesktopContextExclusion entry);
    [[nodiscard]] static QCoro::Task<DesktopContextSettings>
    removeEntry(Lists lists, QString matchType, QString value);
};
