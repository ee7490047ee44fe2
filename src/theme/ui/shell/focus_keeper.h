#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QRect>
#include <QString>

class OverlayHost;
class QWidget;

// Keeps the keyboard focus on the page when a part of it is built anew. One per window, over
// the window's overlay host.
//
// When the focused control of the page is hidden or deleted (a part rebuilt, the router putting
// a new page in place of the old one), Qt either clears the focus or hands it to the next
// control of the window's focus chain, which may sit anywhere. The keeper waits until the event
// loop has shown the replacement, then:
// - leaves the focus alone when the app put it somewhere on purpose inside what is left of the
//   old part (an opened editor that took it), or a dialog or popup holds it now (when that
//   dialog goes, the keeper looks again);
// - otherwise moves it to the first control of the part built in the old one's place: of the
//   nearest ancestor still on screen, the control built again where the old part was (of the
//   old control's class and object name, the nearest to its place: the part may have moved as
//   the page around it was laid out anew), else the first focusable control in focus-chain
//   order that lies where the old control was (an editor opened in its place), else where the
//   old part was, else the one nearest to that place. Scrolled regions are passed over; a text
//   field that scrolls its lines is no scrolled region.
// The window's caption buttons take no focus, so neither Tab nor a rebuild lands there.
class FocusKeeper final : public QObject {
    Q_OBJECT
public:
    // Watches the page of `host`; owned by the host.
    static FocusKeeper* install(OverlayHost* host);

    [[nodiscard]] static FocusKeeper* of(const OverlayHost* host);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusKeeper(OverlayHost* host);

    // One ancestor of the tracked control (the control itself first), its geometry in its
    // parent and the control's rectangle in it, as last seen.
    struct Link {
        QPointer<QWidget> widget;
        QRect geometry;
        QRect control;
    };

    [[nodiscard]] bool onPage(const QWidget* widget) const;
    [[nodiscard]] bool trackedIsGone() const;
    void track(QWidget* widget);
    void check();
    [[nodiscard]] QWidget* replacement() const;
    // The nearest ancestor of the tracked control still on screen.
    [[nodiscard]] QWidget* survivor() const;
    [[nodiscard]] bool landedOnPurpose(const QWidget* widget) const;

    OverlayHost* m_host;
    QList<Link> m_chain;
    // The tracked control's class and object name.
    QPair<QByteArray, QString> m_kind;
    bool m_tracking = false;
    // Whether the newest focus change was Qt walking the focus chain (Tab, or the move it makes
    // when the focused control is hidden) rather than a control being focused on purpose.
    bool m_lastMoveWasChainWalk = false;
    bool m_checkQueued = false;
};
