#pragma once

#include "theme/app_icons.h"
#include "theme/control_styles.h"

#include <QList>
#include <QMarginsF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

class ElegantCard;
class InkTapSurface;
class QBoxLayout;
class QVariantAnimation;
class QSpacerItem;

// The parts of a page's phases, each drawn from a style record of control_styles.h: the
// skeleton placeholder of the loading phase and the state card of the error and empty phases.
// A page that differs from another keeps its difference as a named record, not as code. (The
// tone chip and the card of the design system are ElegantToneChip and ElegantCard.)

// One placeholder bar standing in a layout: `width` logical pixels wide, or, at 0, as wide as
// the layout gives it; `height` high; in the style's fill (secondary: fainter). Its accessible
// name is "Loading". It takes no mouse events.
class SkeletonLine final : public QWidget {
public:
    SkeletonLine(double width, double height, const SkeletonStyle& style, bool secondary = false,
                 QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] double scaled(double logical) const;

    double m_width;
    double m_height;
    const SkeletonStyle* m_style;
    bool m_secondary;
};

// One shape of a skeleton: a bar (rounded by `radius`), a circle inscribed in `rect`, or a
// block (a bar of larger corners, kept apart for readers). Secondary shapes are drawn fainter.
// A width of 0 or less stretches the shape to the block's right edge, short of that edge by the
// width's magnitude (a full-width bar is width 0). A shape with a `tint` role is drawn in that
// colour at `tintOpacity` instead of the style's fill (a coloured strip of a card). A shape with
// a `windowShare` above 0 is that share of its window's width wide instead, held to the room
// the block has right of its left edge (a line of text as long as a share of the window).
//
// A shape of a fixed width stands from the block's left edge, or with `anchor` right from its
// right edge (`rect`'s left is then the gap to that edge), or centred (`rect`'s left then moves
// it off the centre). With `fits` its width is held to the room it has on its side.
//
// A shape of a row (see skeletonRow) with a `rowShare` or a `rowBefore` above 0 stands in the
// room the row does not keep for itself: the block's width less `rowKept` (the row's fixed widths
// and gaps). It stands `rowBefore` of that room further right than `rect`'s left and, with a
// `rowShare`, is that share of the room wide; its edges are held to whole pixels, as a layout's
// cells are.
struct SkeletonShape {
    enum class Kind { bar, circle, block };
    enum class Anchor { left, right, centre };
    Kind kind = Kind::bar;
    QRectF rect;
    double radius = 4;
    bool secondary = false;
    ColorRole tint = nullptr;
    double tintOpacity = 1;
    double windowShare = 0;
    Anchor anchor = Anchor::left;
    double rowKept = 0;
    double rowBefore = 0;
    double rowShare = 0;

    // The painted rectangle in a block `blockWidth` device-independent pixels wide, in a window
    // `windowWidth` wide, the logical sizes multiplied by `scale`.
    [[nodiscard]] QRectF placed(double blockWidth, double scale = 1, double windowWidth = 0,
                                bool fits = false) const
    {
        if (rowShare > 0 || rowBefore > 0) {
            const double room = qMax(0.0, blockWidth - rowKept * scale);
            const double from = rect.left() * scale + room * rowBefore;
            if (rowShare > 0) {
                const double x = qRound(from);
                return {x, rect.top() * scale, qRound(from + room * rowShare) - x,
                        rect.height() * scale};
            }
            return {qRound(from) * 1.0, rect.top() * scale, rect.width() * scale,
                    rect.height() * scale};
        }
        const double left = rect.left() * scale;
        const bool fixed = rect.width() > 0 && windowShare <= 0;
        double w = rect.width() > 0 ? rect.width() * scale
                                    : qMax(0.0, blockWidth + rect.width() * scale - left);
        if (windowShare > 0) {
            w = qBound(0.0, windowWidth * windowShare, qMax(0.0, blockWidth - left));
        }
        if (!fixed || anchor == Anchor::left) {
            if (fits && fixed) {
                w = qMin(w, qMax(0.0, blockWidth - left));
            }
            return {left, rect.top() * scale, w, rect.height() * scale};
        }
        if (anchor == Anchor::right) {
            if (fits) {
                w = qMin(w, qMax(0.0, blockWidth - left));
            }
            return {blockWidth - left - w, rect.top() * scale, w, rect.height() * scale};
        }
        if (fits) {
            w = qMin(w, qMax(0.0, blockWidth));
        }
        return {(blockWidth - w) / 2 + left, rect.top() * scale, w, rect.height() * scale};
    }
    // This shape standing from `edge` instead.
    [[nodiscard]] SkeletonShape anchoredTo(Anchor edge) const
    {
        SkeletonShape shape = *this;
        shape.anchor = edge;
        return shape;
    }
    // A bar of `share` of the window's width, at `left`, `top`, `height` high.
    [[nodiscard]] static SkeletonShape windowBar(double left, double top, double share,
                                                 double height, double radius = 4)
    {
        SkeletonShape shape{Kind::bar, QRectF(left, top, 0, height), radius, false, nullptr, 1, 0};
        shape.windowShare = share;
        return shape;
    }

