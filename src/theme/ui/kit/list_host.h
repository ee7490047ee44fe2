#pragma once

#include "theme/ui/page_states.h"
#include "theme/ui/pagination/pull_to_refresh.h"

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;

// The body of a list page: the page's phases on its one PageStates, and the page's pull to
// refresh over every phase. A phase built as a LazyListView (the list, or a list of placeholder
// rows) pulls by the list's own gesture and spinner; over any other phase (an empty or error
// card, a list of another kind at its top) a wheel step upward that nothing took pulls the
// host's. In a body that scrolls as a whole (a scrollable frame), that step pulls only while
// the body is at its top. refresh() runs the same action, for a refresh button in the top bar.
//
// Without an action the host only holds the states: nothing pulls and it draws nothing itself.
class ListHost final : public QWidget {
    Q_OBJECT
public:
    explicit ListHost(PageStates::Builders builders, QWidget* parent = nullptr);

    [[nodiscard]] PageStates* states() const { return m_states; }

    // The page's refresh; none for a page that has none. Applies to the phase shown and to every
    // phase built after.
    void setOnRefresh(PullToRefresh::Action action);
    [[nodiscard]] bool hasRefresh() const { return m_pull->hasAction(); }
    // Runs the refresh as a pull would (the top bar's refresh action); nothing while one runs.
    void refresh();
    // A refresh runs, started by a pull on any phase or by refresh().
    [[nodiscard]] bool isRefreshing() const;

Q_SIGNALS:
    // A refresh started or ended (the top bar's action is disabled while one runs).
    void refreshingChanged();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adopt(QWidget* phase);
    // Every scroll area the host sits in shows its top.
    [[nodiscard]] bool enclosingAtTop() const;
    [[nodiscard]] PullToRefresh::Action trackedAction() const;

    PageStates* m_states;
    PullToRefresh* m_pull;
    PullToRefresh::Action m_action;
    // A list of another kind whose wheel at the top is watched.
    QPointer<QAbstractScrollArea> m_watched;
    int m_running = 0;
};
