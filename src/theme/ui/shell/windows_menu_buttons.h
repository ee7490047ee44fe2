#pragma once

#include "theme/ui/design_button.h"
#include "theme/ui/elegant_popup_handle.h"
#include "theme/ui/elegant_popup_menu.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class RootStateHolders;

// One label of the window menu bar: its text at 14 in the secondary text colour, padded 8 × 5;
// hovered, the card colour behind it (corners 6) and the primary text colour. A click, Enter or
// Space runs its action.
class MenuBarLabel final : public DesignButton {
    Q_OBJECT
public:
    MenuBarLabel(const QString& text, std::function<void()> onPressed, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void applyMetrics() override;
};

// The "File" and "View" menus at the left end of the shell's top bar, 120 wide. The entries'
// shortcut texts are labels only; the keys are bound by the shell frame and the zoom holder.
// Each menu opens under its label; choosing an entry closes the menu, then runs the entry.
class WindowsMenuButtons final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kWidth = 120;
    static constexpr double kFileMenuWidth = 240;
    static constexpr double kViewMenuWidth = 260;

    // `holders` (theme, zoom, artifact panel) is not taken over and may be null: the entries
    // that need it then do nothing.
    explicit WindowsMenuButtons(RootStateHolders* holders, QWidget* parent = nullptr);

    [[nodiscard]] static QList<ElegantPopupItem> fileMenuItems();
    [[nodiscard]] static QList<ElegantPopupItem> viewMenuItems();

    [[nodiscard]] MenuBarLabel* fileLabel() const { return m_file; }
    [[nodiscard]] MenuBarLabel* viewLabel() const { return m_view; }

    ElegantPopupHandle openFileMenu();
    ElegantPopupHandle openViewMenu();
    // What choosing the entry `value` does; an unknown value does nothing.
    void runEntry(const QString& value);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();
    ElegantPopupHandle openMenu(QWidget* label, QList<ElegantPopupItem> items, double width);

    RootStateHolders* m_holders;
    MenuBarLabel* m_file;
    MenuBarLabel* m_view;
};
