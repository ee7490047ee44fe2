#include "pages/studio/video_compose_page.h"

#include "services/net/translate_error.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/studio/video_compose_session.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "theme/ui/web_module.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <qcorosignal.h>

namespace VideoComposePageParts {

// A save the frame asked for: completed by the composer's next "save", or failed by its own
// 20-second time-out, once.
class PendingSave final : public QObject {
    Q_OBJECT
public:
    explicit PendingSave(QObject* parent)
        : QObject(parent)
        , m_timer(new QTimer(this))
    {
        m_timer->setObjectName(QStringLiteral("videoComposeSaveTimeout"));
        m_timer->setSingleShot(true);
        m_timer->setInterval(VideoComposePage::kSaveTimeoutMs);
        connect(m_timer, &QTimer::timeout, this, [this] {
            finish(QStringLiteral(
                "Couldn't reach the composer to save. Use its own Save button, or try again."));
        });
        m_timer->start();
    }
    [[nodiscard]] bool isDone() const { return m_done; }
    void finish(std::optional<QString> error = {})
    {
        if (m_done) {
            return;
        }
        m_done = true;
        m_timer->stop();
        m_error = std::move(error);
        Q_EMIT finished();
    }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }

Q_SIGNALS:
    void finished();

private:
    QTimer* m_timer;
    bool m_done = false;
    std::optional<QString> m_error;
};

