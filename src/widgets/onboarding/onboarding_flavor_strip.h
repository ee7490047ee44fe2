#pragma once

#include <QStringList>
#include <QWidget>

#include <chrono>
#include <random>

struct PersonaRole;
class StyledTextLabel;
class QGraphicsOpacityEffect;
class QTimer;
class QVariantAnimation;

// The strip's dot: 6 across in indigo at 45 %, its opacity running from 0.35 to 1 and back over
// kPulseMs while it is shown (still, at full, with less motion).
class OnboardingFlavorDot final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPulseMs = 1200;
    static constexpr double kLow = 0.35;

    explicit OnboardingFlavorDot(QWidget* parent = nullptr);

    [[nodiscard]] double opacity() const { return m_opacity; }
    [[nodiscard]] bool isPulsing() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_pulse = nullptr;
    double m_opacity = 1.0;
};

// One line at a time of the picked persona's working lines with a pulsing dot, a new random
// line (never the same one twice in a row) every interval, the new line cross-fading over the
// old one (kCrossFadeMs: the new one eased out, the old one eased in). Shows nothing and runs no
// timer without lines.
class OnboardingFlavorStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultInterval{4000};
    static constexpr int kCrossFadeMs = 280;

    explicit OnboardingFlavorStrip(const PersonaRole* role,
                                   std::chrono::milliseconds interval = kDefaultInterval,
                                   QWidget* parent = nullptr);

    // A role of another id starts at a new random line; the timer runs on as it was.
    void setRole(const PersonaRole* role);
    [[nodiscard]] QString currentLine() const;
    [[nodiscard]] bool isRotating() const;
    // One rotation step, as the timer takes it.
    void tick();
    // How far the current line has come in over the one before, 0 to 1 (1 when it is alone).
    [[nodiscard]] double crossFade() const { return m_crossFade; }
    [[nodiscard]] OnboardingFlavorDot* dot() const { return m_dot; }

private:
    void seed();
    void show(int index);
    void applyCrossFade(double t);

    QStringList m_lines;
    QString m_roleId;
    std::mt19937 m_random;
    int m_index = 0;
    QTimer* m_timer = nullptr;
    OnboardingFlavorDot* m_dot = nullptr;
    StyledTextLabel* m_label = nullptr;
    // The line going out during a cross-fade, under the new one.
    StyledTextLabel* m_leaving = nullptr;
    QVariantAnimation* m_fade = nullptr;
    double m_crossFade = 1.0;
};
