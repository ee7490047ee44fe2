#pragma once

#include <QWidget>

#include <memory>

class IngestionPollController;
class OnboardingScheduler;
class OnboardingWalkerApi;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QVariantAnimation;
class QVBoxLayout;

// "What I am learning": one row per connected source with a spinner while it is read and a
// check once done, polled every 4 s through the walker API and faded out 10 s after everything
// settled. A narrow window shows a headed card; an expanded one a compact dock at most 260
// wide with a shimmer while sources are read and, once settled, a close button. Shows nothing
// while there are no sources, after the close or after the fade.
class IngestionProgressStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDockMaxWidth = 260;
    static constexpr int kShimmerMs = 1800;

    // A null scheduler uses the system one.
    explicit IngestionProgressStrip(std::shared_ptr<const OnboardingWalkerApi> api,
                                    OnboardingScheduler* scheduler = nullptr,
                                    QWidget* parent = nullptr);

    [[nodiscard]] IngestionPollController* controller() const { return m_controller; }
    [[nodiscard]] bool isDock() const { return m_dock; }
    [[nodiscard]] bool isShimmering() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void syncShimmer();

    IngestionPollController* m_controller = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QPropertyAnimation* m_fade = nullptr;
    QVariantAnimation* m_shimmer = nullptr;
    double m_shimmerValue = 0;
    bool m_dock = false;
    bool m_dockShimmer = false;
};
