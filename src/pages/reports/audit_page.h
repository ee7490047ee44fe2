#pragma once

#include "state/reports/audit_controllers.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>

class PageStates;
class ScreenFrame;
struct RouterState;

// The social-media audit screen: a new audit over a chosen period, optionally with chosen
// competitors, and the past audits. Publishes "audit.controls" and "audit.reports".
class AuditPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<AuditController> controller;
        std::function<void(const QString& location)> open;
    };

    AuditPage(const RouterState& state, Environment environment,
              ScreenContextRegistrar::Lookup lookup = {}, QWidget* parent = nullptr);
    ~AuditPage() override;

    [[nodiscard]] AuditController& controller() const { return *m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }

private:
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildHero();
    [[nodiscard]] QWidget* buildCompetitors();
    [[nodiscard]] QWidget* buildReportCard(const AuditReport& report);
    QCoro::Task<void> pickStart();
    QCoro::Task<void> pickEnd();

    std::unique_ptr<AuditController> m_controller;
    std::function<void(const QString&)> m_open;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    std::unique_ptr<ScreenContextRegistrar> m_screenContext;
};
