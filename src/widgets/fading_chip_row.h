#pragma once

#include "state/suggestion_chip.h"

#include <QList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QScrollArea;

// A horizontally scrolling row of suggestion chips, 20 in from both ends and 8 apart, with a
// 28-pixel fade from the page background over an edge that has more chips beyond it. The fades
// let taps through. They start hidden and are recomputed on every scroll, once after the row is
// first shown, and after the next turn of the event loop when setChips() hands a different list.
class FadingChipRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSidePadding = 20;
    static constexpr double kGap = 8;
    static constexpr double kFadeWidth = 28;
    // An offset this close to an end counts as being at that end.
    static constexpr double kEndTolerance = 0.5;

    struct Fades {
        bool start = false;
        bool end = false;

        [[nodiscard]] bool operator==(const Fades&) const = default;
    };
    // The fades of a list scrolled to `offset` within [minimum, maximum]: none when nothing
    // scrolls; otherwise the start fade unless at the start, the end fade unless at the end.
    [[nodiscard]] static Fades fadesFor(double minimum, double maximum, double offset);

    FadingChipRow(QList<SuggestionChip> chips, std::function<void(const QString&)> onTap,
                  QWidget* parent = nullptr);

    // Shows `chips` in place of the current ones (the pills are rebuilt only when the chips
    // differ); a list other than the current one (by identity, not by content) has its fades
    // recomputed once it is laid out.
    void setChips(QList<SuggestionChip> chips);
    [[nodiscard]] const QList<SuggestionChip>& chips() const { return m_chips; }

    [[nodiscard]] bool fadeAtStart() const { return m_fades.start; }
    [[nodiscard]] bool fadeAtEnd() const { return m_fades.end; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyMetrics();
    void buildPills();
    void updateFades();
    void updateFadesAfterLayout();
    void placeFades();

    QList<SuggestionChip> m_chips;
    std::function<void(const QString&)> m_onTap;
    QScrollArea* m_scroll = nullptr;
    QHBoxLayout* m_pills = nullptr;
    QWidget* m_startFade = nullptr;
    QWidget* m_endFade = nullptr;
    Fades m_fades;
    bool m_shownOnce = false;
};
