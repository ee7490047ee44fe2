#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CircularLoader;
class PrimaryButton;

// A white ring that takes the place of a button's label while its work runs. setBusy(true)
// clears the label and shows the ring centred, keeping the width the button had with its label;
// setBusy(false) brings the label back. Enabling the button stays its owner's (a busy button is
// disabled by removing its callback). A child of the button: it goes with it.
class ButtonBusyRing final : public QObject {
    Q_OBJECT
public:
    // `label` is the button's text while idle. Measures the button at once, so make it before
    // the button is placed (its width is then a logical one).
    ButtonBusyRing(PrimaryButton* button, QString label, double size = 16);

    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] CircularLoader* ring() const { return m_ring; }

private:
    QPointer<PrimaryButton> m_button;
    QString m_label;
    double m_labelWidth = 0;
    CircularLoader* m_ring = nullptr;
    bool m_busy = false;
};
