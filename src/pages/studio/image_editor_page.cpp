#include "pages/studio/image_editor_page.h"

#include "models/bound_artifact.h"
#include "models/document.h"
#include "services/artifacts/artifact_io.h"
#include "services/net/translate_error.h"
#include "services/studio/image_editor_support.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/domain_services/document_service.h"
#include "state/studio/image_editor_remote.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/zoom_scope.h"
#include "theme/theme_animator.h"
#include "theme/ui/elegant/elegant_unsaved_changes_dialog.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/ui/web_module.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"
#include "widgets/editor_host/hosted_editor_view.h"

#include <QBuffer>
#include <QGridLayout>
#include <QImageReader>
#include <QScreen>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

#include <qcorosignal.h>

#include <algorithm>

namespace ImageEditorPageParts {

// The one export that waits for the web application's "exportResult". Ends once: with a
// result, a failure, or its own time-out of 20 seconds.
class PendingExport final : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 20000;

    explicit PendingExport(QObject* parent)
        : QObject(parent)
        , m_timer(new QTimer(this))
    {
        m_timer->setObjectName(QStringLiteral("imageEditorExportTimeout"));
        m_timer->setSingleShot(true);
        m_timer->setInterval(kTimeoutMs);
        connect(m_timer, &QTimer::timeout, this,
                [this] { fail(QStringLiteral("The editor didn't return the image in time.")); });
        m_timer->start();
    }

    [[nodiscard]] bool isDone() const { return m_done; }
    void complete(QByteArray bytes, std::optional<nlohmann::ordered_json> recipe,
                  std::optional<QString> summary)
    {
        if (m_done) {
            return;
        }
        m_done = true;
        m_timer->stop();
        bytes_ = std::move(bytes);
        recipe_ = std::move(recipe);
        summary_ = std::move(summary);
        Q_EMIT finished();
    }
    void fail(const QString& why)
    {
        if (m_done) {
            return;
        }
        m_done = true;
        m_timer->stop();
        error_ = why;
        Q_EMIT finished();
    }

    QByteArray bytes_;
    std::optional<nlohmann::ordered_json> recipe_;
    std::optional<QString> summary_;
    std::optional<QString> error_;

Q_SIGNALS:
    void finished();

private:
    QTimer* m_timer;
    bool m_done = false;
};

} // namespace ImageEditorPageParts

