#pragma once

#include "utils/page_transitions.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class NavigatorObserver;
class PageTransitionAnimator;

// A stack of pages, the top one shown and filling the navigator. Pages are owned by the
// navigator and deleted once they leave the stack (after the transition that uncovers or
// replaces them). A page pushed with a location is a page of the router; one pushed without
// (a dialog or wizard step) leaves the router's location as it was.
class RouterNavigator final : public QWidget {
    Q_OBJECT
public:
    struct Page {
        QWidget* widget = nullptr;
        // The router location the page was built for; absent for pages pushed by pages.
        std::optional<QString> location = {};
        // Absent: no animation.
        std::optional<PageTransition> transition = {};
    };

    explicit RouterNavigator(const QString& debugLabel, QWidget* parent = nullptr);
    ~RouterNavigator() override;

    [[nodiscard]] const QString& debugLabel() const { return m_debugLabel; }

    // Puts `page` on top; takes ownership of its widget.
    void push(Page page);
    // Replaces the whole stack by `pages` (bottom first); takes ownership of their widgets.
    // Widgets already on the stack that appear again are kept as they are.
    void replaceAll(std::vector<Page> pages);
    // Removes the top page unless it is the only one; false when nothing was popped.
    bool pop();
    // Pops until `widget` is on top; false when it is not on the stack.
    bool popUntil(const QWidget* widget);
    [[nodiscard]] bool canPop() const { return m_pages.size() > 1; }

    [[nodiscard]] int depth() const { return static_cast<int>(m_pages.size()); }
    [[nodiscard]] QWidget* topWidget() const;
    [[nodiscard]] QList<QWidget*> widgets() const;
    // The location of the topmost page that has one.
    [[nodiscard]] std::optional<QString> currentLocation() const;

    // Not owned; must outlive the navigator or be removed first.
    void addObserver(NavigatorObserver* observer);
    void removeObserver(NavigatorObserver* observer);

    // The navigator that holds `widget` (directly or through its parents), or null.
    [[nodiscard]] static RouterNavigator* nearestOf(const QWidget* widget);

    // Ends a running transition at once (tests and shutdown).
    void finishTransitions();

Q_SIGNALS:
    // After every change of the stack.
    void stackChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> widget;
        std::optional<QString> location;
        std::optional<PageTransition> transition;
    };

    void adopt(QWidget* widget);
    void show(QWidget* from, QWidget* to, const std::optional<PageTransition>& transition,
              bool forward);
    void retire(QWidget* widget);
    void dropRetired();

    QString m_debugLabel;
    std::vector<Entry> m_pages;
    QList<QPointer<QWidget>> m_retired;
    QList<NavigatorObserver*> m_observers;
    PageTransitionAnimator* m_animator = nullptr;
};
