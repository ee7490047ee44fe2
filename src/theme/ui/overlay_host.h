#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

// One per window: holds the page and draws every overlay inside the window, stacked by layer
// (page, then sheets and dialogs, popups, toasts, and the window caption buttons on top); within
// a layer the newest entry is on top.
//
// Escape (or the back key) anywhere in the window dismisses the topmost entry of the sheet and
// popup layers when it allows that; a topmost entry that does not allow it swallows the key, so
// nothing beneath it closes instead. Toasts and caption buttons never take the key.
//
// A modal entry covers the whole window: it blocks the pointer to everything below, paints its
// barrier colour, keeps Tab and Shift+Tab inside itself, takes the focus when pushed and gives
// it back to the previously focused widget when it goes. A non-modal entry without a barrier
// covers only its placement rectangle, so the page stays usable around it.
class OverlayHost final : public QWidget {
    Q_OBJECT
public:
    enum class Layer { sheet = 1, popup = 2, toast = 3, caption = 4 };

    struct Options {
        bool modal = false;
        // Painted over everything below the entry; a non-transparent barrier makes the entry
        // cover the window even when it is not modal.
        QColor barrier = Qt::transparent;
        // A press outside the content dismisses the entry (implies covering the window).
        bool dismissOnBarrier = false;
        bool dismissOnEscape = true;
        // Runs once when the entry is dismissed (Escape, barrier, dismiss()), before it is
        // removed; not when it is removed with remove().
        std::function<void()> onDismiss;
        // The content's rectangle for a given host size (recomputed on every resize); by
        // default the whole host.
        std::function<QRect(const QSize&)> placement;
    };

    class Entry;

    explicit OverlayHost(QWidget* parent = nullptr);
    ~OverlayHost() override;

    // The outermost host around `context` (the window's root overlay), or null.
    [[nodiscard]] static OverlayHost* of(const QWidget* context);

    // The page under every overlay; the host takes ownership. A previous page is deleted later.
    void setPage(QWidget* page);
    [[nodiscard]] QWidget* page() const { return m_page; }

    // Shows `content` in `layer`; the entry takes ownership of the content and is owned by the
    // host. The returned pointer dies with remove() or dismissal: keep it in a QPointer.
    Entry* push(Layer layer, QWidget* content, Options options);
    Entry* push(Layer layer, QWidget* content);
    // Removes and deletes the entry (and its content) without running onDismiss. Safe to call
    // with an entry already gone (null).
    void remove(Entry* entry);
    // What Escape does: dismisses the topmost sheet or popup entry if it allows Escape. Returns
    // true when the key was taken (dismissed, or swallowed by a modal entry that refuses it).
    bool dismissTop();

    // Bottom to top, in stacking order.
    [[nodiscard]] QList<Entry*> entries() const;
    [[nodiscard]] Entry* topEntry(Layer layer) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restack();
    void placeAll();

    QPointer<QWidget> m_page;
    QList<Entry*> m_entries;
    quint64 m_sequence = 0;
};

class OverlayHost::Entry final : public QWidget {
    Q_OBJECT
public:
    [[nodiscard]] Layer layer() const { return m_layer; }
    [[nodiscard]] QWidget* content() const { return m_content; }
    [[nodiscard]] const Options& options() const { return m_options; }
    [[nodiscard]] bool coversWindow() const;

    // Runs onDismiss once, then removes the entry (deleted later, so it is safe from inside a
    // handler of its own content).
    void dismiss();
    // Recomputes the placement (after the content changed its size hint).
    void reposition();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class OverlayHost;
    Entry(OverlayHost* host, Layer layer, QWidget* content, Options options, quint64 sequence);

    OverlayHost* m_host;
    Layer m_layer;
    QPointer<QWidget> m_content;
    Options m_options;
    quint64 m_sequence;
    QPointer<QWidget> m_returnFocus;
    bool m_dismissed = false;
};