// The top-bar chip of a running build: a small accent ring (the fraction when known, turning
// otherwise) and the build's label.
class RenderProgressChip final : public QWidget {
public:
    explicit RenderProgressChip(QWidget* parent)
        : QWidget(parent)
        , m_spinner(new IndeterminateSpinner(14, 2, this))
        , m_label(new StyledTextLabel(
              QStringLiteral("Building"), TextStyles::labelMedium,
              [](const QWidget* w) { return AppTheme::txtSecondary(w); }, this))
    {
        setObjectName(QStringLiteral("videoComposeRenderChip"));
        m_spinner->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).accent; });
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(26, 0, 4, 0);
        row->setSpacing(8);
        row->addWidget(m_spinner);
        row->addWidget(m_label);
        m_spinner->move(4, 0);
    }
    void set(const std::optional<QString>& label, std::optional<double> fraction)
    {
        m_label->setText(label.value_or(QStringLiteral("Building")));
        setAccessibleName(m_label->text());
        m_fraction = fraction;
        m_spinner->setVisible(!fraction);
        update();
    }
    [[nodiscard]] QString label() const { return m_label->text(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_fraction) {
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF ring(8, height() / 2.0 - 7, 14, 14);
        p.setPen(QPen(AppTheme::subtleOverlay(this, 0.12), 2));
        p.drawEllipse(ring);
        p.setPen(QPen(AppTheme::tokens(this).accent, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(ring, 90 * 16, -int(std::clamp(*m_fraction, 0.0, 1.0) * 360 * 16));
    }

private:
    IndeterminateSpinner* m_spinner;
    StyledTextLabel* m_label;
    std::optional<double> m_fraction;
};

} // namespace VideoComposePageParts

namespace {

using Json = nlohmann::ordered_json;
using VideoComposePageParts::PendingSave;

const QString kComposeReceiver = QStringLiteral("quobelVideoCompose");
const QString kComposeHost = QStringLiteral("video-composer");
const QString kComposeAsset = QStringLiteral(":/assets/editor/video_editor.html");

VideoComposePage::SiteLoader& composeSiteLoader()
{
    static VideoComposePage::SiteLoader loader;
    return loader;
}

VideoComposePage::ViewFactory& composeViewFactory()
{
    static VideoComposePage::ViewFactory factory;
    return factory;
}

// "#rrggbbaa", lower case.
std::string composeHex(const QColor& color)
{
    return QStringLiteral("#%1%2%3%4")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .arg(color.alpha(), 2, 16, QLatin1Char('0'))
        .toLower()
        .toStdString();
}

// A payload text: absent gives none; a value of another type aborts the message.
std::optional<QString> composePayloadText(const Json& payload, const char* key)
{
    const auto found = payload.find(key);
    if (found == payload.end()) {
        return std::nullopt;
    }
    if (!found->is_string()) {
        throw std::invalid_argument(key);
    }
    return QString::fromStdString(found->get<std::string>());
}

} // namespace

VideoComposePage::VideoComposePage(VideoComposePageArgs args, ArtifactPanelController* panel,
                                   std::unique_ptr<VideoComposeController> controller,
                                   QWidget* parent)
    : QWidget(parent)
    , m_args(std::move(args))
    , m_panel(panel)
    , m_controller(controller ? std::move(controller) : std::make_unique<VideoComposeController>())
    , m_documentId(m_args.documentId)
    , m_session(std::make_unique<VideoComposeSession>([this] { return requestSaveFromEditor(); }))
    , m_readyTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("VideoComposePage"));
    // The page itself takes the first focus, so the back button shows no focus ring on opening.
    setFocusPolicy(Qt::StrongFocus);
    m_readyTimer->setObjectName(QStringLiteral("videoComposeReadyTimeout"));
    m_readyTimer->setSingleShot(true);
    m_readyTimer->setInterval(kReadyTimeoutMs);
    connect(m_readyTimer, &QTimer::timeout, this, [this] {
        if (!m_ready) {
            setFailed(QStringLiteral("The composer didn't start. Try again."));
        }
    });

    m_center = new QWidget(this);
    auto* grid = new QGridLayout(m_center);
    grid->setContentsMargins(0, 0, 0, 0);
    m_cover = new QWidget(m_center);
    m_cover->setObjectName(QStringLiteral("videoComposeLoading"));
    {
        auto* column = new QVBoxLayout(m_cover);
        auto* spinner = new IndeterminateSpinner(22, 2, m_cover);
        spinner->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).accent; });
        column->addWidget(spinner, 0, Qt::AlignCenter);
    }
    m_errorView = new QWidget(m_center);
    m_errorView->setObjectName(QStringLiteral("videoComposeError"));
    {
        auto* column = new QVBoxLayout(m_errorView);
        column->addStretch(1);
        m_errorLabel = new StyledTextLabel(
            QString(), TextStyles::bodyMedium,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }, m_errorView);
        m_errorLabel->setObjectName(QStringLiteral("videoComposeErrorText"));
        m_errorLabel->setAlignment(Qt::AlignHCenter);
        m_errorLabel->setWordWrap(true);
        column->addWidget(m_errorLabel);
        column->addSpacing(16);
        auto* retry = new PrimaryButton(
            QStringLiteral("Try again"), [this] { retryLoad(); }, m_errorView);
        retry->setObjectName(QStringLiteral("videoComposeRetry"));
        retry->setAccessibleName(QStringLiteral("Try again"));
        column->addWidget(retry, 0, Qt::AlignHCenter);
        column->addStretch(1);
    }
    grid->addWidget(m_errorView, 0, 0);
    grid->addWidget(m_cover, 0, 0);

    m_chip = new VideoComposePageParts::RenderProgressChip(this);
    m_chip->hide();
    StudioScaffold::Config config;
    config.title = m_args.title;
    config.session = m_session.get();
    config.body = m_center;
    config.headerActions = {m_chip};
    config.saveLabel = QStringLiteral("Save");
    config.crashHandle = &m_crashHandle;
    m_scaffold = new StudioScaffold(config, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);
    syncBody();
    AsyncErrors::detach(load());
    QTimer::singleShot(0, this, [this] { loadEditorSite(); });
}

VideoComposePage::~VideoComposePage()
{
    m_readyTimer->stop();
    if (m_session) {
        m_session->dispose();
    }
}

void VideoComposePage::setSiteLoaderForTesting(SiteLoader loader)
{
    composeSiteLoader() = std::move(loader);
}

