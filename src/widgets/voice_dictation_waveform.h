#pragma once

#include <QList>
#include <QRectF>
#include <QRgb>
#include <QWidget>

// The live input level of dictation as a row of 32 purple bars (3 wide, 3 apart, centred),
// each √(level ÷ 0.08) of the height (clamped; at least 2 pixels). The input bars show it in
// place of the text field while dictation records. Follows the levels of the run's dictation
// (VoiceDictationLevels) unless levels are set by hand.
class VoiceDictationWaveform final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBars = 32;
    static constexpr double kBarWidth = 3;
    static constexpr double kGap = 3;
    static constexpr double kFullScale = 0.08;

    explicit VoiceDictationWaveform(double height = 28, QWidget* parent = nullptr);

    // Stops following the service and shows these levels.
    void setLevels(const QList<double>& levels);
    [[nodiscard]] const QList<double>& levels() const { return m_levels; }

    // The bars for `levels` in a box `width` × `height`: the newest 32, padded with zeros in
    // front; none when the height is under 2.
    [[nodiscard]] static QList<QRectF> barsFor(const QList<double>& levels, double width,
                                               double height);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showLevels(const QList<double>& levels);

    double m_height;
    QList<double> m_levels;
    QMetaObject::Connection m_follow;
};
