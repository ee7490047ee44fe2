#include "widgets/studio/video_studio_rails.h"

#include "services/media/ffmpeg_service.h"
#include "services/media/video_output_summary.h"
#include "state/artifact_panel/editable_video_artifact.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "widgets/artifact_panel/panel_action_icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace videostudiorails {

constexpr int kRailWidth = 260;

// The rails' frame: 260 wide, an optional line along the left edge, a scrolling column.
QVBoxLayout* buildShell(QWidget* rail)
{
    rail->setFixedWidth(kRailWidth);
    auto* outer = new QVBoxLayout(rail);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(rail);
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    return column;
}

void clear(QVBoxLayout* column)
{
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

QString sizeText(int width, int height)
{
    return QString::number(width) + QStringLiteral(" \u00D7 ") + QString::number(height);
}

QWidget* row(const QString& label, const QString& value, bool highlight, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* box = new QHBoxLayout(line);
    box->setContentsMargins(0, 2, 0, 2);
    box->addWidget(new StyledTextLabel(
                       label, TextStyles::labelMedium,
                       [](const QWidget* w) { return AppTheme::txtSecondary(w); }, line),
                   1);
    box->addWidget(new StyledTextLabel(
        value, highlight ? TextStyles::labelStrong : TextStyles::labelMedium,
        [highlight](const QWidget* w) {
            return highlight ? AppTheme::tokens(w).accent : AppTheme::txtPrimary(w);
        },
        line));
    return line;
}

class LayerCard final : public QWidget {
public:
    LayerCard(const AppIcon& icon, const QString& name, const QString& value, bool muted,
              QWidget* parent)
        : QWidget(parent)
    {
        auto* box = new QHBoxLayout(this);
        box->setContentsMargins(10, 8, 10, 8);
        box->setSpacing(8);
        box->addWidget(new LineIconView(
            icon, 16,
            [muted](const QWidget* w) {
                return muted ? AppTheme::txtTertiary(w) : AppTheme::txtSecondary(w);
            },
            this));
        auto* title = new StyledTextLabel(
            name, TextStyles::labelMedium, [](const QWidget* w) { return AppTheme::txtPrimary(w); },
            this);
        title->setWordWrap(false);
        box->addWidget(title, 1);
        box->addWidget(new StyledTextLabel(
            value, TextStyles::caption, [](const QWidget* w) { return AppTheme::txtSecondary(w); },
            this));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppTheme::bdrLight(this), 1));
        p.setBrush(AppTheme::bgCard(this));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

} // namespace videostudiorails

VideoLayersRail::VideoLayersRail(std::shared_ptr<EditableVideoArtifact> artifact, QWidget* parent)
    : QWidget(parent)
    , m_artifact(std::move(artifact))
    , m_column(videostudiorails::buildShell(this))
{
    setObjectName(QStringLiteral("VideoLayersRail"));
    connect(m_artifact.get(), &Artifact::changed, this, [this] { rebuild(); });
    rebuild();
}

void VideoLayersRail::rebuild()
{
    using namespace videostudiorails;
    clear(m_column);
    m_lines.clear();
    QWidget* host = m_column->parentWidget();
    const VideoSourceInfo& source = m_artifact->sourceInfo();
    const VideoEditParams& params = m_artifact->params();
    m_column->addWidget(new ElegantSectionLabel(QStringLiteral("Layers"), host));
    const auto addLayer = [&](const AppIcon& icon, const QString& name, const QString& value,
                              bool muted) {
        m_column->addWidget(new LayerCard(icon, name, value, muted, host));
        m_lines << name + QStringLiteral(": ") + value +
                       (muted ? QStringLiteral(" (muted)") : QString());
    };
    addLayer(AppIcons::image, QStringLiteral("Picture"), sizeText(source.width, source.height),
             false);
    if (source.hasAudio) {
        addLayer(PanelActionIcons::audio, QStringLiteral("Original sound"),
                 VideoOutputSummary::volumeText(params.originalVolume), params.originalVolume <= 0);
    }
    for (const VideoAudioTrack& track : params.musicTracks) {
        addLayer(PanelActionIcons::audio, track.name, VideoOutputSummary::volumeText(track.volume),
                 track.volume <= 0);
    }
    m_hint = params.musicTracks.isEmpty();
    if (m_hint) {
        auto* hint = new StyledTextLabel(
            QStringLiteral("Add music from the panel below to layer another track."),
            TextStyles::caption, [](const QWidget* w) { return AppTheme::txtTertiary(w); }, host);
        hint->setWordWrap(true);
        m_column->addWidget(hint);
    }
    m_column->addStretch(1);
}

void VideoLayersRail::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bgSecondary(this));
}

VideoDetailsRail::VideoDetailsRail(std::shared_ptr<EditableVideoArtifact> artifact, QWidget* parent)
    : QWidget(parent)
    , m_artifact(std::move(artifact))
    , m_column(videostudiorails::buildShell(this))
{
    setObjectName(QStringLiteral("VideoDetailsRail"));
    connect(m_artifact.get(), &Artifact::changed, this, [this] { rebuild(); });
    rebuild();
}

void VideoDetailsRail::rebuild()
{
    using namespace videostudiorails;
    clear(m_column);
    m_lines.clear();
    QWidget* host = m_column->parentWidget();
    const VideoSourceInfo& source = m_artifact->sourceInfo();
    const VideoEditParams& params = m_artifact->params();
    const auto addRow = [&](const QString& label, const QString& value, bool highlight) {
        m_column->addWidget(row(label, value, highlight, host));
        m_lines << label + QStringLiteral(": ") + value +
                       (highlight ? QStringLiteral("*") : QString());
    };
    m_column->addWidget(new ElegantSectionLabel(QStringLiteral("This video"), host));
    addRow(QStringLiteral("Size"), sizeText(source.width, source.height), false);
    addRow(QStringLiteral("Length"), VideoOutputSummary::formatLength(source.durationMs), false);
    addRow(QStringLiteral("Sound"),
           source.hasAudio ? QStringLiteral("Yes") : QStringLiteral("None"), false);
    m_column->addSpacing(12);
    m_column->addWidget(new ElegantSectionLabel(QStringLiteral("What you'll get"), host));
    const QSize size = VideoOutputSummary::outputSize(source.width, source.height, params);
    const qint64 length = VideoOutputSummary::outputDurationMs(source.durationMs, params);
    const bool sizeChanged = size.width() != source.width || size.height() != source.height;
    addRow(QStringLiteral("Size"), sizeText(size.width(), size.height()), sizeChanged);
    addRow(QStringLiteral("Length"), VideoOutputSummary::formatLength(length),
           length != source.durationMs);
    addRow(QStringLiteral("Speed"),
           QString::number(params.speed, 'f', 2) + QStringLiteral("\u00D7"),
           std::abs(params.speed - 1.0) > 0.001);
    addRow(QStringLiteral("Tracks"), VideoOutputSummary::tracksText(source, params), false);
    m_unchanged = length == source.durationMs && !sizeChanged;
    if (m_unchanged) {
        m_column->addSpacing(8);
        auto* note = new StyledTextLabel(
            QStringLiteral(
                "Nothing changed yet \u2014 this would come out the same as the original."),
            TextStyles::caption, [](const QWidget* w) { return AppTheme::txtTertiary(w); }, host);
        note->setWordWrap(true);
        m_column->addWidget(note);
    }
    m_column->addStretch(1);
}

void VideoDetailsRail::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bgSecondary(this));
    p.fillRect(QRectF(0, 0, 0.5, height()), AppTheme::bdrNeutral(this));
}
