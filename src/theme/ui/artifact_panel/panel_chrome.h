#pragma once

#include "theme/app_icons.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

// The shared chrome of the artifact panel's and the studio pages' header rows.

// A 32 by 32 square button with an icon, or an icon and a label. Without a tap action it is
// disabled: tertiary icon, arrow cursor, no hover. Enabled: the given colour (secondary text
// when none), a hand cursor and the subtle overlay at 6 % while hovered, faded over 80 ms. Enter
// and Space press it when it has the focus.
class PanelChromeButton : public QWidget {
    Q_OBJECT
public:
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] bool isActionable() const { return static_cast<bool>(m_action); }
    [[nodiscard]] const AppIcon& icon() const { return m_icon; }
    // Runs the tap action, as a click does; nothing when disabled.
    void press();

Q_SIGNALS:
    void hoveredChanged(bool hovered);

protected:
    PanelChromeButton(AppIcon icon, std::function<void()> action, QWidget* parent);
    [[nodiscard]] QColor contentColor() const;
    void paintBackground(QPainter& painter);

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    AppIcon m_icon;
    std::function<void()> m_action;
    std::optional<QColor> m_color;

private:
    QVariantAnimation* m_hoverAnimation;
    double m_hoverProgress = 0;
    bool m_hovered = false;
};

class PanelIconButton final : public PanelChromeButton {
    Q_OBJECT
public:
    static constexpr int kSize = 32;
    static constexpr int kNarrowWidth = 28;

    // `iconSize` is 18 in the panel header, 20 in some studio and placeholder headers.
    PanelIconButton(const QString& tooltip, AppIcon icon, std::function<void()> action,
                    std::optional<QColor> color = std::nullopt, double iconSize = 18,
                    QWidget* parent = nullptr);

    [[nodiscard]] std::optional<QColor> customColor() const { return m_color; }
    // The colour the icon is drawn in now.
    [[nodiscard]] QColor iconColor() const { return contentColor(); }
    [[nodiscard]] QSize sizeHint() const override;
    // Narrow: 28 wide and 32 high, the icon unchanged, for a row short of room.
    void setNarrow(bool narrow);
    [[nodiscard]] bool isNarrow() const { return m_narrow; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_iconSize;
    bool m_narrow = false;
};

// An icon of 16, 6 of space and a label, 8 of padding each side, 32 high; no tooltip.
class PanelTextActionButton final : public PanelChromeButton {
    Q_OBJECT
public:
    PanelTextActionButton(AppIcon icon, const QString& label, std::function<void()> action,
                          QWidget* parent = nullptr);

    [[nodiscard]] const QString& label() const { return m_label; }
    [[nodiscard]] QSize sizeHint() const override;
    // The full width with the label, whether or not the button is compact now.
    [[nodiscard]] int labelledWidth() const;
    // Compact: the icon alone, 32 square, with the label as its tooltip.
    void setCompact(bool compact);
    [[nodiscard]] bool isCompact() const { return m_compact; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    bool m_compact = false;
};

// A row of header actions that fits the room the header gives it: its text actions show their
// labels when the whole row fits, and only their icons (the label as the tooltip) when it does
// not. Its size hint is the labelled width, its minimum the compact one.
class PanelActionRow : public QWidget {
    Q_OBJECT
public:
    explicit PanelActionRow(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    // Call after the row's buttons are replaced.
    void fitActions();
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] int rowWidth(bool compact) const;
};

// A vertical hairline 0.5 wide and 20 high in the neutral border colour, 8 of space each side.
class PanelChromeDivider final : public QWidget {
    Q_OBJECT
public:
    explicit PanelChromeDivider(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A 32 by 32 square with a spinner of 17 in the secondary text colour: what an action shows in
// place of its button while its work runs.
class PanelBusyIndicator final : public QWidget {
    Q_OBJECT
public:
    explicit PanelBusyIndicator(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
};
