#pragma once

#include "models/audit_report.h"
#include "state/navigation_context.h"
#include "theme/control_styles.h"
#include "theme/ui/elegant/elegant_list_row.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class CommandCentreReads;
class QScrollArea;
class QVBoxLayout;

// The command centre of the narrow layout: the live "RIGHT NOW" counters, every section of the
// command-centre menu, the analytics by platform and the latest audit, the account entries and
// the settings menu, on one scrolling page. Rebuilds on every notification of MenuCountsBus and
// of the workspace holder.
class CCCPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr ColorRole kRed = &KeldTokens::statusDanger;
    static constexpr ColorRole kAmber = &KeldTokens::toneWarning;

    // What the page calls; the route builder fills every member (HomeBuilders::cccEnvironment).
    // An empty read answers nothing, an empty action does nothing.
    struct Environment {
        std::function<QCoro::Task<QSet<QString>>()> loadConnectedPlatforms;
        std::function<QCoro::Task<std::optional<AuditReport>>()> loadLatestAudit;
        std::function<QCoro::Task<void>()> resetOnboarding;
        std::function<QCoro::Task<void>(QString reason)> signOut;
        // Opens the diagnostics copy sheet ("/settings/diagnostics/copy" without a sheet).
        std::function<void(QWidget* context)> openCopySheet;
        // The signed-in user's id (the acting banner's).
        std::function<QString()> userId;
    };

    explicit CCCPage(NavigationContext navigation, Environment environment = {},
                     QWidget* parent = nullptr);

    [[nodiscard]] const QSet<QString>& connectedPlatforms() const;
    [[nodiscard]] bool isAuditLoading() const;
    [[nodiscard]] const std::optional<AuditReport>& latestAudit() const;
    // The content column, rebuilt on every change.
    [[nodiscard]] QWidget* content() const { return m_content; }

    // The list's bottom margin for a floating composer `composerHeight` high (0 when hidden).
    [[nodiscard]] static double bottomMargin(double composerHeight);

    QCoro::Task<void> restartOnboarding();
    QCoro::Task<void> signOut();

private:
    void rebuild();
    [[nodiscard]] NavigationContext navigation() const;
    [[nodiscard]] QList<ElegantListRow> rightNowRows() const;
    [[nodiscard]] QList<ElegantListRow> platformRows();
    [[nodiscard]] QList<ElegantListRow> accountRows();
    [[nodiscard]] QWidget* buildAuditBlock() const;
    void goHome();

    NavigationContext m_navigation;
    Environment m_env;
    // The platforms and the latest audit, read when the page opens.
    CommandCentreReads* m_reads = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPointer<QWidget> m_content;
};
