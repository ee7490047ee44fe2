#pragma once

#include <QStringList>
#include <QWidget>

#include <chrono>
#include <random>

struct PersonaRole;
class StyledTextLabel;
class QTimer;

// One line at a time of the picked persona's working lines with a pulsing dot, a new random
// line (never the same one twice in a row) every interval. Shows nothing and runs no timer
// without lines.
class OnboardingFlavorStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultInterval{4000};

    explicit OnboardingFlavorStrip(const PersonaRole* role,
                                   std::chrono::milliseconds interval = kDefaultInterval,
                                   QWidget* parent = nullptr);

    // A role of another id starts at a new random line; the timer runs on as it was.
    void setRole(const PersonaRole* role);
    [[nodiscard]] QString currentLine() const;
    [[nodiscard]] bool isRotating() const;
    // One rotation step, as the timer takes it.
    void tick();

private:
    void seed();
    void show(int index);

    QStringList m_lines;
    QString m_roleId;
    std::mt19937 m_random;
    int m_index = 0;
    QTimer* m_timer = nullptr;
    StyledTextLabel* m_label = nullptr;
};