    [[nodiscard]] static SkeletonShape bar(const QRectF& rect, double radius = 4,
                                           bool secondary = false)
    {
        return {Kind::bar, rect, radius, secondary, nullptr, 1, 0};
    }
    [[nodiscard]] static SkeletonShape circle(const QRectF& rect, bool secondary = false)
    {
        return {Kind::circle, rect, 0, secondary, nullptr, 1, 0};
    }
    [[nodiscard]] static SkeletonShape block(const QRectF& rect, double radius,
                                             bool secondary = false)
    {
        return {Kind::block, rect, radius, secondary, nullptr, 1, 0};
    }
    [[nodiscard]] static SkeletonShape tinted(const QRectF& rect, double radius, ColorRole tint,
                                              double opacity)
    {
        return {Kind::block, rect, radius, false, tint, opacity, 0};
    }
};

// One cell of a skeleton row: its shape (of which the top and height count, and the width when
// `stretch` is 0) and its stretch.
struct SkeletonRowCell {
    SkeletonShape shape;
    int stretch = 0;
};
// The shapes of a row of cells side by side from the block's left edge, `gap` apart, as a box
// layout stands its cells: those of stretch 0 keep their width, the others share what room is
// left by their stretches (a table row's columns). Sizes are logical pixels.
[[nodiscard]] QList<SkeletonShape> skeletonRow(const QList<SkeletonRowCell>& cells, double gap);

// A placeholder drawn from shapes as data, in the style's fill, read at paint time. It takes
// no mouse events; its minimum height is `minimumHeight` (at the zoom when the style follows it).
// A style with a sweep role shimmers (see SkeletonStyle).
class SkeletonBlock final : public QWidget {
public:
    SkeletonBlock(QList<SkeletonShape> shapes, const SkeletonStyle& style, double minimumHeight,
                  QWidget* parent = nullptr);

    [[nodiscard]] const QList<SkeletonShape>& shapes() const { return m_shapes; }
    [[nodiscard]] const SkeletonStyle& style() const { return *m_style; }
    // The sweep's position, −2 (the band wholly left of each shape, at rest) to 2, and whether
    // it runs.
    [[nodiscard]] double sweepValue() const { return m_sweepValue; }
    [[nodiscard]] bool isSweeping() const;
    // For tests and pictures: the band at `value` (a running sweep moves it on).
    void setSweepForTest(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyMetrics();
    void watchWindow();

    QList<SkeletonShape> m_shapes;
    const SkeletonStyle* m_style;
    double m_minimumHeight;
    QVariantAnimation* m_sweep = nullptr;
    double m_sweepValue;
    // The window whose width sizes the shapes that take a share of it.
    QPointer<QWidget> m_window;
};

// Placeholder cards top-down, `spacing` apart: one of the design system's cards (ElegantCard,
// at most `cardMaxWidth` wide; 0: no limit) per list of shapes, each holding a SkeletonBlock of
// its shapes placed inside the card's padding and as high as they reach plus their top gap
// again below them. A column without margins, named "Loading" for readers.
[[nodiscard]] QWidget* skeletonCards(const QList<QList<SkeletonShape>>& cards,
                                     const SkeletonStyle& style, int spacing = 8,
                                     double cardMaxWidth = 0);
// `count` cards of the same shapes.
[[nodiscard]] QWidget* skeletonCards(int count, const QList<SkeletonShape>& shapes,
                                     const SkeletonStyle& style, int spacing = 8,
                                     double cardMaxWidth = 0);
// The loading body of a list of cards: `count` cards (ElegantCard, padding 16) top-down,
// `spacing` apart inside `margins`, each holding a block of `shapes` `height` high, then a
// stretch. The body is named `name` for tests; sizes are logical pixels. A `height` of 0 makes
// each block as high as its shapes reach plus their top gap again below them; a `cardMaxWidth`
// above 0 holds the cards to that width, centred.
struct SkeletonCardList {
    QList<SkeletonShape> shapes;
    double height = 0;
    int count = 3;
    double spacing = 12;
    QMarginsF margins{16, 16, 16, 16};
    QString name;
    double cardMaxWidth = 0;
};
[[nodiscard]] QWidget* skeletonCards(const SkeletonCardList& list, const SkeletonStyle& style);

// The loading column of a step: a block of the `lead` shapes as high as they reach (none without
// shapes), the `note` under it in `noteStyle` and `noteColour`, wrapping, named `noteName` (none
// when the note is empty), then `cards` placeholder cards of `cardShapes` as skeletonCards stands
// them; all `spacing` apart. A column without margins, named `name` for tests and "Loading" for
// readers; sizes are logical pixels.
struct SkeletonColumn {
    QList<SkeletonShape> lead;
    QString note;
    TextStyle noteStyle = TextStyles::cardText;
    ColorRole noteColour = &KeldTokens::txtSecondary;
    QString noteName;
    int cards = 0;
    QList<SkeletonShape> cardShapes;
    double spacing = 12;
    QString name;
};
[[nodiscard]] QWidget* skeletonColumn(const SkeletonColumn& column, const SkeletonStyle& style);

// What a state card says and offers. An empty title, message or action label leaves its part
// out; the action button shows only with both a label and a handler.
struct StateCardContent {
    AppIcon icon;
    QString title;
    QString message;
    QString actionLabel;
    // May rebuild (and delete) the card.
    std::function<void()> action;
    // Buttons the page built itself (taken over), side by side in a row after the action,
    // centred or, in a left-aligned card, at the left.
    QList<QWidget*> buttons;
    // The object names of the message and the action button, where a page's tests and focus
    // know them by other names (empty: "stateCardMessage", "stateCardAction").
    QString messageName;
    QString actionName;
    // An asset drawn as the mark instead of `icon` (a provider's logo), in the style's mark
    // colour; empty for the icon.
    QString iconAsset;
    // The object names of the mark and the title, where a page's tests know them by other names
    // (empty: none for the mark, "stateCardTitle").
    QString iconName;
    QString titleName;
    // Runs on a tap of the block of a tap-block style (see StateCardStyle::tapRadius); may
    // rebuild (and delete) the card.
    std::function<void()> onTap;
};

// The error or empty card of a page's body: icon, title, message and action top-down, centred
// or at the left, or the action beside the texts; carded styles stand them in the design
// system's card, panel styles in a flat box of their own, tap-block styles in a tap block (see
// StateCardStyle).
// The action button is named "stateCardAction" for tests and focus unless the content names it;
// its accessible name is its label. A tap block is named "stateCardBlock" and, for readers, by
// the title (without one, by the message).
class StateCard final : public QWidget {
    Q_OBJECT
public:
    StateCard(const StateCardContent& content, const StateCardStyle& style,
              QWidget* parent = nullptr);

