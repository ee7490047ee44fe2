#pragma once

#include "state/reports/reports_controllers.h"
#include "theme/ui/kit/phase_binding.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QWidget>

#include <functional>
#include <memory>

class PageScaffold;
class PageStates;
class SingleEntityScreenContext;
struct RouterState;

// One periodic report: what the assistant sees, where the goals stand, what moved, who else
// moved and what it would do next, with the time it was written. Publishes its screen context
// as "reports.detail" while a report is shown.
class ReportDetailPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<ReportDetailController> controller;
        // Pushes an in-app location (a goal, a note, a conversation).
        std::function<void(const QString& location)> open;
    };

    ReportDetailPage(const RouterState& state, Environment environment,
                     ScreenContextRegistrar::Lookup lookup = {}, QWidget* parent = nullptr);
    ~ReportDetailPage() override;

    [[nodiscard]] ReportDetailController& controller() const { return *m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] PageScaffold* scaffold() const { return m_scaffold; }

private:
    void sync();
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QList<QWidget*> buildSections(const ReportDetail& report,
                                                const SubjectReport& body);
    [[nodiscard]] QWidget* buildSeeing(const WhatImSeeing& seeing);
    [[nodiscard]] QWidget* buildStanding(const WhereYouStand& standing);
    [[nodiscard]] QWidget* buildMoved(const WhatMoved& moved);
    [[nodiscard]] QWidget* buildWhoElse(const WhoElseMoved& who);
    [[nodiscard]] QWidget* buildNext(const WhatIdDoNext& next, ReportPeriod period);
    void open(const QString& location);

    std::unique_ptr<ReportDetailController> m_controller;
    std::function<void(const QString&)> m_open;
    PageStates* m_states = nullptr;
    PhaseSource m_phases;
    PageScaffold* m_scaffold = nullptr;
    std::unique_ptr<SingleEntityScreenContext> m_screenContext;
};