void VideoComposePage::setViewFactoryForTesting(ViewFactory factory)
{
    composeViewFactory() = std::move(factory);
}

void VideoComposePage::setFailed(const QString& text)
{
    m_loadFailed = true;
    m_errorText = text;
    syncBody();
}

void VideoComposePage::syncBody()
{
    m_errorLabel->setText(m_errorText.value_or(QStringLiteral("Something went wrong.")));
    m_errorView->setVisible(m_loadFailed);
    if (m_view) {
        m_view->setVisible(!m_loadFailed);
    }
    m_cover->setVisible(!m_loadFailed && (!m_site || !m_initSent));
    m_cover->raise();
}

void VideoComposePage::syncRenderChip()
{
    m_chip->setVisible(m_controller->isBuilding());
    m_chip->set(m_renderLabel, m_renderProgress);
}

Json VideoComposePage::themeJson() const
{
    const QWidget* w = this;
    Json tokens{
        {"ground", composeHex(AppTheme::bg(w))},
        {"surface", composeHex(AppTheme::bgSecondary(w))},
        {"raised", composeHex(AppTheme::bgCard(w))},
        {"paper", composeHex(AppTheme::documentCanvas(w))},
        {"inkPrimary", composeHex(AppTheme::txtPrimary(w))},
        {"inkSecondary", composeHex(AppTheme::txtSecondary(w))},
        {"inkTertiary", composeHex(AppTheme::txtTertiary(w))},
        {"hairline", composeHex(AppTheme::tokens(w).videoHairline)},
        {"tint", composeHex(AppTheme::subtleOverlay(w, 0.06))},
        {"accent", composeHex(AppTheme::tokens(w).accent)},
        {"accentTint", composeHex(AppTheme::tokens(w).accentTint)},
        {"accentOn", composeHex(AppTheme::tokens(w).onMedia)},
    };
    return Json{{"mode", AppTheme::isDark(this) ? "dark" : "light"}, {"tokens", tokens}};
}

QCoro::Task<void> VideoComposePage::load()
{
    m_loadFailed = false;
    m_errorText.reset();
    syncBody();
    auto loading = m_controller->loadInitData(m_documentId);
    RequestOutcome<VideoComposeInitData> outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        setFailed(m_controller->messageFor(outcome.error(),
                                           QStringLiteral("open this video to compose")));
        co_return;
    }
    const VideoComposeInitData& data = outcome.value();
    m_composition = data.composition;
    m_sourceAsset = data.sourceAsset;
    m_assets = data.assets;
    m_canvas = data.canvas;
    maybeSendInit();
}

void VideoComposePage::loadEditorSite()
{
    std::optional<QHash<QString, QByteArray>> site;
    if (const auto& loader = composeSiteLoader()) {
        site = loader();
    } else {
        QHash<QString, QByteArray> files = HostedEditorMessages::readSiteFiles(kComposeAsset);
        if (!files.isEmpty()) {
            site = std::move(files);
        }
    }
    if (!site) {
        setFailed(QStringLiteral("Couldn't load the video composer. Try again."));
        return;
    }
    m_site = std::move(site);
    HostedEditorView* view = nullptr;
    if (const auto& factory = composeViewFactory()) {
        view = factory(m_center);
    } else if (auto* module = WebModule::get<HostedEditorFactory>()) {
        view = module->createHostedEditorView(m_center);
    }
    if (!view) {
        setFailed(QStringLiteral("Couldn't load the video composer. Try again."));
        return;
    }
    m_view = view;
    view->setObjectName(QStringLiteral("video-compose-") + m_args.documentId);
    view->setAccessibleName(QStringLiteral("Video composer"));
    static_cast<QGridLayout*>(m_center->layout())->addWidget(view, 0, 0);
    connect(view, &HostedEditorView::messageReceived, this, &VideoComposePage::onEditorMessage);
    connect(view, &HostedEditorView::loadFailed, this,
            [this] { setFailed(QStringLiteral("Couldn't load the video composer.")); });
    connect(view, &HostedEditorView::httpError, this,
            [this](int) { setFailed(QStringLiteral("Couldn't load the video composer.")); });
    connect(view, &HostedEditorView::contentProcessGone, this, &VideoComposePage::recoverFromCrash);
    HostedEditorSite editorSite;
    editorSite.host = kComposeHost;
    editorSite.handlerName = kComposeReceiver;
    editorSite.files = *m_site;
    view->loadSite(editorSite);
    startReadyTimeout();
    syncBody();
}

