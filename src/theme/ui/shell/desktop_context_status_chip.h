#pragma once

#include <QWidget>

// The screen-awareness status control: a status dot and, in the compact form, a short label.
// Hidden while capture is unavailable. Its menu (pause, settings) is still to come.
class DesktopContextStatusChip final : public QWidget {
    Q_OBJECT
public:
    explicit DesktopContextStatusChip(bool compact, QWidget* parent = nullptr);

    [[nodiscard]] bool isCompact() const { return m_compact; }
    [[nodiscard]] QString label() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    bool m_compact;
};
