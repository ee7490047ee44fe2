#pragma once

#include <QObject>

class QWidget;

// The one tooltip look of the app: the hover label of the rail (a box of the primary text
// colour at 92 % with corner radius 4, the message in the background colour, caption emphasis,
// padding 8 by 4) given to the platform's tooltips too, the ones a control's toolTip() and
// QToolTip::showText() open. Installed once on the application; the colours are those of the
// theme shown when the tooltip opens.
class ToolTipLook final : public QObject {
    Q_OBJECT
public:
    static constexpr double kRadius = 4;
    static constexpr double kPadX = 8;
    static constexpr double kPadY = 4;
    static constexpr double kFillOpacity = 0.92;

    static void install();

    // Gives `tip` (a platform tooltip window) the look; called for every one as it is built.
    static void apply(QWidget* tip);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
