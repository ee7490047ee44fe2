#pragma once

#include "models/goal.h"
#include "models/strategy.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "theme/ui/elided_text_cache.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVariantAnimation;
class TopBarIconButton;

// One goal of the goals list: its name and status, anchor, target and horizon, and the
// strategies serving it (proposals first, then the running ones), with the pill that starts a
// strategy conversation and the goal's actions menu. Takes plain data; every press is handed to
// the page.
class GoalCard final : public QWidget {
    Q_OBJECT
public:
    struct Data {
        Goal goal;
        // Active, then paused.
        QList<Strategy> running;
        QList<Strategy> proposals;
        // Id → name of the loaded goals.
        QHash<QString, QString> names;
        // A delete of this goal runs: the actions button is disabled.
        bool deleting = false;
    };
    struct Intents {
        // "Restrategize" with a running strategy, else "Strategize".
        std::function<void(bool restrategize)> strategize;
        std::function<void(const QString& strategyId)> openStrategy;
        // The actions button, as the anchor of the menu.
        std::function<void(QWidget* anchor)> openMenu;
    };

    GoalCard(Data data, Intents intents, QWidget* parent = nullptr);

    [[nodiscard]] TopBarIconButton* menuButton() const { return m_menu; }

private:
    TopBarIconButton* m_menu = nullptr;
};

// The strategies inside a goal card, painted as one widget (a goal may hold dozens): one small
// rounded panel per strategy, its tint deeper under the pointer and for the keyboard's current
// one (the tint moves there over kTintMs, linear; at once while the desktop asks for less
// motion). A click, or Enter and Space on the current one (Up and Down move it), opens it.
class GoalStrategyList final : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QString id;
        QString title;
        QString chip;
        ElegantTone chipTone = ElegantTone::neutral;
        // "Also serves: A, B"; none without other named goals.
        std::optional<QString> alsoServes;
        // "Reviewed 2d ago · on track"; none without both the verdict and its time.
        std::optional<QString> review;
        ElegantTone reviewTone = ElegantTone::neutral;
    };

    static constexpr int kGap = 8;
    static constexpr int kTintMs = 120;
    // The fonts and sizes the list is laid out and painted with (its source file's own).
    struct Measured;

    GoalStrategyList(QList<Item> items, std::function<void(const QString& id)> onOpen,
                     QWidget* parent = nullptr);
    ~GoalStrategyList() override;

    // The item of a strategy shown in the card of `goalId`.
    [[nodiscard]] static Item itemOf(const Strategy& strategy, const QString& goalId,
                                     const QHash<QString, QString>& names);

    [[nodiscard]] const QList<Item>& items() const { return m_items; }
    [[nodiscard]] int hoveredIndex() const { return m_hovered; }
    [[nodiscard]] int currentIndex() const { return m_current; }
    // The panel of item `index` at the widget's width.
    [[nodiscard]] QRect itemRect(int index) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The items' tops and heights, measured once for the zoom and font in force.
    void measure() const;
    [[nodiscard]] int indexAt(const QPoint& point) const;
    void setCurrent(int index);
    // The panels' tints move towards their new depth (hovered or current: deep; else resting).
    void retint();
    // How deep item `index` is tinted now: 0 resting, 1 deep.
    [[nodiscard]] double tintOf(int index) const;

    QList<Item> m_items;
    std::function<void(const QString& id)> m_onOpen;
    int m_hovered = -1;
    int m_current = -1;
    // Per item, the tint depth at the start of m_tint and the one it moves to.
    QList<double> m_tintFrom;
    QList<double> m_tintTo;
    double m_tintProgress = 1;
    QVariantAnimation* m_tint = nullptr;
    mutable std::unique_ptr<Measured> m_measured;
    mutable QList<QRect> m_boxes;
    mutable int m_measuredWidth = -1;
    mutable int m_totalHeight = 0;
    // The texts shaped once: painting a frame only places their glyphs.
    mutable ElidedTextCache m_texts{256};
};
