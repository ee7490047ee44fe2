#pragma once

#include <QWidget>

class QSvgRenderer;
class QVariantAnimation;

// The assistant's animated emblem on the voice conversation pages: its monogram (tinted purple)
// over a turning ring. While active the ring turns once per 8 s and the monogram breathes on a
// 5 s cycle (0.96 → 1.02, hold, → 0.96, hold, weights 45 / 10 / 35 / 10); inactive, both stop
// where they are.
class ElegantWaveform final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTurnMs = 8000;
    static constexpr int kPulseMs = 5000;

    explicit ElegantWaveform(bool active = true, QWidget* parent = nullptr);
    ~ElegantWaveform() override;

    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }
    // How strongly the ring is drawn, 0 to 1 (its opacity); 1 unless set.
    void setIntensity(double intensity);
    [[nodiscard]] double intensity() const { return m_intensity; }
    // The monogram's scale at `t` (0 to 1) of a pulse cycle.
    [[nodiscard]] static double pulseScale(double t);
    [[nodiscard]] bool isAnimating() const;

    [[nodiscard]] QSize sizeHint() const override { return {240, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyActive();

    bool m_active;
    double m_intensity = 1.0;
    QVariantAnimation* m_controller = nullptr;
    QVariantAnimation* m_pulseController = nullptr;
    QSvgRenderer* m_monogram = nullptr;
};
