#pragma once

#include <QWidget>

class QVariantAnimation;

// The installer download's bar: 4 logical pixels high, corners 2, a track in the secondary text
// colour at 15 % and, from the left, the fraction (clamped to 0..1) of the width in the accent
// gradient, moving to each new fraction over kAnimationMs.
class DownloadProgressBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kHeight = 4;
    static constexpr int kAnimationMs = 100;

    explicit DownloadProgressBar(double fraction, QWidget* parent = nullptr);

    void setFraction(double fraction);
    // The clamped target.
    [[nodiscard]] double fraction() const { return m_target; }
    // The fraction painted now.
    [[nodiscard]] double shownFraction() const { return m_shown; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_target = 0;
    double m_shown = 0;
    QVariantAnimation* m_animation;
};
