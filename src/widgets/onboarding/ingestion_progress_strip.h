#pragma once

#include <QWidget>

class IngestionPollController;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QVariantAnimation;
class QVBoxLayout;

// "What I am learning": one row per connected source with a spinner while it is read and a
// check once done, as its poll controller reads them (every 4 s through the walker API), faded
// out 10 s after everything settled. A narrow window shows a headed card; an expanded one a compact
// dock at most 260 wide with a shimmer while sources are read and, once settled, a close button.
// Shows nothing while there are no sources, after the close or after the fade.
class IngestionProgressStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDockMaxWidth = 260;
    static constexpr int kShimmerMs = 1800;

    // Takes `controller` over (required) and starts its polling.
    explicit IngestionProgressStrip(IngestionPollController* controller, QWidget* parent = nullptr);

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
