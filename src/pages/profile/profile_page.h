#pragma once

#include "models/decision.h"
#include "state/profile/profile_controller.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <nlohmann/json.hpp>
#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class CompetitorsSection;
class CompetitorsSectionController;
class QScrollArea;

// "Personalize": what the assistant knows about the user and how it should work for them, with
// an opener for each editor. Profile and prompts come through the data cache (a warm entry
// shows at once; its background refresh does not rebuild the page), decisions as one page of
// five. The embedded competitors section lives as long as the page and keeps its rows across
// reloads.
class ProfilePage final : public QWidget {
    Q_OBJECT
public:
    // The editors the page opens; each empty member takes the real editor.
    struct Environment {
        std::function<QCoro::Task<std::optional<QString>>(QWidget*, QString title, QString text)>
            openInstructions;
        std::function<QCoro::Task<void>(QWidget*, QString text)> openResearchContext;
        // The reads and removals of the competitors section (the builder's is the service's;
        // null: the section never loads).
        std::function<std::unique_ptr<CompetitorsSectionController>()> competitors;
        // The page's reads and prompt saves (the builder's; null: a controller of its own).
        std::function<std::unique_ptr<ProfileController>()> controller;
    };

    static constexpr qsizetype kRelevanceCut = 300;
    static constexpr qsizetype kResearchCutWide = 800;
    static constexpr qsizetype kResearchCutNarrow = 200;

    explicit ProfilePage(Environment environment = {}, QWidget* parent = nullptr);
    ~ProfilePage() override;

    QCoro::Task<void> fetchData();
    QCoro::Task<void> refreshData();
    QCoro::Task<void> openInstructions(QString key, QString title);
    QCoro::Task<void> openResearchContext();

    [[nodiscard]] bool isLoading() const { return m_controller->isLoading(); }
    [[nodiscard]] const std::optional<nlohmann::ordered_json>& profile() const
    {
        return m_controller->profile();
    }
    [[nodiscard]] const QMap<QString, QString>& prompts() const { return m_controller->prompts(); }
    [[nodiscard]] const QList<Decision>& decisions() const { return m_controller->decisions(); }
    // The body shown now (skeleton, failure view or the loaded sections).
    [[nodiscard]] QWidget* content() const { return m_content; }
    [[nodiscard]] CompetitorsSection* competitorsSection() const;
    // How many times the body was built; a background refresh of the cache adds none.
    [[nodiscard]] int buildCount() const { return m_buildCount; }

    // The content-creation rows: key, title, icon, subtitle.
    struct PromptRow {
        const char* key;
        const char* title;
        const char* icon;
        const char* subtitle;
    };
    [[nodiscard]] static const QList<PromptRow>& creationRows();
    [[nodiscard]] static const QList<PromptRow>& trackerRows();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    [[nodiscard]] bool wide() const;
    [[nodiscard]] QString profileText(const char* key) const;
    [[nodiscard]] QWidget* buildFailure();
    [[nodiscard]] QWidget* buildLoadedContent();
    [[nodiscard]] QWidget* buildProfileCard() const;
    [[nodiscard]] QWidget* buildTrackersSection();
    [[nodiscard]] QWidget* buildCreationPromptsSection();
    [[nodiscard]] QWidget* buildResearchSection(std::optional<int> lines, qsizetype cut);
    [[nodiscard]] QWidget* buildDecisionsSection() const;
    [[nodiscard]] QWidget* buildRelevanceSection();
    [[nodiscard]] QWidget* buildCategoryDivider(const QString& caption, bool muted = false) const;
    [[nodiscard]] QWidget* buildRowsCard(const QList<PromptRow>& rows,
                                         const std::function<void(const QString&)>& onTap) const;
    QCoro::Task<void> showAddTrackerDialog();

    Environment m_env;
    // The page's child.
    ProfileController* m_controller = nullptr;
    bool m_builtWide = false;
    int m_buildCount = 0;
    QScrollArea* m_scroll = nullptr;
    QPointer<QWidget> m_content;
    QPointer<CompetitorsSection> m_competitors;
};
