#pragma once

#include "state/reports/reports_controllers.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class LazyListView;
class PageStates;
class ScreenFrame;
class PrimaryButton;
struct RouterState;

// The reports index in one of its four lists (subjects by region, goals, mentions dossiers,
// audits), with the request for a fresh dossier on the user on the mentions list. Publishes its
// screen context as "reports.<kind>".
class ReportsPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // The list of the route; the page takes it over.
        std::unique_ptr<ReportsIndexController> controller;
        // Pushes an in-app location.
        std::function<void(const QString& location)> open;
    };

    ReportsPage(const RouterState& state, Environment environment,
                ScreenContextRegistrar::Lookup lookup = {}, QWidget* parent = nullptr);
    ~ReportsPage() override;

    [[nodiscard]] ReportsIndexController& controller() const { return *m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    // Opens the period menu at the compile button; does nothing while compiling.
    void pickPeriodAndCompile(QWidget* anchor);
    void toggleRegion(const QString& region);
    [[nodiscard]] bool isRegionOpen(const QString& region) const
    {
        return m_openRegions.contains(region);
    }

private:
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildCompileButton();
    // One entry of the content list: what it shows, the gap above it, and the region it
    // belongs to (none outside the subjects' regions).
    struct ContentRow {
        std::function<QWidget*()> build;
        int gap = 0;
        QString region;
    };
    [[nodiscard]] std::vector<ContentRow> contentRows();
    void appendSubjectRows(std::vector<ContentRow>& rows);
    [[nodiscard]] QWidget* buildRegionHeader(const QString& region, qsizetype count);
    [[nodiscard]] QWidget* buildContentRow(int index);
    [[nodiscard]] QWidget* buildStripCard(const QString& key, const QString& name,
                                          const QString& caption,
                                          const QList<ReportRules::StripLine>& lines);
    [[nodiscard]] QWidget* buildSpecialCard(const SpecialReportItem& item);
    void open(const QString& location);

    std::unique_ptr<ReportsIndexController> m_controller;
    std::function<void(const QString&)> m_open;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    QSet<QString> m_openRegions;
    // The content list while it shows, and what its rows are.
    QPointer<LazyListView> m_list;
    std::vector<ContentRow> m_rows;
    std::unique_ptr<ScreenContextRegistrar> m_screenContext;
};
