#include "widgets/voice_dictation_waveform.h"

#include "state/voice_dictation_levels.h"
#include "theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

VoiceDictationWaveform::VoiceDictationWaveform(double height, QWidget* parent)
    : QWidget(parent)
    , m_height(height)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Dictation input level"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(qMax(0, static_cast<int>(height)));
    auto* dictation = new VoiceDictationLevels(this);
    m_levels = dictation->levels();
    m_follow = connect(dictation, &VoiceDictationLevels::levelsChanged, this,
                       [this](const QList<double>& levels) { showLevels(levels); });
}

void VoiceDictationWaveform::setLevels(const QList<double>& levels)
{
    disconnect(m_follow);
    showLevels(levels);
}

void VoiceDictationWaveform::showLevels(const QList<double>& levels)
{
    if (levels == m_levels) {
        return;
    }
    m_levels = levels;
    update();
}

QList<QRectF> VoiceDictationWaveform::barsFor(const QList<double>& levels, double width,
                                              double height)
{
    QList<QRectF> bars;
    if (height < 2) {
        return bars;
    }
    QList<double> shown = levels.mid(qMax<qsizetype>(0, levels.size() - kBars));
    while (shown.size() < kBars) {
        shown.prepend(0.0);
    }
    const double group = kBars * kBarWidth + (kBars - 1) * kGap;
    double x = (width - group) / 2;
    for (const double level : shown) {
        const double v = std::clamp(level / kFullScale, 0.0, 1.0);
        const double barHeight = std::clamp(std::sqrt(v) * height, 2.0, height);
        bars.append(QRectF(x, (height - barHeight) / 2, kBarWidth, barHeight));
        x += kBarWidth + kGap;
    }
    return bars;
}

QSize VoiceDictationWaveform::sizeHint() const
{
    return {static_cast<int>(kBars * (kBarWidth + kGap)), static_cast<int>(m_height)};
}

void VoiceDictationWaveform::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::tokens(this).brandSecondary);
    for (const QRectF& bar : barsFor(m_levels, width(), height())) {
        painter.drawRoundedRect(bar, 1.5, 1.5);
    }
}