    // The action button; null without one.
    [[nodiscard]] QWidget* actionButton() const { return m_action; }
    // The tap block of a tap-block style; else null.
    [[nodiscard]] InkTapSurface* tapBlock() const { return m_tapBlock; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // The content's margins and spacing, at the zoom when the style follows it.
    void applyMetrics();
    // The card's accent edge, read in the theme of wherever the card paints.
    void applyAccent();

    const StateCardStyle* m_style;
    QBoxLayout* m_column = nullptr;
    // The row of the texts and the action beside them; null unless the style asks for it.
    QBoxLayout* m_row = nullptr;
    ElegantCard* m_card = nullptr;
    // The row of the icon beside the column, with an icon beside; else null.
    QBoxLayout* m_beside = nullptr;
    QWidget* m_action = nullptr;
    // The tap block and the layout that holds it inside the style's body margins; null without
    // a tap-block style.
    InkTapSurface* m_tapBlock = nullptr;
    QBoxLayout* m_tapRoom = nullptr;
    bool m_panel = false;
    // The room under the mark and above the action, when the style asks for it; owned by the
    // column.
    QSpacerItem* m_markSpace = nullptr;
    QSpacerItem* m_actionSpace = nullptr;
};

// A state card of `style` (not a carded one) standing in the design system's card, which is
// what the page lays out: the card's shadow falls on the page around it, where a carded state
// card flush with its edges would clip it. The record's margins pad the content inside the card
// and its `cardAccent` edges the card.
[[nodiscard]] ElegantCard* cardedStateCard(const StateCardContent& content,
                                           const StateCardStyle& style);

// The error phase of a page's body as a state card of `style` that says `content` with the
// failure's message, named `objectName` for tests; it offers no retry of its own. The style is a
// record of control_styles.h, which outlives every card.
[[nodiscard]] std::function<QWidget*(const QString& message, std::function<void()> retry)>
errorStateCard(StateCardContent content, const StateCardStyle& style, QString objectName);
// The error phase as a state card of `style` with `content`, the failure's message (as
// `messageOf` tells it, when given) and the page's retry as its action.
[[nodiscard]] std::function<QWidget*(const QString& message, std::function<void()> retry)>
retryStateCard(StateCardContent content, const StateCardStyle& style,
               std::function<QString(const QString&)> messageOf = {});
