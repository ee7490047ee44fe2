#pragma once

#include "models/brand_kit.h"
#include "services/artifacts/image_editor_page_args.h"
#include "services/studio/image_editor_support.h"
#include "state/studio/editor_save_run.h"
#include "widgets/editor_host/hosted_editor_view.h"

#include <QByteArray>
#include <QHash>
#include <QMarginsF>
#include <QPointer>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ArtifactPanelController;
class ArtifactPanelEditorHold;
class BoundArtifact;
class BrandKit;
class ImageEditorRemote;

class IndeterminateSpinner;
class PrimaryButton;
class QStackedLayout;
class QTimer;
class StyledTextLabel;

namespace ImageEditorPageParts {
class PendingExport;
}

// The full-screen image editor: the local web application "image_editor" hosted in a web view
// on the editor scheme, driven over the bridge "quobelEditor". The page hands it the image and
// its recipe ("init", once per page load), answers its requests (each "requestId" exactly once,
// with its reply or "error"), and stores each export as a new version derived from the last one.
// Nothing of the page survives it.
class ImageEditorPage final : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // `remote` makes the editor's own requests; the page owns it.
    ImageEditorPage(ImageEditorPageArgs args, ArtifactPanelController* panel,
                    std::unique_ptr<ImageEditorRemote> remote, QWidget* parent = nullptr);
    ~ImageEditorPage() override;

    // The site's files: the page "assets/editor/image_editor.html" and its siblings; none when
    // the asset cannot be read. Tests put their own pages in.
    using SiteLoader = std::function<std::optional<QHash<QString, QByteArray>>()>;
    static void setSiteLoaderForTesting(SiteLoader loader);
    // Makes the web view; the default asks the web module. Tests put a double in.
    using ViewFactory = std::function<HostedEditorView*(QWidget* parent)>;
    static void setViewFactoryForTesting(ViewFactory factory);
    // Replaces leaving the page (popping its route).
    using Leave = std::function<void(QWidget* page)>;
    static void setLeaveForTesting(Leave leave);

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool loadFailed() const { return m_loadFailed; }
    [[nodiscard]] std::optional<QString> errorText() const { return m_errorText; }
    [[nodiscard]] bool isDirty() const { return m_dirty; }
    [[nodiscard]] bool isSaving() const { return m_saveRun.isSaving(); }
    [[nodiscard]] bool initSent() const { return m_initSent; }
    [[nodiscard]] QString documentId() const { return m_documentId; }
    [[nodiscard]] const std::optional<Json>& recipe() const { return m_recipe; }
    [[nodiscard]] HostedEditorView* editorView() const { return m_view; }
    [[nodiscard]] PrimaryButton* doneButton() const { return m_done; }
    // From the page's opening until it leaves: while shown it talks to the editor and shows
    // its failures; afterwards messages to the editor are dropped.
    [[nodiscard]] bool isShown() const;

    // The top bar's "Done": saves when dirty, then leaves.
    QCoro::Task<void> handleDone();
    // The top bar's back and a refused system back.
    QCoro::Task<void> handleBackPress();
    // Gives true when a new version was stored.
    QCoro::Task<bool> save();
    void retryLoad();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How long the loading cover waits before its spinner shows.
    static constexpr int kLoadingSpinnerDelayMs = 1000;
    static constexpr double kSavingSpinnerSize = 14;
    static constexpr double kSavingSpinnerGap = 6;

    struct ExportResult {
        QByteArray bytes;
        std::optional<Json> recipe;
        std::optional<QString> changeSummary;
    };
    struct SavedExport;

    QCoro::Task<void> load();
    QCoro::Task<std::optional<Json>> fetchRecipeIfAny();
    void loadEditorSite();
    void maybeSendInit();
    void onThemeChanged();
    void recoverFromEditorCrash();
    void onEditorMessage(const QByteArray& argumentJson);
    void answerOriginalImageRequest(const QString& requestId);
    // The box the copy the canvas shows of a large picture fits: the editor's own area in
    // device pixels, or the screen's before the page has a size.
    [[nodiscard]] QSize previewBox() const;
    void sendToEditor(const Json& message);
    void sendError(const QString& requestId, const QString& message);
    void setFailed(const QString& text);
    void syncBody();
    void syncDone();
    void leave();
    void placeSavingSpinner();
    [[nodiscard]] QString currentTheme() const;

    // Exports and saves.
    QCoro::Task<ExportResult> requestExport();
    void handleExportResult(const Json& message);
    void adoptSavedVersion(const BoundArtifact& artifact, const QString& previousId);

    // Requests of the web application (image_editor_requests.cpp).
    QCoro::Task<void> handleArtifactImageRequest(Json message, bool brand);
    QCoro::Task<void> handleLibraryImageRequest(Json message);
    QCoro::Task<void> handleRemoveBackgroundRequest(Json message);
    QCoro::Task<void> handleCanvasAssistRequest(Json message);
    QCoro::Task<void> handleBrandKitRequest(Json message);
    QCoro::Task<void> handleBrandFontsRequest(Json message);
    QCoro::Task<void> handleFontCatalogRequest(Json message);
    QCoro::Task<void> handleFontRequest(Json message);
    QCoro::Task<std::optional<BrandKit>> findBrandKit();
    QCoro::Task<std::optional<QString>> brandImageThumbnail(QString fileId);
    QCoro::Task<std::optional<Json>> fetchBrandFont(QString fileId, std::optional<QString> body,
                                                    std::optional<QString> heading);

    ImageEditorPageArgs m_args;
    QPointer<ArtifactPanelController> m_panel;
    // The editor covers the page it was opened from (ArtifactPanelController::holdForEditor()).
    std::unique_ptr<ArtifactPanelEditorHold> m_panelHold;

    QPointer<HostedEditorView> m_view;
    // The cover over the web application until it says "ready"; set again when it reloads.
    bool m_loading = true;
    bool m_loadFailed = false;
    std::optional<QString> m_errorText;
    // The export and the new version it is stored as.
    EditorSaveRun m_saveRun;
    bool m_dirty = false;
    bool m_pageLoaded = false;
    bool m_initSent = false;
    // The picture as fetched: what the editor edits and exports. A large one is shown from a
    // reduced copy; the editor asks for the picture itself when it needs it.
    std::optional<QByteArray> m_imageBytes;
    std::optional<ImageEditorSupport::EditorPreview> m_preview;
    QString m_sentTheme;
    std::optional<Json> m_recipe;
    std::optional<QHash<QString, QByteArray>> m_site;
    QPointer<ImageEditorPageParts::PendingExport> m_pendingExport;
    QHash<QString, QString> m_brandThumbnailCache;
    QHash<QString, Json> m_brandFontCache;
    QHash<QString, Json> m_fontCache;
    QString m_documentId;
    std::unique_ptr<ImageEditorRemote> m_remote;

    bool m_left = false;
    PrimaryButton* m_done = nullptr;
    QMarginsF m_donePadding;
    IndeterminateSpinner* m_savingSpinner = nullptr;
    QWidget* m_bodyHost = nullptr;
    QStackedLayout* m_body = nullptr;
    QWidget* m_cover = nullptr;
    QWidget* m_errorPanel = nullptr;
    StyledTextLabel* m_errorLabel = nullptr;
};
