#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace DesignSystem {

// A list card of the design system (in a namespace: the support-card record is MorvestaCard too).
// A full-width hairline card (CleanContainer, padding 16, radius 16) with a leading control
// (an avatar), the title (at most 2 lines), the optional subtitle (1 line) and description (at
// most 3 lines), optional free content and a row of actions. With more than 3 actions the row
// holds the first 2 and an overflow button whose menu lists the rest by their accessible name
// (else their text); choosing one clicks that action when it is a button (a design button only
// when it has a pressed callback) and does nothing for any other control. With onTap the whole
// card is pressable (pointer cursor, Enter or Space when focused); without it the card takes no
// taps of its own.
class MorvestaCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxInlineActions = 3;

    struct Content {
        // Owned by the card once passed (like every control below).
        QWidget* leading = nullptr;
        QString title;
        std::optional<QString> subtitle;
        std::optional<QString> description;
        QWidget* content = nullptr;
        QList<QWidget*> actions;
        std::function<void()> onTap;
    };

    explicit MorvestaCard(const Content& content, QWidget* parent = nullptr);

    // The actions standing in the row, and those behind the overflow button.
    [[nodiscard]] QList<QWidget*> inlineActions() const;
    [[nodiscard]] QList<QWidget*> overflowActions() const { return m_overflow; }
    [[nodiscard]] QWidget* overflowButton() const { return m_overflowButton; }
    // Runs overflow entry `index` as the menu does.
    void chooseOverflow(int index);
    [[nodiscard]] bool isTappable() const { return bool(m_onTap); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();
    void openOverflow();

    std::function<void()> m_onTap;
    QList<QWidget*> m_inline;
    QList<QWidget*> m_overflow;
    QWidget* m_overflowButton = nullptr;
    QWidget* m_body = nullptr;
    bool m_pressed = false;
};

} // namespace DesignSystem
