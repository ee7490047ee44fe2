#pragma once

#include "state/reports/audit_controllers.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QWidget>

#include <nlohmann/json.hpp>

#include <memory>

class PageStates;
class ScreenFrame;
class QStackedWidget;
class SingleEntityScreenContext;
struct RouterState;

// One social-media audit: the skeleton, then "Report not found", the report being generated
// (fetched again by its controller), the failed audit, or the report in one column or in tabs
// (the overview and one per audited account). Publishes "audit.detail" while a report is shown.
class AuditDetailPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<AuditReportController> controller;
        // Closes the page ("Go Back"); default: the shell's navigator pops it.
        std::function<void(QWidget* page)> close;
    };

    AuditDetailPage(const RouterState& state, Environment environment,
                    ScreenContextRegistrar::Lookup lookup = {}, QWidget* parent = nullptr);
    ~AuditDetailPage() override;

    [[nodiscard]] AuditReportController& controller() const { return *m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] int currentTab() const { return m_tab; }
    void selectTab(int index);

    // The overview block and one account's block of an analysis; empty widgets for a value of
    // another shape.
    [[nodiscard]] static QWidget* buildOverview(const nlohmann::ordered_json& analysis);
    [[nodiscard]] static QWidget* buildPerUser(const nlohmann::ordered_json& analysis,
                                               const QString& userId);

private:
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildStatusHeader(const AuditReport& report) const;

    std::unique_ptr<AuditReportController> m_controller;
    std::function<void(QWidget*)> m_close;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    int m_tab = 0;
    std::unique_ptr<SingleEntityScreenContext> m_screenContext;
};
