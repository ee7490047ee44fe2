#pragma once

#include "models/onboarding_plan_records.h"
#include "models/onboarding_step_plan_records.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"

#include <functional>

class QVBoxLayout;
class RowPatchRequests;

// One group of the decisions plan: its title and how many of its rules the user keeps, a
// shortcut that ticks them all, and one row per rule (tick box, condition with its importance,
// actions, input streams), each inside the shared row editor. The card changes nothing itself:
// every change goes to the page through its actions, which may rebuild the card before they
// return. Whether all rows show is the page's to keep (it survives rebuilds of one plan).
class DecisionGroupCard final : public ElegantCard {
    Q_OBJECT
public:
    static constexpr int kCollapsedRows = 10;

    struct Actions {
        std::function<void(int row)> toggleRow;
        std::function<void(int row, const RowPatchResult& result)> applyRowEdit;
        std::function<void()> tickAll;
        std::function<void()> reload;
        // The user asked for every row.
        std::function<void()> showAll;
        // Sends the rows' edits; null: the rows cannot be edited.
        RowPatchRequests* patches = nullptr;
    };

    DecisionGroupCard(DecisionGroupDto group, bool locked, bool showAll, Actions actions,
                      QWidget* parent = nullptr);

    [[nodiscard]] const DecisionGroupDto& group() const { return m_group; }
    [[nodiscard]] int shownRowCount() const;
    // "2 more rules" under the rows; empty when every row shows.
    [[nodiscard]] QString moreRulesText() const;
    // "3 of 5".
    [[nodiscard]] QString countText() const;
    void showAllRows();

private:
    void build();
    [[nodiscard]] QWidget* buildRow(int index);

    DecisionGroupDto m_group;
    bool m_locked = false;
    bool m_showAll = false;
    Actions m_actions;
    QVBoxLayout* m_column = nullptr;
};
