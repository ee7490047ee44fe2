#pragma once

#include "state/desktop_context_status_controller.h"
#include "theme/ui/elegant_popup_handle.h"

#include <QColor>
#include <QWidget>

#include <optional>

class PaintedPressable;
class QPainter;
class RightTooltip;

// The screen-awareness status control with its menu of quick actions, over the run's capture
// service (DesktopContextStatusController), which it follows from construction on.
//
// Rail form (compact false): a 32 by 32 button, filled with the card colour while the pointer is
// over it, holding a dot 9 across with a 1.4 ring in the state's colour (a bare ring while
// capture is off); the long label is its tooltip to the right. Compact form: a dot 7 across (a
// 1-wide ring while off) and 6 to its right the short label in small semi-bold secondary text.
// Either form opens the menu when tapped (or Enter / Space with the focus). While capture is
// unavailable the chip is hidden and takes no space.
//
// The menu is a 260-wide popup anchored at the chip. "Never look at …" and "Turn it off" finish
// their work on the service even when the chip goes meanwhile; their toasts show only while it
// is still shown.
class DesktopContextStatusChip final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRailBox = 32;
    static constexpr double kRailRadius = 6;
    static constexpr double kRailDot = 9;
    static constexpr double kRailRing = 1.4;
    static constexpr double kCompactDot = 7;
    static constexpr double kCompactRing = 1;
    static constexpr double kCompactGap = 6;
    static constexpr double kMenuWidth = 260;

    explicit DesktopContextStatusChip(bool compact, QWidget* parent = nullptr);
    ~DesktopContextStatusChip() override;

    [[nodiscard]] bool isCompact() const { return m_compact; }
    // What it draws now; nothing while unavailable.
    [[nodiscard]] std::optional<DesktopContextChipLook> look() const;
    // The text it shows (compact) or its tooltip (rail); empty while unavailable.
    [[nodiscard]] QString label() const;
    [[nodiscard]] QColor dotColor() const;
    [[nodiscard]] PaintedPressable* button() const { return m_button; }
    // The rail form's tooltip; null in the compact form.
    [[nodiscard]] RightTooltip* tooltip() const { return m_tooltip; }
    // The menu opened last (dismissed once it closed).
    [[nodiscard]] const ElegantPopupHandle& menu() const { return m_menu; }

    void openMenu();

private:
    void refresh();
    void paintRail(QPainter& painter) const;
    void paintCompact(QPainter& painter) const;
    void choose(int action);
    void excludeCurrentApp();
    void turnOff();
    [[nodiscard]] QSize buttonSize() const;

    bool m_compact;
    DesktopContextStatusController* m_controller;
    PaintedPressable* m_button;
    RightTooltip* m_tooltip = nullptr;
    ElegantPopupHandle m_menu;
};
