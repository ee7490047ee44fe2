#pragma once

#include "services/studio/video_compose_page_args.h"
#include "state/studio/editor_save_run.h"
#include "state/studio/video_compose_controller.h"
#include "widgets/editor_host/hosted_editor_view.h"
#include "widgets/studio/studio_scaffold.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ArtifactPanelController;
class QLabel;
class QTimer;
class StyledTextLabel;
class VideoComposeSession;

namespace VideoComposePageParts {
class PendingSave;
class RenderProgressChip;
} // namespace VideoComposePageParts

// The full-screen video composer: the local web application "video_editor" on the editor
// scheme, driven over the bridge "quobelVideoCompose", inside the studio frame. The page loads
// the video through its VideoComposeController, sends "init" once the application is ready and the
// data is in, pushes every clip as "assetData" outside any script source, and turns "save" and
// "render" into new versions. Saves run one at a time, each deriving from the last one's
// version.
class VideoComposePage final : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    static constexpr int kReadyTimeoutMs = 20000;
    static constexpr int kSaveTimeoutMs = 20000;

    // `controller` makes the page's requests (the route builder's); null: a controller of its own.
    VideoComposePage(VideoComposePageArgs args, ArtifactPanelController* panel,
                     std::unique_ptr<VideoComposeController> controller = {},
                     QWidget* parent = nullptr);
    ~VideoComposePage() override;

    using SiteLoader = std::function<std::optional<QHash<QString, QByteArray>>()>;
    static void setSiteLoaderForTesting(SiteLoader loader);
    using ViewFactory = std::function<HostedEditorView*(QWidget* parent)>;
    static void setViewFactoryForTesting(ViewFactory factory);

    // Until the composer has its "init" (sent once the web application said "ready" and the
    // video is in), unless the load failed.
    [[nodiscard]] bool isLoading() const { return !m_loadFailed && !m_initSent; }
    [[nodiscard]] bool loadFailed() const { return m_loadFailed; }
    [[nodiscard]] std::optional<QString> errorText() const { return m_errorText; }
    [[nodiscard]] bool isRendering() const { return m_controller->isBuilding(); }
    [[nodiscard]] QString documentId() const { return m_documentId; }
    [[nodiscard]] const std::optional<Json>& composition() const { return m_composition; }
    [[nodiscard]] HostedEditorView* editorView() const { return m_view; }
    [[nodiscard]] StudioScaffold* scaffold() const { return m_scaffold; }
    [[nodiscard]] VideoComposeSession* session() const { return m_session.get(); }

    // The frame's save: asks the composer for its composition and waits for the "save".
    QCoro::Task<void> requestSaveFromEditor();
    void retryLoad();

private:
    struct SaveJob {
        Json composition;
        std::optional<QString> summary;
        QPointer<VideoComposePageParts::PendingSave> request;
    };

    QCoro::Task<void> load();
    void loadEditorSite();
    void startReadyTimeout();
    void maybeSendInit();
    QCoro::Task<void> pushAssetDataProactively();
    QCoro::Task<void> handleRequestAsset(QString assetId);
    void handleSaveMessage(const Json& payload);
    QCoro::Task<void> runSaves();
    // Saves the queued jobs one after the other until none is left.
    QCoro::Task<void> saveQueued();
    QCoro::Task<void> handleRenderMessage(Json payload);
    void onEditorMessage(const QByteArray& argumentJson);
    void recoverFromCrash();
    void sendToEditor(const Json& message);
    void setFailed(const QString& text);
    void syncBody();
    void syncRenderChip();
    [[nodiscard]] Json themeJson() const;

    VideoComposePageArgs m_args;
    QPointer<ArtifactPanelController> m_panel;
    // The video's load, the clips' fetches and the render; the page's end aborts them. Saves are
    // not among them: they run to their end.
    std::unique_ptr<VideoComposeController> m_controller;
    QPointer<HostedEditorView> m_view;
    StudioCrashRecoveryHandle m_crashHandle;
    bool m_loadFailed = false;
    std::optional<QString> m_errorText;
    std::optional<QHash<QString, QByteArray>> m_site;
    bool m_ready = false;
    // Cleared again when the web view reloads: the cover then shows until the next "init".
    bool m_initSent = false;
    std::optional<Json> m_composition;
    std::optional<VideoComposeAsset> m_sourceAsset;
    std::optional<QList<VideoComposeAsset>> m_assets;
    std::optional<Json> m_canvas;
    QString m_documentId;
    QPointer<VideoComposePageParts::PendingSave> m_pendingSave;
    std::unique_ptr<VideoComposeSession> m_session;
    std::optional<double> m_renderProgress;
    std::optional<QString> m_renderLabel;
    QTimer* m_readyTimer = nullptr;
    QList<SaveJob> m_saveQueue;
    // The queue's saves while any is left; they run to their end even when the page closes.
    EditorSaveRun m_saveRun;

    StudioScaffold* m_scaffold = nullptr;
    VideoComposePageParts::RenderProgressChip* m_chip = nullptr;
    QWidget* m_center = nullptr;
    QWidget* m_cover = nullptr;
    QWidget* m_errorView = nullptr;
    StyledTextLabel* m_errorLabel = nullptr;
};
