#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVariantAnimation;

// Pages of which one fills the stack; another is reached by a sideways slide. A page is built
// by the builder the first time it is needed and kept (with its scroll position, its texts and
// its focus) until setPages() starts over. A slide runs only between the page shown and the one
// asked for: the pages between them are neither built nor passed. A later page comes in from
// the right, an earlier one from the left.
//
// The slide runs through the motion helper on the standard ease-out, so it lands at once while
// the desktop asks for less motion. A switch asked for during a slide turns it from where it
// stands toward the page asked for last. When the focus was in the page that slides away, it
// moves into the page that comes in: to the widget that had it there last, else to the page's
// first control. Only the pages in view are visible, so that focus and the accessibility tree
// hold the shown page alone once the slide is over.
class SlidingPageStack final : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(int index)>;

    static constexpr int kDefaultSlideMs = 220;

    explicit SlidingPageStack(QWidget* parent = nullptr);

    // Drops the pages built so far and shows page `current` (held to the range) at once.
    void setPages(int count, Builder builder, int current);
    // Slides to `index` (or shows it at once when `animated` is false); nothing when it is out
    // of range or already the page asked for.
    void setCurrentIndex(int index, bool animated = true);
    void setSlideMs(int ms) { m_slideMs = ms; }

    // The page asked for last (the one a running slide ends on).
    [[nodiscard]] int currentIndex() const { return m_target; }
    [[nodiscard]] int count() const { return m_count; }
    // The page at `index` when it has been built, else null.
    [[nodiscard]] QWidget* page(int index) const;
    [[nodiscard]] QWidget* currentPage() const { return page(m_target); }
    [[nodiscard]] bool isSliding() const;

Q_SIGNALS:
    // A slide has ended, or a page was shown at once: `index` fills the stack.
    void settled(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* built(int index);
    // Puts the leaving and the coming page where the slide's progress `t` (0 to 1) has them.
    void place(double t);
    void settle();
    void moveFocus(int from, int to);

    Builder m_builder;
    QHash<int, QPointer<QWidget>> m_pages;
    QHash<int, QPointer<QWidget>> m_lastFocus;
    QVariantAnimation* m_slide = nullptr;
    int m_count = 0;
    int m_slideMs = kDefaultSlideMs;
    // The page that leaves (the one shown at rest) and the page asked for.
    int m_from = 0;
    int m_target = 0;
    // Where the leaving page stood when the slide began, in pixels; it ends a width further
    // toward the side it leaves by (`m_direction`, +1 for a later page).
    double m_startOffset = 0;
    int m_direction = 1;
    double m_progress = 1;
};
