#pragma once

#include <QObject>

class MessageIconButton;
class QVariantAnimation;

// The painting of the copy button: its hover and press washes, the focus ring, and the copy
// icon (secondary text colour) cross-fading over 180 ms into the check mark (accent 0xFF3D4A94)
// and back, the incoming icon easing out and the outgoing one easing in. Installed on the
// button, it paints in place of the button's own single-colour icon.
class CopyIconCrossFade final : public QObject {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 180;

    explicit CopyIconCrossFade(MessageIconButton* button);

    // Fades to the check (true) or back to the copy icon.
    void setChecked(bool checked);
    // 0 = the copy icon, 1 = the check.
    [[nodiscard]] double progress() const { return m_progress; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint();

    MessageIconButton* m_button;
    QVariantAnimation* m_fade;
    double m_progress = 0;
    bool m_checked = false;
    bool m_pressed = false;
};
