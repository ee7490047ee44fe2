#pragma once

#include <QWidget>

#include <functional>

class TextActionButton;

// The in-app console strip: black, with a green top hairline, a 6-pixel resize handle on top
// and a 32-pixel toolbar holding its title and the close button. The list of console lines and
// its filters are still to come; until then the strip keeps the size and the two callbacks the
// shell relies on. `height` includes the handle and the toolbar. Without onHeightChanged the
// handle does nothing.
class DebugConsole final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHandleHeight = 6;
    static constexpr int kToolbarHeight = 32;
    static constexpr double kMinHeight = kHandleHeight + kToolbarHeight + 40;

    DebugConsole(double height, std::function<void(double)> onHeightChanged,
                 std::function<void()> onClose, QWidget* parent = nullptr);

    void setConsoleHeight(double height);
    [[nodiscard]] double consoleHeight() const { return m_height; }
    [[nodiscard]] TextActionButton* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] bool onHandle(const QPointF& pos) const;

    std::function<void(double)> m_onHeightChanged;
    std::function<void()> m_onClose;
    TextActionButton* m_close = nullptr;
    double m_height;
    double m_dragStartY = 0;
    double m_dragStartHeight = 0;
    bool m_resizing = false;
};
