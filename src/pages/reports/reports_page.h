#pragma once

#include "state/reports/reports_controllers.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class PageStates;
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
    void sync();
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildEmpty();
    [[nodiscard]] QWidget* buildError();
    [[nodiscard]] QWidget* buildCompileButton();
    [[nodiscard]] QWidget* buildSubjects();
    [[nodiscard]] QWidget* buildRegion(const QString& region,
                                       const QMap<QString, QList<SubjectReportRow>>& districts);
    [[nodiscard]] QWidget* buildStripCard(const QString& key, const QString& name,
                                          const QString& caption,
                                          const QList<ReportRules::StripLine>& lines);
    [[nodiscard]] QWidget* buildSpecialCard(const SpecialReportItem& item);
    void open(const QString& location);

    std::unique_ptr<ReportsIndexController> m_controller;
    std::function<void(const QString&)> m_open;
    PageStates* m_states = nullptr;
    QSet<QString> m_openRegions;
    std::unique_ptr<ScreenContextRegistrar> m_screenContext;
};
