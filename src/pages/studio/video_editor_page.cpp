#include "pages/studio/video_editor_page.h"

#include "pages/studio/studio_page_leave.h"
#include "services/stores/file_logger.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/editable_video_artifact.h"
#include "state/media/media_preview_player.h"
#include "state/studio/video_editor_session.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/overlay_host.h"
#include "widgets/artifact_panel/formats/media_edit_views.h"
#include "widgets/studio/studio_scaffold.h"
#include "widgets/studio/video_studio_rails.h"

#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace VideoEditorPageParts {

// Writes every pointer press on the editor's centre to the diagnostic log.
class PointerLog final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const QPointF at = static_cast<QMouseEvent*>(event)->position();
            FileLogger::log(u"[VIDEO_EDIT] pointer down in center at Offset("_s +
                            QString::number(at.x(), 'f', 1) + u", "_s +
                            QString::number(at.y(), 'f', 1) + u")"_s);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace VideoEditorPageParts

VideoEditorPage::VideoEditorPage(VideoEditorPageArgs args, ArtifactPanelController* panel,
                                 QWidget* parent)
    : QWidget(parent)
    , m_args(std::move(args))
{
    setObjectName(u"VideoEditorPage"_s);
    FileLogger::log(u"[VIDEO_EDIT] studio page initState"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new CircularLoader;
    spinner->setObjectName(u"videoEditorWaiting"_s);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    if (m_args.video) {
        // Logged once, when the video's player has come up (or failed to).
        connect(m_args.video.get(), &Artifact::changed, this, [this] { logPlayerState(); });
        logPlayerState();
    }
    setPanel(panel);
}

VideoEditorPage::~VideoEditorPage()
{
    disconnect(m_panelSub);
    if (m_session) {
        m_session->dispose();
    }
}

StudioScaffold* VideoEditorPage::scaffold() const
{
    return m_scaffold.data();
}

QString VideoEditorPage::saveLabel() const
{
    return m_args.backendArtifactId ? u"Save"_s : u"Save a copy"_s;
}

void VideoEditorPage::logPlayerState()
{
    const auto& video = m_args.video;
    if (m_loggedPlayer || !video || !(video->isPlayerReady() || video->playerFailed())) {
        return;
    }
    m_loggedPlayer = true;
    const MediaPreviewPlayer* player = video->player();
    const QSize size = player ? player->videoSize() : QSize(0, 0);
    FileLogger::log(u"[VIDEO_EDIT] player state: disposed="_s +
                    (video->isDisposed() ? u"true"_s : u"false"_s) + u" artifactInit="_s +
                    (video->isPlayerReady() ? u"true"_s : u"false"_s) + u" hasError="_s +
                    (video->playerFailed() ? u"true"_s : u"false"_s) + u" ctrlInit="_s +
                    (player && player->isReady() ? u"true"_s : u"false"_s) + u" size="_s +
                    QString::number(std::max(size.width(), 0)) + u"x"_s +
                    QString::number(std::max(size.height(), 0)) + u" aspect="_s +
                    QString::number(player ? player->aspectRatio() : 1.0) + u" dur="_s +
                    QString::number(player ? player->durationMs() : 0) + u" err="_s +
                    video->errorMessage().value_or(u"null"_s));
}

void VideoEditorPage::setPanel(ArtifactPanelController* panel)
{
    if (panel == m_panel && m_session) {
        return;
    }
    disconnect(m_panelSub);
    m_panel = panel;
    if (m_session) {
        m_session->dispose();
        m_session.reset();
    }
    if (!m_panel || !m_args.video) {
        return;
    }
    m_panelSub = connect(m_panel, &ArtifactPanelController::changed, this,
                         &VideoEditorPage::popIfSessionEnded);
    m_session = std::make_unique<VideoEditorSession>(
        m_args.video, m_panel, m_args.title, m_args.backendArtifactId, m_args.conversationId);
    auto* centre = new VideoEditorView(m_args.video, m_panel);
    centre->installEventFilter(new VideoEditorPageParts::PointerLog(centre));
    StudioScaffold::Config config;
    config.title = m_args.title;
    config.session = m_session.get();
    config.body = centre;
    config.leftRail = new VideoLayersRail(m_args.video);
    config.rightRail = new VideoDetailsRail(m_args.video);
    config.saveLabel = saveLabel();
    auto* frame = new StudioScaffold(std::move(config));
    QLayout* layout = this->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    layout->addWidget(frame);
    m_scaffold = frame;
    popIfSessionEnded();
}

void VideoEditorPage::popIfSessionEnded()
{
    if (!m_panel || m_popped) {
        return;
    }
    const std::optional<OpenArtifact>& open = m_panel->openRecord();
    const std::shared_ptr<Artifact> held = open ? open->artifact : nullptr;
    if (held && held == std::static_pointer_cast<Artifact>(m_args.video)) {
        m_sawEditable = true;
        return;
    }
    if (std::dynamic_pointer_cast<EditableVideoArtifact>(held) || !m_sawEditable) {
        return;
    }
    // Nothing stands above this page: no sheet or dialog, and the page is shown.
    const OverlayHost* host = OverlayHost::of(this);
    if (!isVisible() || (host && host->topEntry(OverlayHost::Layer::sheet))) {
        return;
    }
    m_popped = true;
    FileLogger::log(u"[VIDEO_EDIT] studio popping — panel no longer holds an editable video "
                    u"(current="_s +
                    (held ? held->kind() : u"null"_s) + u")"_s);
    QPointer<VideoEditorPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) {
            StudioPageLeave::leave(self);
        }
    });
}
