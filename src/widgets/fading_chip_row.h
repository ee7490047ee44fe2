#pragma once

#include "state/suggestion_chip.h"

#include <QList>
#include <QWidget>

#include <functional>

class QScrollArea;

// A horizontally scrolling row of suggestion chips, 20 in from both ends and 8 apart, with a
// 28-pixel fade from the page background over an edge that has more chips beyond it. The fades
// let taps through and are recomputed on every scroll and whenever the row's extent changes.
class FadingChipRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSidePadding = 20;
    static constexpr double kGap = 8;
    static constexpr double kFadeWidth = 28;

    FadingChipRow(QList<SuggestionChip> chips, std::function<void(const QString&)> onTap,
                  QWidget* parent = nullptr);

    [[nodiscard]] bool fadeAtStart() const { return m_fadeStart; }
    [[nodiscard]] bool fadeAtEnd() const { return m_fadeEnd; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateFades();
    void placeFades();

    QScrollArea* m_scroll = nullptr;
    QWidget* m_startFade = nullptr;
    QWidget* m_endFade = nullptr;
    bool m_fadeStart = false;
    bool m_fadeEnd = false;
};
