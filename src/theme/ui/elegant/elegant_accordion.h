#pragma once

#include "theme/app_icons.h"

#include <QColor>
#include <QMarginsF>
#include <QPointer>
#include <QWidget>

#include <optional>

class ElegantCard;
class PaintedPressable;
class QHBoxLayout;
class QSpacerItem;
class QVariantAnimation;

// The expandable section: a card whose header row opens or closes the body below it over
// 220 ms (the height on an ease-in-out curve) while the chevron turns half a turn (ease-out).
//
// Uncontrolled (no `expanded`): a tap on the header flips the state, starts the animation and
// then emits expansionChanged(new state). Controlled (`expanded` given): a tap only emits
// expansionChanged(!shown state); the section moves when the caller passes a different value
// to setExpanded(). setExpanded(std::nullopt) keeps the state shown and makes the section
// uncontrolled. A tap during the animation reverses or continues it from where it is.
// The body stays built while collapsed (hidden once fully closed, so Tab skips it).
class ElegantAccordion final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 220;
    static constexpr double kRadius = 6;
    static constexpr double kChevronSize = 18;

    struct Options {
        bool initiallyExpanded = false;
        std::optional<bool> expanded;
        QMarginsF headerPadding{16, 12, 16, 12};
        QMarginsF bodyPadding{16, 16, 16, 16};
        std::optional<AppIcon> leading;
        // Owned by the section once passed.
        QWidget* trailing = nullptr;
        std::optional<QColor> accentColor;
        // The header's accessible name; by default the text of a StyledTextLabel header.
        QString accessibleName;
    };

    // Takes ownership of `header` and `body`.
    ElegantAccordion(QWidget* header, QWidget* body, const Options& options,
                     QWidget* parent = nullptr);
    ElegantAccordion(QWidget* header, QWidget* body, QWidget* parent = nullptr);
    ~ElegantAccordion() override;

    // The caller's state (see the class comment).
    void setExpanded(std::optional<bool> expanded);
    [[nodiscard]] bool isControlled() const { return m_controlled.has_value(); }
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    // The animation's own value: 0 collapsed … 1 expanded.
    [[nodiscard]] double progress() const { return m_progress; }
    // The body's height factor (ease-in-out of progress).
    [[nodiscard]] double bodyFactor() const;
    // The chevron's rotation in turns (0 … 0.5, ease-out of progress).
    [[nodiscard]] double chevronTurns() const;
    [[nodiscard]] bool isAnimating() const;

    [[nodiscard]] QWidget* headerArea() const;
    [[nodiscard]] QWidget* headerContent() const { return m_header; }
    [[nodiscard]] QWidget* body() const { return m_body; }
    [[nodiscard]] QHBoxLayout* headerRow() const { return m_headerRow; }

Q_SIGNALS:
    void expansionChanged(bool expanded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void toggle();
    void runTo(bool expanded);
    void applyProgress();
    void applyMetrics();
    [[nodiscard]] int bodyNaturalHeight(int width) const;

    Options m_options;
    std::optional<bool> m_controlled;
    bool m_expanded = false;
    double m_progress = 0;

    ElegantCard* m_card = nullptr;
    PaintedPressable* m_headerArea = nullptr;
    QHBoxLayout* m_headerRow = nullptr;
    QSpacerItem* m_chevronSlot = nullptr;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_body;
    QWidget* m_bodyClip = nullptr;
    QWidget* m_bodyColumn = nullptr;
    QVariantAnimation* m_animation = nullptr;
};
