#pragma once

#include "theme/ui/elegant/list_controls_dropdown.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class ElegantCard;
class ElegantDropdownButton;
class PageSearchField;
class PrimaryButton;
class QHBoxLayout;
class TextController;

// The bar above the lists of feature pages: a search field, filter pills and a sort pill that
// open menus, extra actions and a primary button. It filters and sorts nothing: the search text
// lives in the caller's controller and the pills report the chosen values to their callbacks.
//
// In an expanded window (840 and wider) the bar sits in a card (padding 24×20, radius 6,
// standard elevation) centred in a band of at most 1376 with gutters of 48; otherwise it stands
// bare. From 640 of width available to the controls they stand in one row (the search field
// takes the free width, 12 before the pills and before the actions) as long as the pills and
// actions keep their whole labels and the search field its whole hint; below 640, or when they
// would be cut, the pills and actions wrap (8 apart, centred across each run) under the search
// field (8 below it). Without anything to show the bar takes no space.
//
// The pill widgets are the menus' anchors: they are kept while the number of filters stays the
// same (labels and items are updated in place), so an open menu stays anchored.
class ElegantListControls final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kWideMinWidth = 640;
    static constexpr double kPillHeight = 46;
    static constexpr double kSectionGap = 12;
    static constexpr double kGap = 8;
    static constexpr double kFilterMenuWidth = 240;
    static constexpr double kSortMenuWidth = 220;
    static constexpr double kCardMaxWidth = 1376;
    static constexpr double kCardGutter = 48;

    struct Params {
        // Enables the search field; not taken over.
        TextController* searchController = nullptr;
        QString searchHint;
        QList<ListControlsDropdown> filters;
        std::optional<ListControlsDropdown> sort;
        // Taken over.
        QList<QWidget*> actions;
        // Taken over.
        PrimaryButton* primaryAction = nullptr;
    };

    explicit ElegantListControls(Params params, QWidget* parent = nullptr);
    ~ElegantListControls() override;

    // New pills keep their anchor widgets while the number of filters is unchanged.
    void setFilters(QList<ListControlsDropdown> filters);
    void setSort(std::optional<ListControlsDropdown> sort);
    // Off: the card keeps no gutters and spans the bar, for a bar that stands in a column whose
    // rows span that column (a table, a grid of cards). On by default.
    void setCardGutters(bool gutters);

    [[nodiscard]] QList<ElegantDropdownButton*> filterPills() const { return m_filterPills; }
    [[nodiscard]] ElegantDropdownButton* sortPill() const { return m_sortPill; }
    [[nodiscard]] PageSearchField* searchField() const { return m_search; }
    // Null outside an expanded window.
    [[nodiscard]] ElegantCard* card() const { return m_card; }
    [[nodiscard]] bool isWideLayout() const { return m_wideRow; }
    // The widget holding the controls (inside the card when there is one).
    [[nodiscard]] QWidget* controlsArea() const { return m_area; }
    [[nodiscard]] bool isEmpty() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool hasPills() const;
    [[nodiscard]] bool hasActions() const;
    [[nodiscard]] ElegantDropdownButton* makePill(const ListControlsDropdown& dropdown, bool isSort,
                                                  int index);
    static void updatePill(ElegantDropdownButton* pill, const ListControlsDropdown& dropdown);
    void openMenu(ElegantDropdownButton* pill, bool isSort, int index);
    void rebuildFrame();
    void arrange();
    [[nodiscard]] bool wantsWideRow() const;
    // The width the one row needs for whole labels and the search field's whole hint.
    [[nodiscard]] int wideRowWidth() const;

    Params m_params;
    QList<ElegantDropdownButton*> m_filterPills;
    ElegantDropdownButton* m_sortPill = nullptr;
    PageSearchField* m_search = nullptr;
    QHBoxLayout* m_outer = nullptr;
    ElegantCard* m_card = nullptr;
    QWidget* m_area = nullptr;
    QWidget* m_wrapHost = nullptr;
    bool m_expanded = false;
    bool m_cardGutters = true;
    bool m_wideRow = false;
    bool m_arranged = false;
};
