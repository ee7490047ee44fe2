#pragma once

#include "models/dashboard_config.h"
#include "widgets/dashboard/dashboard_editing.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;
#include "widgets/dashboard/reorderable_column.h"

enum class CatalogPresentation { sideDrawer, bottomSheet };

// "Edit widgets": the cards on the dashboard (in dashboard order, with a grip, a pin and an
// on switch) and, below, the cards that can be added, grouped by what they are suggested for.
// Loads the catalogue once when made (only entries whose module a card provider serves are
// offered) and then follows the dashboard configuration; every change is saved at once through
// it, calls `onChanged` once saved, and shows the failure's text otherwise. After every wait
// it checks that it still exists.
class WidgetCatalogDrawer final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        CatalogPresentation presentation = CatalogPresentation::bottomSheet;
        std::function<void()> onChanged = {};
        // Completed (see DashboardEditing::completed).
        DashboardEditing::Options options = {};
        // Default: the options' requests' catalogue.
        std::function<QCoro::Task<QList<CatalogEntry>>()> fetchCatalog = {};
    };

    struct Sections {
        QList<CatalogEntry> onDashboard;
        QList<CatalogEntry> operating;
        QList<CatalogEntry> watching;
        QList<CatalogEntry> general;
        QList<CatalogEntry> available;
        [[nodiscard]] bool hasAddable() const
        {
            return !operating.isEmpty() || !watching.isEmpty() || !general.isEmpty() ||
                   !available.isEmpty();
        }
    };

    explicit WidgetCatalogDrawer(Params params, QWidget* parent = nullptr);
    ~WidgetCatalogDrawer() override;

    // The entries a client can render (module present and served), in catalogue order.
    [[nodiscard]] static QList<CatalogEntry> renderable(const QList<CatalogEntry>& entries,
                                                        const QSet<QString>& modules);
    // The on-dashboard entries in the order of `visible` (the last entry of a shape wins;
    // customizations without an entry are skipped) and the others by group.
    [[nodiscard]] static Sections sectionsFor(const QList<CatalogEntry>& entries,
                                              const QList<WidgetCustomization>& visible);
    // The shape ids after moving the row at `oldIndex` to `newIndex` (counted before removal).
    [[nodiscard]] static QStringList movedOrder(QStringList shapeIds, int oldIndex, int newIndex);

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& loadError() const { return m_error; }
    [[nodiscard]] const QList<CatalogEntry>& entries() const { return m_entries; }
    [[nodiscard]] bool isAvailableOpen() const { return m_availableOpen; }
    // The texts of the body in order (headings, notes, row titles, the state line).
    [[nodiscard]] QStringList bodyTexts() const;
    [[nodiscard]] ReorderableColumn* onDashboardList() const { return m_onList; }

    QCoro::Task<void> toggle(CatalogEntry entry, bool add);
    QCoro::Task<void> togglePin(CatalogEntry entry);
    QCoro::Task<void> onReorder(int oldIndex, int newIndex);
    void toggleAvailable();

private:
    QCoro::Task<void> load();
    void rebuild();
    QWidget* heading(const QString& text, double top);
    QWidget* note(const QString& text);
    QWidget* onRow(const CatalogEntry& entry, int index);
    QWidget* addRow(const CatalogEntry& entry);
    void report(bool saved, const QString& fallback);

    Params m_params;
    QList<CatalogEntry> m_entries;
    bool m_loading = true;
    std::optional<QString> m_error;
    bool m_availableOpen = false;
    QVBoxLayout* m_bodyLayout = nullptr;
    QPointer<QWidget> m_body;
    QPointer<ReorderableColumn> m_onList;
    QStringList m_onShapes;
};

// Shows the catalogue over `context`'s window: a side drawer from the right in a window at least
// 840 logical pixels wide, else a bottom sheet 75 % of the window high. Completes when it
// closes; runs `onChanged` after every saved change while it is open.
QCoro::Task<void> showWidgetCatalogDrawer(QWidget* context, std::function<void()> onChanged);
QCoro::Task<void> showWidgetCatalogDrawerWith(QWidget* context, std::function<void()> onChanged,
                                              DashboardEditing::Options options);