namespace {

using Json = nlohmann::ordered_json;
using ImageEditorPageParts::PendingExport;

const QString kEditorReceiver = QStringLiteral("quobelEditor");
const QString kEditorHost = QStringLiteral("image-editor");
const QString kEditorAsset = QStringLiteral(":/assets/editor/image_editor.html");
const QString kEditorLoadError = QStringLiteral("Couldn't load the image editor. Try again.");

ImageEditorPage::SiteLoader& imageEditorSiteLoader()
{
    static ImageEditorPage::SiteLoader loader;
    return loader;
}

ImageEditorPage::ViewFactory& imageEditorViewFactory()
{
    static ImageEditorPage::ViewFactory factory;
    return factory;
}

// The cover over the web view until the web application says "ready": the page background, so
// nothing the view draws before then shows through.
class ImageEditorLoadingCover final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

ImageEditorPage::Leave& imageEditorLeave()
{
    static ImageEditorPage::Leave leave;
    return leave;
}

std::optional<QString> imageEditorText(const Json& message, const char* key)
{
    const auto found = message.find(key);
    if (found == message.end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

} // namespace

ImageEditorPage::ImageEditorPage(ImageEditorPageArgs args, ArtifactPanelController* panel,
                                 std::unique_ptr<ImageEditorRemote> remote, QWidget* parent)
    : QWidget(parent)
    , m_args(std::move(args))
    , m_panel(panel)
    , m_panelHold(panel ? panel->holdForEditor() : nullptr)
    , m_documentId(m_args.documentId)
    , m_remote(std::move(remote))
{
    setObjectName(QStringLiteral("ImageEditorPage"));
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_done = PrimaryButton::topBar(QStringLiteral("Done"), {}, this);
    m_done->setObjectName(QStringLiteral("imageEditorDone"));
    m_done->setAccessibleName(QStringLiteral("Done"));
    m_donePadding = m_done->padding();
    m_savingSpinner = new IndeterminateSpinner(kSavingSpinnerSize, 2, m_done);
    m_savingSpinner->setObjectName(QStringLiteral("imageEditorSavingSpinner"));
    m_savingSpinner->setColorSource([done = QPointer<PrimaryButton>(m_done)](const QWidget* w) {
        return done ? done->contentColor() : AppTheme::txtTertiary(w);
    });
    m_savingSpinner->hide();
    m_done->installEventFilter(this);
    PageTopBar::Params bar;
    bar.title = m_args.fileName;
    bar.showBack = true;
    bar.onBack = [this] { AsyncErrors::detach(handleBackPress()); };
    bar.fallbackRoute = QStringLiteral("/dashboard");
    bar.actions = {m_done};
    column->addWidget(new PageTopBar(bar, this));
    auto* leaver = new PageBackButton({}, QStringLiteral("/dashboard"), this);
    leaver->setObjectName(QStringLiteral("imageEditorLeaver"));
    leaver->hide();

    m_bodyHost = new QWidget(this);
    auto* grid = new QGridLayout(m_bodyHost);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    m_cover = new ImageEditorLoadingCover(m_bodyHost);
    m_cover->setObjectName(QStringLiteral("imageEditorLoading"));
    {
        auto* coverColumn = new QVBoxLayout(m_cover);
        coverColumn->addStretch(1);
        auto* spinner = new IndeterminateSpinner(20, 2, m_cover);
        spinner->setObjectName(QStringLiteral("imageEditorLoadingSpinner"));
        spinner->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).accent; });
        coverColumn->addWidget(spinner, 0, Qt::AlignHCenter);
        // The spinner turns only once the wait is long enough to notice. Once a window holds a
        // web view composed through OpenGL, each of its frames redraws the whole window, which
        // takes the processor from the opening it waits for.
        spinner->hide();
        QTimer::singleShot(kLoadingSpinnerDelayMs, spinner, [spinner] { spinner->show(); });
        coverColumn->addSpacing(12);
        auto* text = new StyledTextLabel(
            QStringLiteral("Opening the image for editing…"), TextStyles::bodySmall,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }, m_cover);
        text->setAlignment(Qt::AlignHCenter);
        coverColumn->addWidget(text);
        coverColumn->addStretch(1);
    }

    m_errorPanel = new QWidget(m_bodyHost);
    m_errorPanel->setObjectName(QStringLiteral("imageEditorError"));
    {
        auto* errorColumn = new QVBoxLayout(m_errorPanel);
        errorColumn->setContentsMargins(24, 0, 24, 0);
        errorColumn->addStretch(1);
        errorColumn->addWidget(new LineIconView(
                                   AppIcons::image, 40,
                                   [](const QWidget* w) { return AppTheme::txtTertiary(w); },
                                   m_errorPanel),
                               0, Qt::AlignHCenter);
        errorColumn->addSpacing(12);
        m_errorLabel = new StyledTextLabel(
            QString(), TextStyles::bodyMedium,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }, m_errorPanel);
        m_errorLabel->setObjectName(QStringLiteral("imageEditorErrorText"));
        m_errorLabel->setAlignment(Qt::AlignHCenter);
        m_errorLabel->setWordWrap(true);
        errorColumn->addWidget(m_errorLabel);
        errorColumn->addSpacing(12);
        auto* retry = new TextActionButton(
            QStringLiteral("Try again"), TextStyles::labelLarge,
            [](const QWidget* w) { return AppTheme::txtPrimary(w); }, [this] { retryLoad(); },
            m_errorPanel);
        retry->setObjectName(QStringLiteral("imageEditorRetry"));
        retry->setAccessibleName(QStringLiteral("Try again"));
        errorColumn->addWidget(retry, 0, Qt::AlignHCenter);
        errorColumn->addStretch(1);
    }
    grid->addWidget(m_errorPanel, 0, 0);
    grid->addWidget(m_cover, 0, 0);
    column->addWidget(m_bodyHost, 1);

    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            [this] { onThemeChanged(); });
    syncBody();
    syncDone();
    AsyncErrors::detach(load());
    QTimer::singleShot(0, this, [this] { loadEditorSite(); });
}

