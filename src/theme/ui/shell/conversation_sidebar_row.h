#pragma once

#include "theme/ui/shell/sidebar_list_row.h"

#include <QString>

#include <optional>

// One conversation of the conversations column: the title on one line (weight 600 when active,
// else 500) with the relative time right-aligned in small tertiary text, and the last message
// on a second line when there is one. The active row has a 10 % indigo fill; a hovered one a
// faint wash. tapped() opens it; a right click, the menu key or Shift+F10 asks for its context
// menu.
class ConversationSidebarRow final : public SidebarListRow {
    Q_OBJECT
public:
    struct Data {
        QString id;
        QString title;
        QString time;
        std::optional<QString> preview;
        bool active = false;
    };

    static constexpr double kInset = 8;
    static constexpr double kPadH = 10;
    static constexpr double kPadV = 8;
    static constexpr double kRadius = 8;

    explicit ConversationSidebarRow(Data data, QWidget* parent = nullptr);

    [[nodiscard]] const Data& data() const { return m_data; }
    // Keeps the hovered look regardless of the pointer (galleries).
    void setForcedHover(bool hovered);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void contextMenuRequested(QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Data m_data;
    bool m_forcedHover = false;
};