void VideoComposePage::startReadyTimeout()
{
    m_readyTimer->start();
}

void VideoComposePage::maybeSendInit()
{
    if (m_initSent || !m_ready || !m_sourceAsset || !m_assets || !m_canvas) {
        return;
    }
    m_initSent = true;
    Json assets = Json::array();
    for (const VideoComposeAsset& asset : *m_assets) {
        assets.push_back(asset.toJson());
    }
    Json payload{{"composition", m_composition ? *m_composition : Json(nullptr)},
                 {"sourceAsset", m_sourceAsset->toJson()},
                 {"assets", assets},
                 {"canvas", *m_canvas},
                 {"theme", themeJson()},
                 {"capabilities", Json{{"generateLayer", false}}}};
    sendToEditor(Json{{"type", "init"}, {"payload", payload}});
    syncBody();
    AsyncErrors::detach(pushAssetDataProactively());
}

QCoro::Task<void> VideoComposePage::pushAssetDataProactively()
{
    const QList<VideoComposeAsset> assets = m_assets.value_or(QList<VideoComposeAsset>());
    for (const VideoComposeAsset& asset : assets) {
        auto fetching = m_controller->fetchAssetData(asset.assetId);
        RequestOutcome<VideoComposeAssetData> outcome = co_await std::move(fetching);
        if (outcome.dropped()) {
            co_return;
        }
        if (outcome.succeeded()) {
            VideoComposeAssetData& data = outcome.value();
            HostedEditorMessages::sendAssetBytes(m_view, kComposeReceiver,
                                                 QStringLiteral("assetData"), data.assetId,
                                                 std::move(data.bytes), data.mime);
            continue;
        }
        const QString message = m_controller->messageFor(outcome.error());
        consolePrint(lcArtifacts(),
                     QStringLiteral("[video-compose] proactive assetData push failed for ") +
                         asset.assetId + QStringLiteral(": ") + message);
        sendToEditor(Json{{"type", "assetError"},
                          {"payload", Json{{"assetId", asset.assetId.toStdString()},
                                           {"message", message.toStdString()}}}});
        showError(this, QStringLiteral("Couldn't load a clip"), message);
    }
}

QCoro::Task<void> VideoComposePage::handleRequestAsset(QString assetId)
{
    auto fetching = m_controller->fetchAssetData(assetId);
    RequestOutcome<VideoComposeAssetData> outcome = co_await std::move(fetching);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded()) {
        VideoComposeAssetData& data = outcome.value();
        HostedEditorMessages::sendAssetBytes(m_view, kComposeReceiver, QStringLiteral("assetData"),
                                             data.assetId, std::move(data.bytes), data.mime);
        co_return;
    }
    const QString message = m_controller->messageFor(outcome.error());
    consolePrint(lcArtifacts(), QStringLiteral("[video-compose] requestAsset failed for ") +
                                    assetId + QStringLiteral(": ") + message);
    sendToEditor(Json{
        {"type", "assetError"},
        {"payload", Json{{"assetId", assetId.toStdString()}, {"message", message.toStdString()}}}});
    showError(this, QStringLiteral("Couldn't load a clip"), message);
}