ImageEditorPage::~ImageEditorPage()
{
    m_view.clear();
}

void ImageEditorPage::setSiteLoaderForTesting(SiteLoader loader)
{
    imageEditorSiteLoader() = std::move(loader);
}

void ImageEditorPage::setViewFactoryForTesting(ViewFactory factory)
{
    imageEditorViewFactory() = std::move(factory);
}

void ImageEditorPage::setLeaveForTesting(Leave leave)
{
    imageEditorLeave() = std::move(leave);
}

bool ImageEditorPage::isShown() const
{
    // Shown from its opening until it leaves; a page on its way out answers no more requests.
    return !m_left;
}

bool ImageEditorPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_done && event->type() == QEvent::Resize) {
        placeSavingSpinner();
    }
    return QWidget::eventFilter(watched, event);
}

void ImageEditorPage::placeSavingSpinner()
{
    const QSize size = m_savingSpinner->sizeHint();
    m_savingSpinner->setGeometry(qRound(ZoomScope::px(m_done, m_donePadding.left())),
                                 (m_done->height() - size.height()) / 2, size.width(),
                                 size.height());
}

QString ImageEditorPage::currentTheme() const
{
    return AppTheme::isDark(this) ? QStringLiteral("dark") : QStringLiteral("light");
}

void ImageEditorPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bg(this));
}

void ImageEditorPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Back) {
        AsyncErrors::detach(handleBackPress());
        return;
    }
    QWidget::keyPressEvent(event);
}

void ImageEditorPage::setFailed(const QString& text)
{
    m_loading = false;
    m_loadFailed = true;
    m_errorText = text;
    syncBody();
}

void ImageEditorPage::syncBody()
{
    const bool failed = m_loadFailed && m_errorText;
    m_errorLabel->setText(m_errorText.value_or(QString()));
    m_errorPanel->setVisible(failed);
    // The web view loads and runs hidden until its application is ready: nothing of the page
    // shows before its picture, and a web view composed through OpenGL would have the whole
    // window redrawn so at every frame of the cover's spinner.
    if (m_view) {
        m_view->setVisible(!failed && !m_loading);
    }
    // Without the site the cover shows alone; with it, in the view's place while loading.
    m_cover->setVisible(!failed && (!m_site || m_loading));
    m_cover->raise();
    update();
}

void ImageEditorPage::syncDone()
{
    const bool saving = m_saveRun.isSaving();
    m_done->setText(saving ? QStringLiteral("Saving") : QStringLiteral("Done"));
    // While saving, the small spinner sits ahead of the label, inside the left padding.
    m_done->setPadding(saving ? m_donePadding +
                                    QMarginsF(kSavingSpinnerSize + kSavingSpinnerGap, 0, 0, 0)
                              : m_donePadding);
    m_savingSpinner->setVisible(saving);
    placeSavingSpinner();
    m_done->setAccessibleName(m_done->text());
    m_done->setOnPressed(saving ? std::function<void()>() : std::function<void()>([this] {
        AsyncErrors::detach(handleDone());
    }));
}

