#pragma once

#include "theme/app_icons.h"
#include "theme/keld_palette.h"
#include "theme/ui/library/template_library_entries.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class ElegantListControls;
class SetupListPage;
class TextController;
struct ListControlsDropdown;

// The page of a library of ready-made templates (goals, check-ins, follow-up plans): the set-up
// list page with the library's intro card, a search field and a category filter above a grid of
// entry cards, and its own empty, no-match and error views. It neither loads nor changes
// entries: the host loads them, says whether it is loading or failed, and gives the accessors and
// the controls of each entry (TemplateLibraryEntries).
//
// The scaffold owns only the search text and the chosen category. Both survive every new set of
// parameters, so a reload keeps the user's filter; a chosen category that no longer occurs stays
// chosen (the no-match view shows until another is picked). Typing or choosing a category only
// rebuilds the content under the controls, so the search field keeps its focus; new parameters
// that change neither the state shown (loading, error, whether there are entries) nor the texts
// do the same.
class TemplateLibraryScaffold final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSkeletonCount = 4;
    static constexpr QRgb kAccent = KeldPalette::terracotta500;
    static constexpr double kIconBadgeSize = 36;
    static constexpr double kIconSize = 16;
    static constexpr double kIconBadgeTint = 0.12;

    struct Params {
        // The page title, also the intro card's title.
        QString title;
        // The intro card's text.
        QString description;
        // The intro card's identity (its dismissal is remembered under it).
        QString introId;
        QString searchHint;
        // On every entry card and in the empty view.
        AppIcon icon;
        TemplateLibraryEntries entries;
        bool loading = false;
        std::optional<QString> error;
        // Pull to refresh and "Try again".
        std::function<QCoro::Task<void>()> onRefresh;
    };

    explicit TemplateLibraryScaffold(Params params, QWidget* parent = nullptr);
    ~TemplateLibraryScaffold() override;

    // The host's new state; keeps the search text and the chosen category.
    void setParams(Params params);

    [[nodiscard]] TextController* searchController() const { return m_search; }
    [[nodiscard]] const std::optional<QString>& selectedCategory() const { return m_category; }
    // The indices of the entries shown now, in order.
    [[nodiscard]] QList<int> filteredEntries() const;
    [[nodiscard]] SetupListPage* page() const;
    // Null while the controls are not shown.
    [[nodiscard]] ElegantListControls* controls() const;
    // The widget under the controls (empty view, grid or no-match text) while it is built.
    [[nodiscard]] QWidget* content() const;

private:
    void rebuildPage();
    void refreshContent();
    void chooseCategory(const QVariant& value);
    [[nodiscard]] ListControlsDropdown categoryDropdown() const;
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildGrid(const QList<int>& shown);
    [[nodiscard]] QWidget* buildEntryCard(int index);
    [[nodiscard]] QWidget* buildDefaultEmpty() const;
    [[nodiscard]] static QWidget* buildNoMatch();
    [[nodiscard]] QWidget* buildErrorPanel(const QString& error);
    QCoro::Task<void> retry();

    Params m_params;
    TextController* m_search = nullptr;
    std::optional<QString> m_category;
    QPointer<SetupListPage> m_page;
    QPointer<ElegantListControls> m_controls;
    QPointer<QWidget> m_content;
    bool m_retrying = false;
};