void VideoComposePage::handleSaveMessage(const Json& payload)
{
    QPointer<PendingSave> request = m_pendingSave;
    m_pendingSave.clear();
    const bool requested = request && !request->isDone();
    Json composition = Json::object();
    if (const auto found = payload.find("composition");
        found != payload.end() && found->is_object()) {
        composition = *found;
    }
    if (composition.empty()) {
        if (!requested) {
            showError(this, QStringLiteral("Could not save"),
                      QStringLiteral("No composition to save."));
        } else {
            request->finish(QStringLiteral("No composition to save."));
        }
        return;
    }
    std::optional<QString> summary = composePayloadText(payload, "changeSummary");
    if (summary) {
        *summary = summary->trimmed();
        if (summary->isEmpty()) {
            summary.reset();
        }
    }
    m_saveQueue.append(
        SaveJob{composition, summary, requested ? request : QPointer<PendingSave>()});
    if (!m_saveRun.isSaving()) {
        AsyncErrors::detach(runSaves());
    }
}

QCoro::Task<void> VideoComposePage::runSaves()
{
    auto saving = m_saveRun.run([this] { return saveQueued(); });
    const RequestOutcome<void> outcome = co_await std::move(saving);
    if (outcome.failed()) {
        outcome.rethrow();
    }
}

QCoro::Task<void> VideoComposePage::saveQueued()
{
    QPointer self(this);
    while (self && !m_saveQueue.isEmpty()) {
        SaveJob job = m_saveQueue.takeFirst();
        // Each save derives from the version the one before it made.
        const QString previousId = m_documentId;
        // A save under way runs to its end even when the page closes.
        auto saving = settle([controller = m_controller.get(), previousId,
                              composition = job.composition, conversationId = m_args.conversationId,
                              summary = job.summary, title = m_args.title] {
            return controller->saveVersion(composition, conversationId, previousId, summary, title);
        });
        const Settled<ImageDerivedVersionResult> saved = co_await std::move(saving);
        if (!self) {
            co_return;
        }
        if (saved.value) {
            m_composition = job.composition;
            m_documentId = saved.value->boundArtifact.artifactId();
            if (m_panel) {
                m_panel->applyVideoDerivedVersion(saved.value->boundArtifact, m_args.conversationId,
                                                  previousId);
            }
            m_session->reportDirty(false);
            if (job.request && !job.request->isDone()) {
                job.request->finish();
            } else {
                showSuccess(this, QStringLiteral("Saved"));
            }
            continue;
        }
        const QString message = m_controller->messageFor(saved.failure);
        if (job.request && !job.request->isDone()) {
            job.request->finish(message);
        } else {
            showError(this, QStringLiteral("Could not save"), message);
        }
    }
}

QCoro::Task<void> VideoComposePage::requestSaveFromEditor()
{
    if (!m_view) {
        throw std::runtime_error("The composer isn't ready yet.");
    }
    QPointer self(this);
    QPointer<PendingSave> pending = new PendingSave(this);
    m_pendingSave = pending;
    sendToEditor(Json{{"type", "requestSave"}});
    co_await qCoro(pending.data(), &PendingSave::finished);
    if (!self || !pending) {
        throw std::runtime_error("The composer closed.");
    }
    const std::optional<QString> error = pending->error();
    // A request that timed out is dropped: a late "save" then reports for itself.
    if (m_pendingSave == pending) {
        m_pendingSave.clear();
    }
    pending->deleteLater();
    if (error) {
        throw std::runtime_error(error->toStdString());
    }
}

