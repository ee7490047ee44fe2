#pragma once

#include "models/console_log_entry.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QListView;
class QTimer;

// The in-app view of the console mirror (ConsoleLogService): a black, terminal-like strip of
// `height` logical pixels (resize handle and toolbar included) listing the mirror's lines with
// their time and level, filtered by a minimum level (the chips) and by text, credentials
// masked on screen and in what "Copy all" puts on the clipboard. It owns no log data: every
// refilter copies the mirror afresh. New lines arrive queued from the mirror's signal.
// It reports only through the two callbacks: a drag of the handle asks onHeightChanged for
// the current height minus the drag's vertical movement, held to 120..600 (without the callback
// the handle does nothing); the close button runs onClose. It shows the height it is given.
class DebugConsole final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHandleHeight = 6;
    static constexpr int kToolbarHeight = 32;
    static constexpr int kRowHeight = 18;
    static constexpr double kMinHeight = 120;
    static constexpr double kMaxHeight = 600;
    static constexpr int kCopiedMs = 1500;

    DebugConsole(double height, std::function<void(double)> onHeightChanged,
                 std::function<void()> onClose, QWidget* parent = nullptr);
    ~DebugConsole() override;

    void setConsoleHeight(double height);
    [[nodiscard]] double consoleHeight() const { return m_height; }

    // The lines on screen, oldest first, as shown (masked).
    [[nodiscard]] const QList<ConsoleLogEntry>& visibleEntries() const { return m_visible; }
    [[nodiscard]] std::optional<LogLevel> levelFilter() const { return m_level; }
    [[nodiscard]] bool autoScroll() const { return m_autoScroll; }
    [[nodiscard]] bool isCopied() const { return m_copied; }

    // The "ALL" chip for no level, else the level's chip (none for a level without one).
    [[nodiscard]] QAbstractButton* chip(std::optional<LogLevel> level) const;
    [[nodiscard]] QLineEdit* filterField() const { return m_filter; }
    [[nodiscard]] QAbstractButton* autoScrollButton() const { return m_autoScrollButton; }
    [[nodiscard]] QAbstractButton* copyButton() const { return m_copyButton; }
    [[nodiscard]] QAbstractButton* clearButton() const { return m_clearButton; }
    [[nodiscard]] QAbstractButton* closeButton() const { return m_closeButton; }
    [[nodiscard]] QListView* listView() const { return m_list; }
    [[nodiscard]] QLabel* emptyLabel() const { return m_empty; }
    [[nodiscard]] QTimer* copiedTimer() const { return m_copiedTimer; }

    // The height a drag of `dy` (positive downwards) from `start` asks for.
    [[nodiscard]] static double draggedHeight(double start, double dy);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class LinesModel;

    void applyFilter();
    void scrollToBottom();
    void onEntryRecorded();
    void selectLevel(std::optional<LogLevel> level);
    void copyAll();
    void clearLog();
    void copySelection();
    void showListMenu(const QPoint& at);
    void syncToolbar();
    [[nodiscard]] bool onHandle(const QPointF& pos) const;

    std::function<void(double)> m_onHeightChanged;
    std::function<void()> m_onClose;
    double m_height;
    QList<ConsoleLogEntry> m_visible;
    std::optional<LogLevel> m_level;
    bool m_autoScroll = true;
    bool m_copied = false;
    QList<QPair<std::optional<LogLevel>, QAbstractButton*>> m_chips;
    QLineEdit* m_filter = nullptr;
    QAbstractButton* m_autoScrollButton = nullptr;
    QAbstractButton* m_copyButton = nullptr;
    QAbstractButton* m_clearButton = nullptr;
    QAbstractButton* m_closeButton = nullptr;
    QListView* m_list = nullptr;
    LinesModel* m_model = nullptr;
    QLabel* m_empty = nullptr;
    QTimer* m_copiedTimer = nullptr;
    double m_dragStartY = 0;
    double m_dragStartHeight = 0;
    bool m_resizing = false;
};
