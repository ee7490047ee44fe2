#include "app/router/builders/studio_builders.h"

#include "pages/placeholder/route_args.h"
#include "pages/studio/deck_editor_page.h"
#include "pages/studio/image_editor_page.h"
#include "pages/studio/magazine_editor_page.h"
#include "pages/studio/studio_missing_artifact_page.h"
#include "pages/studio/studio_workspace_page.h"
#include "pages/studio/video_compose_page.h"
#include "pages/studio/video_editor_page.h"
#include "pages/studio/video_scenes_page.h"
#include "services/net/dio_client.h"
#include "services/rest/chat/file_upload_service.h"
#include "state/artifact_panel/video_editor_page_args.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "state/root_state_holders.h"
#include "state/studio/image_editor_remote.h"
#include "state/studio/studio_workspace_controller.h"
#include "state/studio/video_compose_controller.h"
#include "theme/app_icons.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString presentationMessage()
{
    return u"Couldn't open this presentation. Go back and try again."_s;
}

QString videoMessage()
{
    return u"Couldn't open this video. Go back and try again."_s;
}

} // namespace

QWidget* buildStudioMissingArtifactPage(const RouterState& state, const QString& title,
                                        const QString& message)
{
    Q_UNUSED(state);
    const AppIcon icon = title == u"Magazine issue"_s ? AppIcons::newspaper
                         : title == u"Image"_s        ? AppIcons::image
                         : title == u"Video"_s        ? AppIcons::playCircle
                                                      : AppIcons::fileText;
    return new StudioMissingArtifactPage(title, icon, message);
}

// Each editor takes its argument from the navigation's extra; a location without one (typed or
// restored) shows the missing-artifact page.

QWidget* buildDeckEditorPage(const RouterState& state)
{
    if (const auto* deck = state.extraAs<std::shared_ptr<DeckArtifact>>(); deck && *deck) {
        return new DeckEditorPage(*deck);
    }
    return buildStudioMissingArtifactPage(state, u"Presentation"_s, presentationMessage());
}

QWidget* buildMagazineEditorPage(const RouterState& state)
{
    if (const auto* issue = state.extraAs<std::shared_ptr<MagazineArtifact>>(); issue && *issue) {
        MagazineEditorPage::Environment environment;
        environment.uploadFile = [](Attachment attachment) {
            return FileUploadService::instance().uploadFile(std::move(attachment));
        };
        return new MagazineEditorPage(*issue, std::move(environment));
    }
    return buildStudioMissingArtifactPage(state, u"Magazine issue"_s,
                                          u"Couldn't open this issue. Go back and try again."_s);
}

QWidget* buildImageEditorPage(const RouterState& state)
{
    if (const auto* args = state.extraAs<ImageEditorPageArgs>()) {
        return new ImageEditorPage(*args, state.holders ? &state.holders->artifactPanel() : nullptr,
                                   std::make_unique<ImageEditorRemote>(DioClient::instance()));
    }
    return buildStudioMissingArtifactPage(state, u"Image"_s,
                                          u"Couldn't open this image. Go back and try again."_s);
}

QWidget* buildVideoEditorPage(const RouterState& state)
{
    if (const auto* args = state.extraAs<VideoEditorPageArgs>(); args && args->video) {
        return new VideoEditorPage(*args,
                                   state.holders ? &state.holders->artifactPanel() : nullptr);
    }
    return buildStudioMissingArtifactPage(state, u"Video"_s, videoMessage());
}

QWidget* buildVideoComposePage(const RouterState& state)
{
    if (const auto* args = state.extraAs<VideoComposePageArgs>()) {
        return new VideoComposePage(*args,
                                    state.holders ? &state.holders->artifactPanel() : nullptr,
                                    std::make_unique<VideoComposeController>());
    }
    return buildStudioMissingArtifactPage(state, u"Video"_s, videoMessage());
}

QWidget* buildVideoScenesPage(const RouterState& state)
{
    if (const auto* args = state.extraAs<VideoComposePageArgs>()) {
        return new VideoScenesPage(*args, state.holders ? &state.holders->artifactPanel() : nullptr,
                                   std::make_unique<VideoComposeController>());
    }
    return buildStudioMissingArtifactPage(state, u"Video"_s, videoMessage());
}

QWidget* buildStudioWorkspacePage(const RouterState& state, const QString& fileId,
                                  const ManuscriptOpenPayload& payload)
{
    ArtifactPanelController* panel = state.holders ? &state.holders->artifactPanel() : nullptr;
    return new StudioWorkspacePage(fileId, payload, panel,
                                   state.holders ? &state.holders->floatingComposer() : nullptr,
                                   std::make_unique<StudioWorkspaceController>(panel));
}