QCoro::Task<void> ImageEditorPage::load()
{
    QPointer self(this);
    m_loading = true;
    m_loadFailed = false;
    m_errorText.reset();
    syncBody();
    auto bytesTask =
        settle([url = m_args.imageUrl] { return ArtifactIO::fetchUrl(url, false, true); });
    QCoro::Task<std::optional<Json>> recipeTask = fetchRecipeIfAny();
    Settled<QByteArray> bytes = co_await std::move(bytesTask);
    std::optional<Json> recipe = co_await std::move(recipeTask);
    if (!self || !isShown()) {
        co_return;
    }
    if (bytes.failure) {
        setFailed(
            friendlyErrorMessage(bytes.failure, QStringLiteral("open this image for editing")));
        co_return;
    }
    m_recipe = std::move(recipe);
    // A large picture is decoded and reduced off the interface thread; the web application
    // would otherwise decode it whole and keep a canvas of its full size on screen.
    QByteArray original = std::move(*bytes.value);
    auto previewing = ImageEditorSupport::editorPreviewInWorker(original, previewBox());
    std::optional<ImageEditorSupport::EditorPreview> preview = co_await std::move(previewing);
    if (!self || !isShown()) {
        co_return;
    }
    m_preview = std::move(preview);
    m_imageBytes = std::move(original);
    maybeSendInit();
}

QSize ImageEditorPage::previewBox() const
{
    // The canvas never shows the picture larger than the editor's area, so a copy of that size
    // in device pixels looks the same as the picture; decoding a large JPEG to it is cheaper
    // the smaller it is.
    const qreal ratio = devicePixelRatioF();
    const QSize area = m_bodyHost->size();
    if (m_bodyHost->testAttribute(Qt::WA_WState_Visible) && area.width() > 1 && area.height() > 1) {
        return QSize(qCeil(area.width() * ratio), qCeil(area.height() * ratio));
    }
    const QScreen* shownOn = screen();
    if (!shownOn) {
        return QSize(2048, 2048);
    }
    const QSize pixels = shownOn->size() * shownOn->devicePixelRatio();
    const int side = std::max(pixels.width(), pixels.height());
    return QSize(side, side);
}

