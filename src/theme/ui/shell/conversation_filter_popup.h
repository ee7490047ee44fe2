#pragma once

#include "models/api_enums.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>

class ConversationFilterRow;
class QVBoxLayout;

// The source filter's popup: a 240-pixel card (rounded, faint border, a soft shadow in the light
// theme only, drawn in a margin around the card) with, while any source is selected, an
// "Active Filters" row with "Clear All" and a divider, then one ConversationFilterRow per offered
// source. Reports toggles and "Clear All"; setSelected() rebuilds the rows in place.
class ConversationFilterPopup final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kWidth = 240;
    static constexpr double kRadius = 10;
    // Room for the shadow on every side of the card.
    static constexpr double kShadowMargin = 20;
    static constexpr double kScreenBottomReserve = 400;
    static constexpr double kEdgeMargin = 8;
    static constexpr double kBelowButton = 4;

    ConversationFilterPopup(QList<ConversationSource> selected,
                            std::function<void(ConversationSource)> onToggle,
                            std::function<void()> onClearAll, QWidget* parent = nullptr);

    void setSelected(const QList<ConversationSource>& selected);
    [[nodiscard]] const QList<ConversationSource>& selected() const { return m_selected; }
    [[nodiscard]] QList<ConversationFilterRow*> rows() const { return m_rows; }
    // Null while nothing is selected.
    [[nodiscard]] QWidget* clearAllButton() const { return m_clearAll; }
    // Focuses the first source row.
    void focusFirstRow();

    // The card's top-left in the overlay's coordinates for a filter button occupying `button`:
    // left at the button's right edge minus the card width, at least 8; top 4 below the button,
    // at most the overlay height minus 400.
    [[nodiscard]] static QPoint cardPosition(const QRect& button, const QSize& overlay,
                                             double scale = 1.0);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void step(int from, int delta);

    QList<ConversationSource> m_selected;
    std::function<void(ConversationSource)> m_onToggle;
    std::function<void()> m_onClearAll;
    QVBoxLayout* m_layout;
    QList<ConversationFilterRow*> m_rows;
    QWidget* m_clearAll = nullptr;
};
