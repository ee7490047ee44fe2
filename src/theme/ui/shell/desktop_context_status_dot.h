#pragma once

#include <QWidget>

class DesktopContextStatusController;
enum class DesktopContextTone;

// The screen-awareness status as a filled circle kDiameter logical pixels across: the tertiary
// text colour while capture is unavailable or off, the accent while paused or while the window
// in front is off-limits or not on the watch list, green otherwise. Drawn in every state, also
// while unavailable. Follows the run's capture service (DesktopContextStatusController) and the
// theme from construction on. Takes no input.
class DesktopContextStatusDot final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDiameter = 8;

    explicit DesktopContextStatusDot(QWidget* parent = nullptr);

    // The colour of a status tone in the theme of `context`; the chip draws with it too.
    [[nodiscard]] static QColor toneColor(DesktopContextTone tone, const QWidget* context);

    [[nodiscard]] QColor color() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DesktopContextStatusController* m_controller;
};
