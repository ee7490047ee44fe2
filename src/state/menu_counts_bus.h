#pragma once

#include "models/menu_counts.h"

#include <QObject>

#include <qcorotask.h>

// Holds the badge counts of the side menus, loads them from the service on demand and reloads
// them whenever EntityRefreshBus announces a change. Readers use counts() (through
// MenuCounts::byKey) and isLoaded(), and rebuild on changed(). Never persists anything.
// Process-wide and never destroyed, UI thread only.
class MenuCountsBus final : public QObject {
    Q_OBJECT
public:
    // Created at first use; subscribes to EntityRefreshBus for the rest of the run.
    [[nodiscard]] static MenuCountsBus& instance();

    // The last counts received; all zero before the first good reply.
    [[nodiscard]] const MenuCounts& counts() const { return m_counts; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    // The menus may show counts(): set by the first good reply or by the first failure, and
    // never cleared.
    [[nodiscard]] bool isLoaded() const { return m_isLoaded; }

    // Starts refresh() without awaiting it, unless the counts are loaded or a fetch is running.
    void ensureLoaded();
    // Fetches the counts once; completes when that fetch ends and never fails. A call while a
    // fetch runs returns at once: it is dropped, not queued.
    [[nodiscard]] QCoro::Task<void> refresh();

    // Tests only: back to the start values (no fetch may be running).
    void resetForTesting();

Q_SIGNALS:
    // New counts arrived, or the first failure set isLoaded().
    void changed();

private:
    MenuCountsBus();

    void onEntityChanged();

    MenuCounts m_counts;
    bool m_isLoading = false;
    bool m_isLoaded = false;
    // Sum of the three EntityRefreshBus versions at the last reload it caused.
    qint64 m_lastEntitySum = -1;
};