QCoro::Task<void> VideoComposePage::handleRenderMessage(Json payload)
{
    if (m_controller->isBuilding()) {
        co_return;
    }
    Json composition = Json::object();
    if (const auto found = payload.find("composition");
        found != payload.end() && found->is_object()) {
        composition = *found;
    }
    if (composition.empty()) {
        co_return;
    }
    std::optional<QString> summary = composePayloadText(payload, "changeSummary");
    if (summary) {
        *summary = summary->trimmed();
        if (summary->isEmpty()) {
            summary.reset();
        }
    }
    QPointer self(this);
    m_renderLabel = QStringLiteral("Preparing");
    m_renderProgress.reset();
    const VideoComposeController::IsCancelled cancelled = [self] { return !self; };
    const VideoComposeController::Progress progress = [self](const QString& label,
                                                             std::optional<double> fraction) {
        if (self) {
            self->m_renderLabel = label;
            self->m_renderProgress = fraction;
            self->syncRenderChip();
        }
    };
    auto building =
        m_controller->buildVideo(composition, m_panel.data(), m_args.conversationId, m_documentId,
                                 cancelled, progress, m_args.title, summary);
    syncRenderChip();
    const RequestOutcome<BoundArtifact> built = co_await std::move(building);
    if (built.dropped()) {
        co_return;
    }
    if (built.succeeded()) {
        m_documentId = built.value().artifactId();
        m_composition = composition;
        m_session->reportDirty(false);
        showSuccess(this, QStringLiteral("Video built"));
    } else {
        showError(this, QStringLiteral("Could not build this video"),
                  m_controller->messageFor(built.error()));
    }
    m_renderLabel.reset();
    m_renderProgress.reset();
    syncRenderChip();
}

void VideoComposePage::onEditorMessage(const QByteArray& argumentJson)
{
    if (argumentJson.isEmpty()) {
        return;
    }
    const Json message = Json::parse(argumentJson.toStdString(), nullptr, false);
    if (message.is_discarded() || !message.is_object()) {
        return;
    }
    const auto typeField = message.find("type");
    if (typeField == message.end() || !typeField->is_string()) {
        return;
    }
    const QString type = QString::fromStdString(typeField->get<std::string>());
    Json payload = Json::object();
    if (const auto found = message.find("payload"); found != message.end() && found->is_object()) {
        payload = *found;
    }
    try {
        if (type == u"ready") {
            m_ready = true;
            m_readyTimer->stop();
            maybeSendInit();
        } else if (type == u"dirty") {
            const auto dirty = payload.find("isDirty");
            m_session->reportDirty(dirty != payload.end() && dirty->is_boolean() &&
                                   dirty->get<bool>());
        } else if (type == u"save") {
            (void)composePayloadText(payload, "changeSummary");
            handleSaveMessage(payload);
        } else if (type == u"render") {
            (void)composePayloadText(payload, "changeSummary");
            AsyncErrors::detach(handleRenderMessage(payload));
        } else if (type == u"requestAsset") {
            const std::optional<QString> id = composePayloadText(payload, "assetId");
            if (id && !id->isEmpty()) {
                AsyncErrors::detach(handleRequestAsset(*id));
            }
        } else if (type == u"error") {
            const std::optional<QString> text = composePayloadText(payload, "message");
            if (text && !text->isEmpty()) {
                showError(this, QStringLiteral("The composer hit a problem"), *text);
            }
        } else if (type == u"log") {
            const auto top = message.find("message");
            const QString text =
                top != message.end()
                    ? (top->is_string() ? QString::fromStdString(top->get<std::string>())
                                        : QString::fromStdString(top->dump()))
                    : QString::fromStdString(message.value("payload", Json()).dump());
            consolePrint(lcArtifacts(), QStringLiteral("[video-compose] ") + text);
        }
    } catch (const std::invalid_argument&) {
        // A field of the wrong type drops this one message.
    }
}

void VideoComposePage::recoverFromCrash()
{
    m_ready = false;
    m_initSent = false;
    m_crashHandle.reportCrash();
    syncBody();
    startReadyTimeout();
    if (m_view) {
        m_view->reload();
    }
}

void VideoComposePage::retryLoad()
{
    m_loadFailed = false;
    m_errorText.reset();
    m_ready = false;
    m_initSent = false;
    syncBody();
    if (!m_sourceAsset) {
        AsyncErrors::detach(load());
    }
    if (!m_site) {
        loadEditorSite();
    } else {
        startReadyTimeout();
        if (m_view) {
            m_view->reload();
        }
    }
}

void VideoComposePage::sendToEditor(const Json& message)
{
    if (m_view) {
        HostedEditorMessages::send(m_view, kComposeReceiver, message);
    }
}

#include "video_compose_page.moc"
