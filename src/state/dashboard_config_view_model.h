#pragma once

#include "models/dashboard_config.h"
#include "services/rest/dashboard/dashboard_config_service.h"
#include "utils/shared_result.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <functional>
#include <optional>

// The user's dashboard arrangement for the whole run: loaded once (concurrent callers share the
// running load), read while the home pages draw, and edited optimistically: an edit shows at
// once, is saved with the complete list, and is replaced by what the service saved, or rolled
// back to the last list the service confirmed when saving fails. Only the latest load and the
// latest save apply their outcome. Notifies changed() on every change. Never throws to its
// callers: failures land in errorMessage(). UI thread only.
class DashboardConfigViewModel final : public QObject {
    Q_OBJECT
public:
    explicit DashboardConfigViewModel(QObject* parent = nullptr);
    explicit DashboardConfigViewModel(DashboardConfigService service, QObject* parent = nullptr);
    ~DashboardConfigViewModel() override;

    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] bool canEdit() const { return m_canEdit; }
    // In the service's order.
    [[nodiscard]] const QList<WidgetCustomization>& customizations() const
    {
        return m_customizations;
    }
    // The message of the last failed load or save.
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_errorMessage; }

    // Not hidden, ascending by order.
    [[nodiscard]] QList<WidgetCustomization> visibleCustomizations() const;
    // The pin of the first customization of the shape; false without one.
    [[nodiscard]] bool isSticky(const QString& shapeId) const;
    [[nodiscard]] std::optional<WidgetCustomization> findByShapeId(const QString& shapeId) const;

    // GET once; while a load runs, callers wait for it; later calls return at once. `force`
    // starts a new load whose outcome overtakes the running one's.
    QCoro::Task<void> load(bool force = false);
    // Forgets the loaded arrangement (workspace switch): a running load or save no longer
    // applies its outcome.
    void reset();
    // Deletes the saved arrangement and loads the seed layout again; true when the service
    // deleted it (a failed reload shows only in errorMessage()).
    QCoro::Task<bool> resetToSeed();

    // Each loads first when needed and answers true when the change was saved or needed no
    // saving, false when the shape is unknown, the configuration could not be loaded, or the
    // service refused the change.
    QCoro::Task<bool> hide(QString shapeId);
    QCoro::Task<bool> setSticky(QString shapeId, bool sticky);
    QCoro::Task<bool> setSize(QString shapeId, WidgetSizeOption size);
    // The given shapes first in their order (unknown ids skipped), then every other customization
    // in its previous order, hidden ones included; orders renumbered from 0.
    QCoro::Task<bool> reorderVisible(QStringList shapeIds);
    // Shows the shape as the last card: a new medium customization, or the existing one unhidden.
    QCoro::Task<bool> add(QString shapeId);

Q_SIGNALS:
    void changed();

private:
    enum class CommitOutcome { none, pending, saved, refused };

    QCoro::Task<void> performLoad();
    QCoro::Task<bool> ensureLoaded();
    QCoro::Task<bool> commit(QList<WidgetCustomization> next);
    // The entry of `shapeId` after the change; none when nothing changes.
    using EntryEdit =
        std::function<std::optional<WidgetCustomization>(const WidgetCustomization& entry)>;
    // Commits `edit` of the loaded entry of `shapeId`: false when the list could not be read or
    // holds no such entry, true without saving when nothing changes.
    QCoro::Task<bool> commitEntry(QString shapeId, EntryEdit edit);
    [[nodiscard]] qsizetype indexOf(const QString& shapeId) const;

    DashboardConfigService m_service;
    bool m_loaded = false;
    std::optional<SharedResult<void>> m_pendingLoad;
    quint64 m_loadGeneration = 0;
    bool m_canEdit = false;
    QList<WidgetCustomization> m_customizations;
    // What the service last sent back (load or save): the list a failed save returns to.
    QList<WidgetCustomization> m_confirmed;
    std::optional<QString> m_errorMessage;
    quint64 m_commitGeneration = 0;
    // Of the latest save only.
    CommitOutcome m_latestOutcome = CommitOutcome::none;
};