QCoro::Task<std::optional<Json>> ImageEditorPage::fetchRecipeIfAny()
{
    try {
        const DocumentService documents;
        const std::optional<Document> document =
            co_await documents.getDocumentById(m_args.documentId);
        if (!document || !document->metadata()) {
            co_return std::nullopt;
        }
        const Json* recipeId = document->metadata()->find("recipeFileId");
        if (!recipeId || !recipeId->is_string() || recipeId->get<std::string>().empty()) {
            co_return std::nullopt;
        }
        const QString recipeFileId = QString::fromStdString(recipeId->get<std::string>());
        const std::optional<Document> recipeDocument =
            co_await documents.getDocumentById(recipeFileId);
        if (!recipeDocument || !recipeDocument->documentUrl()) {
            co_return std::nullopt;
        }
        const QByteArray bytes =
            co_await ArtifactIO::fetchUrl(*recipeDocument->documentUrl(), false, true);
        Json parsed = Json::parse(QString::fromUtf8(bytes).toStdString(), nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            co_return std::nullopt;
        }
        co_return parsed;
    } catch (const std::exception& error) {
        consolePrint(lcArtifacts(),
                     QStringLiteral("[image-editor] recipe fetch failed (non-fatal): ") +
                         QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

void ImageEditorPage::loadEditorSite()
{
    std::optional<QHash<QString, QByteArray>> site;
    if (const auto& loader = imageEditorSiteLoader()) {
        site = loader();
    } else {
        QHash<QString, QByteArray> files = HostedEditorMessages::readSiteFiles(kEditorAsset);
        if (!files.isEmpty()) {
            site = std::move(files);
        }
    }
    if (!site) {
        if (isShown()) {
            setFailed(kEditorLoadError);
        }
        return;
    }
    m_site = std::move(site);
    HostedEditorView* view = nullptr;
    if (const auto& factory = imageEditorViewFactory()) {
        view = factory(m_bodyHost);
    } else if (auto* module = WebModule::get<HostedEditorFactory>()) {
        view = module->createHostedEditorView(m_bodyHost);
    }
    if (!view) {
        setFailed(kEditorLoadError);
        return;
    }
    m_view = view;
    view->setObjectName(QStringLiteral("image-editor-") + m_args.documentId);
    view->setAccessibleName(QStringLiteral("Image editor"));
    static_cast<QGridLayout*>(m_bodyHost->layout())->addWidget(view, 0, 0);
    connect(view, &HostedEditorView::messageReceived, this, &ImageEditorPage::onEditorMessage);
    connect(view, &HostedEditorView::loadStopped, this, [this] {
        m_pageLoaded = true;
        maybeSendInit();
    });
    connect(view, &HostedEditorView::loadFailed, this, [this] {
        if (isShown()) {
            setFailed(kEditorLoadError);
        }
    });
    connect(view, &HostedEditorView::httpError, this, [this](int) {
        if (isShown()) {
            setFailed(kEditorLoadError);
        }
    });
    connect(view, &HostedEditorView::contentProcessGone, this,
            &ImageEditorPage::recoverFromEditorCrash);
    HostedEditorSite editorSite;
    editorSite.host = kEditorHost;
    editorSite.handlerName = kEditorReceiver;
    editorSite.files = *m_site;
    editorSite.mediaWithoutGesture = true;
    view->loadSite(editorSite);
    syncBody();
}

void ImageEditorPage::maybeSendInit()
{
    if (m_initSent || !m_pageLoaded || !m_imageBytes || !m_view) {
        return;
    }
    m_initSent = true;
    m_sentTheme = currentTheme();
    Json init{{"type", "init"}};
    if (m_preview) {
        // The copy is loaded by the page from a one-time address, as an image: no Base64 and
        // no JSON text of its size on either side.
        init["imageUrl"] =
            m_view->publishOnce(m_preview->bytes, m_preview->mimeType).toString().toStdString();
        init["width"] = m_preview->pictureSize.width();
        init["height"] = m_preview->pictureSize.height();
    } else {
        init["imageBase64"] = m_imageBytes->toBase64().toStdString();
    }
    init["fileName"] = m_args.fileName.toStdString();
    init["theme"] = m_sentTheme.toStdString();
    if (m_recipe) {
        init["recipe"] = *m_recipe;
    }
    sendToEditor(init);
}

void ImageEditorPage::onThemeChanged()
{
    if (!m_initSent) {
        return;
    }
    const QString theme = currentTheme();
    if (theme == m_sentTheme) {
        return;
    }
    m_sentTheme = theme;
    sendToEditor(Json{{"type", "setTheme"}, {"theme", theme.toStdString()}});
}

void ImageEditorPage::recoverFromEditorCrash()
{
    m_initSent = false;
    m_pageLoaded = false;
    if (isShown()) {
        m_loading = true;
        syncBody();
        showError(this, QStringLiteral("The editor restarted"),
                  QStringLiteral("Unsaved changes were lost. Your image is loading again."));
    }
    if (m_view) {
        m_view->reload();
    }
}

void ImageEditorPage::retryLoad()
{
    m_loadFailed = false;
    m_errorText.reset();
    m_loading = true;
    m_pageLoaded = false;
    m_initSent = false;
    syncBody();
    if (!m_imageBytes) {
        AsyncErrors::detach(load());
    }
    if (!m_site) {
        loadEditorSite();
    } else if (m_view) {
        m_view->reload();
    }
}

void ImageEditorPage::sendToEditor(const Json& message)
{
    if (!isShown() || !m_view) {
        return;
    }
    HostedEditorMessages::send(m_view, kEditorReceiver, message);
}

void ImageEditorPage::sendError(const QString& requestId, const QString& message)
{
    sendToEditor(Json{{"type", "error"},
                      {"requestId", requestId.toStdString()},
                      {"message", message.toStdString()}});
}

void ImageEditorPage::onEditorMessage(const QByteArray& argumentJson)
{
    const Json argument =
        argumentJson.isEmpty() ? Json() : Json::parse(argumentJson.toStdString(), nullptr, false);
    const std::optional<Json> decoded = ImageEditorSupport::decodeMessage(
        argumentJson.isEmpty() || argument.is_discarded() ? nullptr : &argument);
    if (!decoded) {
        return;
    }
    const std::optional<QString> type = imageEditorText(*decoded, "type");
    if (!type) {
        return;
    }
    const Json& message = *decoded;
    if (*type == u"ready") {
        if (m_loading) {
            m_loading = false;
            syncBody();
        }
        return;
    }
    if (*type == u"dirtyChanged") {
        const auto dirty = message.find("dirty");
        const bool value = dirty != message.end() && dirty->is_boolean() && dirty->get<bool>();
        if (value != m_dirty) {
            m_dirty = value;
            syncDone();
        }
        return;
    }
    if (*type == u"exportResult") {
        handleExportResult(message);
        return;
    }
    if (*type == u"log") {
        consolePrint(lcArtifacts(), QStringLiteral("[image-editor] ") +
                                        imageEditorText(message, "message").value_or(QString()));
        return;
    }
    // Every request below carries a text "requestId"; one without gets no reply at all.
    if (!imageEditorText(message, "requestId")) {
        return;
    }
    if (*type == u"requestOriginalImage") {
        answerOriginalImageRequest(*imageEditorText(message, "requestId"));
    } else if (*type == u"requestArtifactImage") {
        AsyncErrors::detach(handleArtifactImageRequest(message, false));
    } else if (*type == u"requestBrandImage") {
        AsyncErrors::detach(handleArtifactImageRequest(message, true));
    } else if (*type == u"requestLibraryImage") {
        AsyncErrors::detach(handleLibraryImageRequest(message));
    } else if (*type == u"requestRemoveBackground") {
        AsyncErrors::detach(handleRemoveBackgroundRequest(message));
    } else if (*type == u"requestCanvasAssist") {
        AsyncErrors::detach(handleCanvasAssistRequest(message));
    } else if (*type == u"requestBrandKit") {
        AsyncErrors::detach(handleBrandKitRequest(message));
    } else if (*type == u"requestBrandFonts") {
        AsyncErrors::detach(handleBrandFontsRequest(message));
    } else if (*type == u"requestFontCatalog") {
        AsyncErrors::detach(handleFontCatalogRequest(message));
    } else if (*type == u"requestFont") {
        AsyncErrors::detach(handleFontRequest(message));
    }
}

void ImageEditorPage::answerOriginalImageRequest(const QString& requestId)
{
    if (!m_imageBytes) {
        sendError(requestId, QStringLiteral("The image isn't loaded yet."));
        return;
    }
    sendToEditor(Json{{"type", "originalImage"},
                      {"requestId", requestId.toStdString()},
                      {"imageBase64", m_imageBytes->toBase64().toStdString()}});
}

QCoro::Task<ImageEditorPage::ExportResult> ImageEditorPage::requestExport()
{
    if (!m_view) {
        throw std::runtime_error("The image editor isn't ready yet.");
    }
    QPointer self(this);
    // An earlier export that still waits leaves the field and ends by its own time-out.
    QPointer<PendingExport> pending = new PendingExport(this);
    m_pendingExport = pending;
    sendToEditor(Json{{"type", "requestExport"}});
    co_await qCoro(pending.data(), &PendingExport::finished);
    if (!self || !pending) {
        throw std::runtime_error("The image editor closed.");
    }
    ExportResult result{pending->bytes_, pending->recipe_, pending->summary_};
    const std::optional<QString> error = pending->error_;
    pending->deleteLater();
    if (error) {
        throw std::runtime_error(error->toStdString());
    }
    co_return result;
}

void ImageEditorPage::handleExportResult(const Json& message)
{
    QPointer<PendingExport> pending = m_pendingExport;
    m_pendingExport.clear();
    if (!pending || pending->isDone()) {
        return;
    }
    const std::optional<QString> base64 = imageEditorText(message, "imageBase64");
    if (!base64 || base64->isEmpty()) {
        pending->fail(QStringLiteral("The editor returned no image."));
        return;
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(base64->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        pending->fail(QStringLiteral("The editor returned an unreadable image."));
        return;
    }
    // The reduced copy on screen is never stored as a version of the picture.
    if (m_preview && m_preview->size != m_preview->pictureSize) {
        QBuffer exported;
        exported.setData(*decoded);
        exported.open(QIODevice::ReadOnly);
        const QSize size = QImageReader(&exported).size();
        if (size == m_preview->size || size == m_preview->size.transposed()) {
            pending->fail(QStringLiteral("The editor returned a reduced copy of the image."));
            return;
        }
    }
    std::optional<Json> recipe;
    if (const auto found = message.find("recipe"); found != message.end() && found->is_object()) {
        recipe = *found;
    }
    std::optional<QString> summary;
    if (const auto text = imageEditorText(message, "changeSummary")) {
        const QString trimmed = text->trimmed();
        if (!trimmed.isEmpty()) {
            summary = trimmed;
        }
    }
    pending->complete(*decoded, std::move(recipe), std::move(summary));
}

struct ImageEditorPage::SavedExport {
    std::optional<Json> recipe;
    ImageDerivedVersionResult saved;
};

QCoro::Task<bool> ImageEditorPage::save()
{
    if (m_saveRun.isSaving()) {
        co_return false;
    }
    QPointer self(this);
    const QString previousId = m_documentId;
    // The export comes from the web view; the new version is stored even if the page closes.
    auto saving =
        m_saveRun.run([self, previousId, fileName = m_args.fileName,
                       conversationId = m_args.conversationId]() -> QCoro::Task<SavedExport> {
            if (!self) {
                throw std::runtime_error("The image editor closed.");
            }
            ExportResult exported = co_await self->requestExport();
            ImageDerivedVersionResult saved = co_await ArtifactIO::saveImageDerivedVersion(
                exported.bytes, previousId, fileName, conversationId, exported.recipe,
                exported.changeSummary);
            co_return SavedExport{std::move(exported.recipe), std::move(saved)};
        });
    syncDone();
    RequestOutcome<SavedExport> outcome = co_await std::move(saving);
    if (outcome.dropped()) {
        co_return false;
    }
    if (outcome.succeeded()) {
        m_recipe = outcome.value().recipe;
        adoptSavedVersion(outcome.value().saved.boundArtifact, previousId);
        sendToEditor(Json{{"type", "saved"}});
    }
    syncDone();
    if (outcome.failed()) {
        showError(this, QStringLiteral("Could not save"), friendlyErrorMessage(outcome.error()));
        co_return false;
    }
    m_dirty = false;
    showSuccess(this, QStringLiteral("Saved"));
    co_return true;
}

void ImageEditorPage::adoptSavedVersion(const BoundArtifact& artifact, const QString& previousId)
{
    m_documentId = artifact.artifactId();
    if (m_panel) {
        m_panel->applyImageDerivedVersion(artifact, m_args.conversationId, previousId);
    }
}

QCoro::Task<void> ImageEditorPage::handleDone()
{
    QPointer self(this);
    if (m_dirty) {
        const bool saved = co_await save();
        if (!self || !saved) {
            co_return;
        }
    }
    if (self) {
        leave();
    }
}

QCoro::Task<void> ImageEditorPage::handleBackPress()
{
    QPointer self(this);
    if (!m_dirty) {
        leave();
        co_return;
    }
    const QString question = QStringLiteral("Save your changes to this image before leaving?");
    const QString title = QStringLiteral("Unsaved changes");
    const std::optional<UnsavedChangesChoice> choice =
        co_await showElegantUnsavedChanges(this, question, title);
    if (!self || !choice) {
        co_return;
    }
    switch (*choice) {
    case UnsavedChangesChoice::save: {
        const bool saved = co_await save();
        if (self && saved) {
            leave();
        }
        break;
    }
    case UnsavedChangesChoice::discard:
        leave();
        break;
    case UnsavedChangesChoice::cancel:
        break;
    }
}

void ImageEditorPage::leave()
{
    m_left = true;
    if (const auto& override = imageEditorLeave()) {
        override(this);
        return;
    }
    if (auto* leaver = findChild<PageBackButton*>(QStringLiteral("imageEditorLeaver"))) {
        leaver->goBack();
    }
}

#include "image_editor_page.moc"
