#pragma once

#include "services/rest/knowledge/competitor_service.h"
#include "state/profile/competitors_section_controller.h"

#include <QList>
#include <QWidget>

#include <qcorotask.h>

#include <memory>

class QVBoxLayout;

// The competitors block of the profile pages, titled "WHO ARE YOUR COMPETITORS?": one row per
// tracked account, each removable after a confirmation, and a small one-platform add dialog.
// Loads itself when created; load() keeps the rows on screen until new ones replace them, so a
// reload never shows the placeholder again. Its rows and requests live in its controller.
class CompetitorsSection final : public QWidget {
    Q_OBJECT
public:
    // The platforms of the add dialog: wire value and label.
    struct PlatformChoice {
        const char* value;
        const char* label;
    };
    static const QList<PlatformChoice>& dialogPlatforms();

    // Takes the controller over.
    explicit CompetitorsSection(std::unique_ptr<CompetitorsSectionController> controller,
                                QWidget* parent = nullptr);
    ~CompetitorsSection() override;

    // Reads the rows again; a failed read gives no rows (the empty card).
    QCoro::Task<void> load();
    // Confirms, removes the row at once and puts it back with a toast when the service refuses.
    QCoro::Task<void> removeCompetitor(Competitor row);
    // The add dialog; on success the rows are read again.
    QCoro::Task<void> showAddDialog();

    // Desktop: smaller row texts; set by the page for its layout.
    void setDesktopLayout(bool desktop);

    [[nodiscard]] bool isLoading() const { return m_controller->isLoading(); }
    [[nodiscard]] const QList<Competitor>& rows() const { return m_controller->rows(); }

private:
    void rebuild();
    [[nodiscard]] QWidget* buildRow(const Competitor& row);

    std::unique_ptr<CompetitorsSectionController> m_controller;
    bool m_desktop = true;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_current = nullptr;
};
