#pragma once

#include <QStringList>
#include <QWidget>

#include <chrono>
#include <random>

struct PersonaRole;
class StyledTextLabel;
class PulsingDot;
class QTimer;
class QVariantAnimation;

// One line at a time of the picked persona's working lines with a pulsing dot, a new random
// line (never the same one twice in a row) every interval, the new line cross-fading over the
// old one (kCrossFadeMs: the new one eased out, the old one eased in). Shows nothing and runs no
// timer without lines.
class OnboardingFlavorStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultInterval{4000};
    static constexpr int kCrossFadeMs = 280;
    static constexpr int kDotHalfCycleMs = 600;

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
    // 6 across in indigo at 45 %, between 0.35 and full and back over 1.2 s.
    [[nodiscard]] PulsingDot* dot() const { return m_dot; }

private:
    void seed();
    void show(int index);
    void applyCrossFade(double t);

    QStringList m_lines;
    QString m_roleId;
    std::mt19937 m_random;
    int m_index = 0;
    QTimer* m_timer = nullptr;
    PulsingDot* m_dot = nullptr;
    StyledTextLabel* m_label = nullptr;
    // The line going out during a cross-fade, under the new one.
    StyledTextLabel* m_leaving = nullptr;
    QVariantAnimation* m_fade = nullptr;
    double m_crossFade = 1.0;
};
