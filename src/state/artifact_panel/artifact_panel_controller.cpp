#include "state/artifact_panel/artifact_panel_controller.h"

#include "services/artifacts/artifact_io.h"
#include "services/artifacts/document_format_detector.h"
#include "services/artifacts/video_composition.h"
#include "services/media/media_staging.h"
#include "services/media/video_tool_errors.h"
#include "services/media/video_tools_manager.h"
#include "services/net/logged_call.h"
#include "services/net/repository_conventions.h"
#include "services/net/translate_error.h"
#include "services/rest/chat/conversation_artifact_service.h"
#include "services/rest/chat/file_upload_service.h"
#include "services/stores/file_logger.h"
#include "services/stores/preferences_store.h"
#include "services/stores/private_temp_folder.h"
#include "state/artifact_panel/artifact.h"
#include "state/artifact_panel/csv_buffer.h"
#include "state/artifact_panel/editable_artifact.h"
#include "state/artifact_panel/editable_audio_artifact.h"
#include "state/artifact_panel/editable_video_artifact.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/artifact_panel/saga_review_grid_artifact.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "state/artifact_panel/xlsx_buffer.h"
#include "state/domain_services/document_service.h"
#include "state/shell_chrome_state.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/external_link_policy.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <QDateTime>
#include <QDir>
#include <QStringDecoder>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryFile>
#include <QTimer>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <stdexcept>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// A file name made only of letters, digits, blanks, dots, dashes and underscores, never
// starting with a dot, at most 80 characters.
QString snapshotSafeFileName(const QString& title)
{
    QString safe;
    for (const QChar c : title) {
        safe += c.isLetterOrNumber() || c == u' ' || c == u'.' || c == u'-' || c == u'_'
                    ? c
                    : QChar(u'_');
    }
    while (safe.startsWith(QLatin1Char('.'))) {
        safe.remove(0, 1);
    }
    safe = safe.left(80).trimmed();
    return safe.isEmpty() ? QStringLiteral("document") : safe;
}

// Saves `bytes` of the open document to its source's save URL; fails unsent for a document that
// has none.
QCoro::Task<std::optional<QString>> saveOpenToSource(const OpenArtifact& open, QByteArray bytes,
                                                     std::optional<QString> expectedHash,
                                                     std::optional<QString> leaseToken)
{
    if (!open.buffer || !open.formatHint) {
        throw std::runtime_error("Read-only artifact has no bytes to save.");
    }
    const auto* address = std::get_if<UrlSource>(&open.source);
    if (!address) {
        throw std::runtime_error("Source InlineSource is not saveable in place.");
    }
    if (!address->saveUrl) {
        throw std::runtime_error("Document has no save URL. Use Save as… instead.");
    }
    co_return co_await ArtifactIO::saveToSource(*address->saveUrl, *open.formatHint,
                                                std::move(bytes), std::move(expectedHash),
                                                std::move(leaseToken));
}

// An address the panel will not open: shown in its error state, and thrown to the caller.
class PanelAddressRefused final : public std::runtime_error {
public:
    PanelAddressRefused()
        : std::runtime_error("The panel opens web addresses and service paths only")
    {
    }
};

const QString kPanelAddressRefused = QStringLiteral("This file's address can't be opened here.");

// A path on the service (no scheme, no host), which the service's client fetches from the API
// host.
bool panelIsServicePath(const QString& url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    return !url.trimmed().isEmpty() && parsed.isValid() && parsed.scheme().isEmpty() &&
           parsed.host().isEmpty();
}

// What the panel may open: a web address with a host, or a path on the service for what it
// fetches itself. Media go to a player unfetched, so they need a web address.
void panelCheckAddress(const QString& url, std::optional<DocumentFormat> format)
{
    if (ExternalLinkPolicy::webAddress(url.trimmed())) {
        return;
    }
    if ((format && isMedia(*format)) || !panelIsServicePath(url)) {
        throw PanelAddressRefused();
    }
}

bool panelIsAddressRefusal(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const PanelAddressRefused&) {
        return true;
    } catch (...) {
        return false;
    }
}

QString panelNewUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Edited media are built by ffmpeg before they have bytes; every other buffer flushes at once.
QCoro::Task<void> panelFlushMedia(std::shared_ptr<EditableArtifact> buffer)
{
    if (auto* video = qobject_cast<EditableVideoArtifact*>(buffer.get())) {
        co_await video->flushBuild();
    } else if (auto* audio = qobject_cast<EditableAudioArtifact*>(buffer.get())) {
        co_await audio->flushBuild();
    } else {
        buffer->flush();
    }
}

QString panelErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// The folder of the temporary copies, made owner-only when it does not exist yet; none when it
// is not a private directory of this user.
std::optional<QString> panelPrivateFolder(QString& error)
{
    const QString path = ArtifactPanelController::saveAsNewFolder();
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        if (!QDir().mkpath(path)) {
            error = QStringLiteral("cannot create ") + path;
            return std::nullopt;
        }
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        info = QFileInfo(path);
    }
    bool ok = !info.isSymLink() && info.isDir();
#ifdef Q_OS_UNIX
    ok = ok && info.ownerId() == ::geteuid();
#endif
    if (!ok) {
        error = path + QStringLiteral(" is not a private folder");
        return std::nullopt;
    }
    return path;
}

// The record of a document opened from an address. A plain function: a lambda in the opening
// coroutine that captures its parameters by reference reads stale copies with the compiler in
// use.
OpenArtifact panelWrap(std::shared_ptr<Artifact> artifact, DocumentFormat format,
                       const QString& title, const QString& url, const ArtifactOpenOptions& options)
{
    OpenArtifact record;
    record.id = panelNewUuid();
    record.title = title;
    record.summary = options.summary;
    record.setSource(UrlSource{url, options.saveUrl});
    record.formatHint = format;
    record.setArtifact(std::move(artifact));
    record.backendArtifactId = options.backendArtifactId;
    record.openedFromConversationId = options.openedFromConversationId;
    return record;
}

} // namespace

ArtifactPanelController::ArtifactPanelController(QObject* parent)
    : QObject(parent)
    , m_timers(LeaseTimers::qtTimers())
{
    m_width = PreferencesStore::instance().getDouble(widthKey());
}

ArtifactPanelController::~ArtifactPanelController()
{
    if (!m_disposed) {
        dispose();
    }
}

QString ArtifactPanelController::widthKey()
{
    return QStringLiteral("document_panel_width");
}

QString ArtifactPanelController::saveAsNewFolder()
{
    return PrivateTempFolder(QStringLiteral("quobel_saveasnew")).path();
}

void ArtifactPanelController::setLeaseTimers(std::shared_ptr<LeaseTimers> timers)
{
    m_timers = timers ? std::move(timers) : LeaseTimers::qtTimers();
}

void ArtifactPanelController::setWorkbookLoader(WorkbookLoader loader)
{
    m_workbookLoader = std::move(loader);
}

void ArtifactPanelController::stopWorkbookRead()
{
    if (m_workbookRead) {
        m_workbookRead->store(true, std::memory_order_relaxed);
        m_workbookRead.reset();
    }
}

bool ArtifactPanelController::isShown() const
{
    if (!m_artifact && !m_loading && m_errorText.isEmpty()) {
        return false;
    }
    return m_visible;
}

void ArtifactPanelController::notifyListeners()
{
    if (m_disposed) {
        return;
    }
    const QString tag = QStringLiteral("[Controller#") +
                        QString::number(reinterpret_cast<quintptr>(this), 16) +
                        QStringLiteral("] ");
    debugPrint(lcUi(), tag + QStringLiteral("notifyListeners START"));
    Q_EMIT changed();
    debugPrint(lcUi(), tag + QStringLiteral("notifyListeners END"));
}

void ArtifactPanelController::attachBufferListener()
{
    detachBufferListener();
    if (!m_open || !m_open->artifact) {
        return;
    }
    m_bufferListener =
        connect(m_open->artifact.get(), &Artifact::changed, this, [this] { notifyListeners(); });
}

void ArtifactPanelController::detachBufferListener()
{
    if (m_bufferListener) {
        disconnect(m_bufferListener);
    }
    m_bufferListener = {};
}

void ArtifactPanelController::disposeDetachedArtifact(std::shared_ptr<Artifact> artifact,
                                                      bool endingEditSession)
{
    if (!artifact) {
        return;
    }
    if (auto* video = qobject_cast<EditableVideoArtifact*>(artifact.get())) {
        if (!endingEditSession) {
            consolePrint(lcArtifacts(),
                         QStringLiteral("[ArtifactPanel] ") +
                             QStringLiteral("refused to dispose a live video edit session — only "
                                            "exitVideoEditMode ends it"));
            return;
        }
        scheduleStagedVideoDelete(video->stagedPath());
    }
    // The view that showed it goes first; the shared pointer keeps it alive until then. The
    // controller is the timer's context: dropping the last reference may delete the artifact,
    // which must not be the object whose timer event is being delivered.
    QTimer::singleShot(kDeferredDisposeDelay, this, [artifact] {
        // Nothing may leave a timer's slot: a failure of any kind is only logged.
        if (const std::exception_ptr failure = failureOf([&] { artifact->dispose(); })) {
            consolePrint(lcArtifacts(), QStringLiteral("[ArtifactPanel] ") +
                                            QStringLiteral("deferred dispose failed: ") +
                                            panelErrorText(failure));
        }
    });
}

// --- opening and closing ----------------------------------------------------------------------

void ArtifactPanelController::open(OpenArtifact artifact)
{
    const QString key = artifact.backendArtifactId && !artifact.backendArtifactId->isEmpty()
                            ? *artifact.backendArtifactId
                        : !artifact.url.isEmpty() ? artifact.url
                                                  : artifact.id;
    show(std::move(artifact), key);
}

void ArtifactPanelController::open(const QString& artifactId)
{
    OpenArtifact record;
    record.id = panelNewUuid();
    record.backendArtifactId = artifactId;
    record.title = artifactId;
    show(std::move(record), artifactId);
}

void ArtifactPanelController::openFromBytes(const QByteArray& bytes, const QString& title)
{
    OpenArtifact record;
    record.id = panelNewUuid();
    record.title = title;
    record.formatHint = DocumentFormat::csv;
    record.setArtifact(CsvBuffer::fromBytes(bytes));
    open(std::move(record));
}

void ArtifactPanelController::openSagaReview(const QString& conversationId,
                                             const QString& interruptId, const QString& sagaId,
                                             const QString& title)
{
    auto grid = std::make_shared<SagaReviewGridArtifact>(interruptId, sagaId, m_timers);
    OpenArtifact record;
    record.id = panelNewUuid();
    record.title = title;
    record.setSource(InlineSource{});
    record.setArtifact(grid);
    record.openedFromConversationId = conversationId;
    open(std::move(record));
    // The poll runs while the panel is shown, and opening shows it.
    if (m_visible && m_open && m_open->artifact == grid) {
        grid->onVisibilityChanged(true);
    }
}

void ArtifactPanelController::show(OpenArtifact record, const QString& key)
{
    ++m_loadGeneration;
    stopWorkbookRead();
    endEditSession();
    detachBufferListener();
    std::shared_ptr<Artifact> previous = m_open ? m_open->artifact : nullptr;
    m_open = std::move(record);
    m_artifact = key;
    m_errorText.clear();
    m_loading = false;
    m_loadingTitle.clear();
    m_visible = true;
    ShellChromeState::instance().setMiddleColumnCollapsed(true);
    attachBufferListener();
    if (previous && previous != m_open->artifact) {
        // Whatever left the panel is done with, an edited video too: its session ends here.
        disposeDetachedArtifact(std::move(previous), true);
    }
    notifyListeners();
}

void ArtifactPanelController::setOpenBuffer(std::shared_ptr<EditableArtifact> buffer)
{
    if (!m_open) {
        return;
    }
    replaceArtifactInPlace(std::move(buffer), false);
    notifyListeners();
}

void ArtifactPanelController::replaceArtifactInPlace(std::shared_ptr<Artifact> artifact,
                                                     bool endingEditSession)
{
    detachBufferListener();
    std::shared_ptr<Artifact> previous = m_open->artifact;
    m_open->setArtifact(std::move(artifact));
    attachBufferListener();
    if (previous && previous != m_open->artifact) {
        disposeDetachedArtifact(std::move(previous), endingEditSession);
    }
}

void ArtifactPanelController::beginLoading()
{
    if (!isShown()) {
        ShellChromeState::instance().setMiddleColumnCollapsed(true);
    }
    ++m_loadGeneration;
    stopWorkbookRead();
    m_loading = true;
    m_errorText.clear();
    m_visible = true;
    notifyListeners();
}

void ArtifactPanelController::beginLoading(const QString& title)
{
    m_loadingTitle = title;
    beginLoading();
}

void ArtifactPanelController::cancelLoading(const QString& text)
{
    m_loading = false;
    m_errorText = text;
    notifyListeners();
}

void ArtifactPanelController::toggleVisibility()
{
    setVisibility(!m_visible);
}

void ArtifactPanelController::setVisibility(bool visible)
{
    if (visible == m_visible) {
        return;
    }
    m_visible = visible;
    if (m_open && m_open->artifact) {
        m_open->artifact->onVisibilityChanged(visible);
    }
    notifyListeners();
}

void ArtifactPanelController::setWidth(double width)
{
    m_width = width;
    notifyListeners();
    PreferencesStore::instance().setDouble(widthKey(), width);
}

void ArtifactPanelController::close()
{
    if (!m_artifact && !m_loading && m_errorText.isEmpty()) {
        return;
    }
    // A fetch still under way must not reopen what the user closed.
    ++m_loadGeneration;
    stopWorkbookRead();
    endEditSession();
    detachBufferListener();
    if (m_open && m_open->artifact) {
        disposeDetachedArtifact(m_open->artifact, true);
    }
    m_artifact.reset();
    m_open.reset();
    m_errorText.clear();
    m_loading = false;
    m_loadingTitle.clear();
    ShellChromeState::instance().setMiddleColumnCollapsed(false);
    notifyListeners();
}

void ArtifactPanelController::setActiveConversation(const std::optional<QString>& conversationId)
{
    if (conversationId == m_conversationId) {
        return;
    }
    const bool unbound = m_conversationId.has_value() && !conversationId.has_value();
    m_conversationId = conversationId;
    m_filesRead.reset();
    if (!unbound) {
        notifyListeners();
        return;
    }
    const quint64 generation = m_loadGeneration;
    QTimer::singleShot(0, this, [this, generation] {
        closeIfStillOnGeneration(generation);
        notifyListeners();
    });
}

void ArtifactPanelController::leaveConversation(const std::optional<QString>& conversationId)
{
    if (isHeldByEditor() || conversationId != m_conversationId) {
        return;
    }
    setActiveConversation(std::nullopt);
}

ArtifactPanelEditorHold::ArtifactPanelEditorHold(ArtifactPanelController* panel)
    : m_panel(panel)
{
    if (m_panel) {
        ++m_panel->m_editorHolds;
    }
}

ArtifactPanelEditorHold::~ArtifactPanelEditorHold()
{
    if (m_panel) {
        --m_panel->m_editorHolds;
    }
}

std::unique_ptr<ArtifactPanelEditorHold> ArtifactPanelController::holdForEditor()
{
    return std::make_unique<ArtifactPanelEditorHold>(this);
}

void ArtifactPanelController::closeIfStillOnGeneration(quint64 generation)
{
    if (generation == m_loadGeneration) {
        close();
    }
}

std::shared_ptr<Artifact>
ArtifactPanelController::buildMediaArtifact(DocumentFormat format, const QString& url,
                                            const QString& title, const OpenOptions& options) const
{
    const QString backendId = options.backendArtifactId.value_or(QString());
    switch (format) {
    case DocumentFormat::image:
        return std::make_shared<ImageArtifact>(url);
    case DocumentFormat::video:
        return std::make_shared<VideoArtifact>(url);
    case DocumentFormat::audio:
        return std::make_shared<AudioArtifact>(url);
    case DocumentFormat::pdf:
        return std::make_shared<PdfArtifact>(url);
    case DocumentFormat::docx:
        return std::make_shared<DocxArtifact>(url);
    case DocumentFormat::pptx:
        return std::make_shared<PptxArtifact>(url);
    case DocumentFormat::deck:
        if (backendId.isEmpty()) {
            throw std::runtime_error("Deck artifacts require a backend id to open.");
        }
        return std::make_shared<DeckArtifact>(backendId, title, url, options.contentHash);
    case DocumentFormat::magazine:
        if (backendId.isEmpty()) {
            throw std::runtime_error("Magazine artifacts require a backend id to open.");
        }
        return std::make_shared<MagazineArtifact>(backendId, title, url, options.contentHash);
    default:
        return nullptr;
    }
}

QCoro::Task<void> ArtifactPanelController::openFromUrl(QString url, std::optional<QString> title,
                                                       std::optional<DocumentFormat> formatHint,
                                                       OpenOptions options)
{
    // The coroutine gets one shared request instead of these parameters: the compiler in use
    // corrupts the frame copies of aggregate parameters with several optional members.
    auto request = std::make_shared<UrlOpenRequest>();
    request->url = std::move(url);
    request->title = std::move(title);
    request->formatHint = formatHint;
    request->options = std::move(options);
    return runOpenFromUrl(std::move(request));
}

QCoro::Task<void> ArtifactPanelController::runOpenFromUrl(std::shared_ptr<UrlOpenRequest> request)
{
    const QString url = request->url;
    const std::optional<QString> title = request->title;
    const std::optional<DocumentFormat> formatHint = request->formatHint;
    OpenOptions& options = request->options;
    QPointer<ArtifactPanelController> self(this);
    // No conditional expressions with temporaries in this coroutine: the compiler in use
    // mishandles their lifetimes.
    QString shownTitle = ArtifactIO::titleFromUrl(url);
    if (title && !title->isEmpty()) {
        shownTitle = *title;
    }
    std::optional<DocumentFormat> early = formatHint;
    if (!early) {
        early = DocumentFormatDetector::fromUrl(url);
    }
    beginLoading(shownTitle);
    const quint64 generation = m_loadGeneration;
    // Awaited at once: the body may hold references to this frame.
    auto loading = settle([&]() -> QCoro::Task<void> {
        panelCheckAddress(url, early);
        if (early && isMedia(*early)) {
            std::shared_ptr<Artifact> viewer = buildMediaArtifact(*early, url, shownTitle, options);
            OpenArtifact record = panelWrap(std::move(viewer), *early, shownTitle, url, options);
            open(std::move(record));
            co_return;
        }
        const QByteArray bytes = co_await ArtifactIO::fetchUrl(url);
        if (!self || self->m_loadGeneration != generation) {
            co_return;
        }
        std::optional<DocumentFormat> format = formatHint;
        if (!format) {
            format = DocumentFormatDetector::detect(url, bytes);
        }
        if (!format) {
            throw std::runtime_error(("Unsupported document format for " + url).toStdString());
        }
        if (isMedia(*format)) {
            panelCheckAddress(url, format);
            std::shared_ptr<Artifact> viewer =
                buildMediaArtifact(*format, url, shownTitle, options);
            OpenArtifact record = panelWrap(std::move(viewer), *format, shownTitle, url, options);
            open(std::move(record));
            co_return;
        }
        std::shared_ptr<EditableArtifact> buffer;
        switch (*format) {
        case DocumentFormat::markdown:
            buffer = MarkdownBuffer::fromBytes(bytes);
            break;
        case DocumentFormat::csv:
            buffer = CsvBuffer::fromBytes(bytes);
            break;
        default: {
            // The flag outlives this controller: the worker may still hold it.
            auto cancelled = std::make_shared<std::atomic<bool>>(false);
            m_workbookRead = cancelled;
            if (m_workbookLoader) {
                buffer = co_await m_workbookLoader(bytes, cancelled);
            } else {
                buffer = co_await XlsxBuffer::load(bytes, cancelled);
            }
            if (!self || self->m_loadGeneration != generation) {
                co_return;
            }
            m_workbookRead.reset();
            break;
        }
        }
        if (!options.backendArtifactId) {
            options.backendArtifactId = ArtifactIO::idFromServiceDocumentUrl(url);
        }
        OpenArtifact record = panelWrap(buffer, *format, shownTitle, url, options);
        open(std::move(record));
        if (options.saveUrl && options.backendArtifactId) {
            startEditSession(options.contentHash, *options.backendArtifactId);
        }
    });
    const std::exception_ptr failure = (co_await std::move(loading)).failure;
    if (!failure) {
        co_return;
    }
    if (self && self->m_loadGeneration == generation) {
        if (panelIsAddressRefusal(failure)) {
            cancelLoading(kPanelAddressRefused);
        } else {
            cancelLoading(friendlyErrorMessage(failure));
        }
    }
    std::rethrow_exception(failure);
}

ArtifactPanelController::OpenOptions
ArtifactPanelController::boundArtifactOptions(const BoundArtifact& artifact,
                                              std::optional<DocumentFormat> format,
                                              const std::optional<QString>& conversationId)
{
    OpenOptions options{artifact.artifactId().isEmpty() ? std::nullopt
                                                        : std::optional(artifact.artifactId()),
                        conversationId};
    const bool ownVersion = artifact.role() == BoundArtifactRole::Created ||
                            artifact.role() == BoundArtifactRole::Derived;
    if (ownVersion && format &&
        (*format == DocumentFormat::markdown || *format == DocumentFormat::csv)) {
        try {
            options.saveUrl = QStringLiteral("/documents/") +
                              RepositoryConventions::pathSegment(artifact.artifactId()) +
                              QStringLiteral("/content");
        } catch (const std::exception& error) {
            consolePrint(
                lcArtifacts(),
                QStringLiteral("[ArtifactPanel] ") +
                    QStringLiteral("openFromBoundArtifact: no save URL for an unusable id: ") +
                    QString::fromUtf8(error.what()));
        }
    }
    options.contentHash = artifact.fingerprint();
    options.summary = artifact.summary();
    return options;
}

void ArtifactPanelController::openFromBoundArtifact(const BoundArtifact& artifact,
                                                    const std::optional<QString>& conversationId)
{
    const std::optional<QString>& url = artifact.downloadUrl();
    if (!url || url->trimmed().isEmpty()) {
        consolePrint(lcArtifacts(),
                     QStringLiteral("[ArtifactPanel] ") +
                         QStringLiteral("openFromBoundArtifact: no downloadUrl on ") +
                         artifact.artifactId() + QStringLiteral(" (") + artifact.fileName() +
                         QLatin1Char(')'));
        return;
    }
    std::optional<DocumentFormat> format = DocumentFormatDetector::fromKind(artifact.kind());
    if (!format) {
        format = DocumentFormatDetector::fromUrl(*url);
    }
    const OpenOptions options = boundArtifactOptions(artifact, format, conversationId);
    auto run = [](QPointer<ArtifactPanelController> self, QString address, QString title,
                  std::optional<DocumentFormat> hint, OpenOptions opts) -> QCoro::Task<void> {
        if (!self) {
            co_return;
        }
        const RestCall::FailureLine failed{&lcArtifacts(),
                                           QStringLiteral("[ArtifactPanel] ") +
                                               QStringLiteral("openFromBoundArtifact failed: "),
                                           panelErrorText};
        auto opening = RestCall::orNothing(
            RestCall::guarded(failed, self->openFromUrl(address, title, hint, opts)));
        co_await std::move(opening);
    };
    AsyncErrors::detach(run(QPointer(this), *url, artifact.fileName(), format, options));
}

// --- conversation bindings ------------------------------------------------------------------

QList<BoundArtifact> ArtifactPanelController::boundFor(const QString& conversationId) const
{
    return m_bound.value(conversationId);
}

void ArtifactPanelController::bindToConversation(const QString& conversationId,
                                                 const BoundArtifact& artifact)
{
    QList<BoundArtifact>& list = m_bound[conversationId];
    if (list.contains(artifact)) {
        return;
    }
    list.append(artifact);
    forgetFilesOf(conversationId);
    notifyListeners();
    AsyncErrors::detach(ArtifactIO::bindArtifact(conversationId, artifact));
}

void ArtifactPanelController::forgetFilesOf(const QString& conversationId)
{
    if (m_filesRead && m_filesRead->conversationId == conversationId) {
        m_filesRead.reset();
    }
}

QCoro::Task<QList<BoundArtifact>> ArtifactPanelController::conversationFiles(QString conversationId)
{
    if (m_conversationId != conversationId) {
        auto reading = ConversationArtifactService::list(conversationId);
        co_return co_await std::move(reading);
    }
    if (m_filesRead && m_filesRead->conversationId == conversationId) {
        // A copy: the read may be forgotten while this caller waits.
        const SharedResult<QList<BoundArtifact>> shared = m_filesRead->result;
        auto waiting = shared.wait();
        co_return co_await std::move(waiting);
    }
    m_filesRead = FilesRead{conversationId, {}};
    // Only the copy is touched after the read: the controller may have forgotten it by then.
    SharedResult<QList<BoundArtifact>> shared = m_filesRead->result;
    auto reading = ConversationArtifactService::list(conversationId);
    QList<BoundArtifact> files = co_await std::move(reading);
    shared.complete(files);
    co_return files;
}

void ArtifactPanelController::hydrateBindings(const QString& conversationId,
                                              const QList<BoundArtifact>& artifacts)
{
    if (artifacts.isEmpty()) {
        return;
    }
    m_bound[conversationId] = artifacts;
    notifyListeners();
}

void ArtifactPanelController::bumpConversationArtifactsRefresh(const QString& conversationId)
{
    m_filesRead.reset();
    m_artifactsRefreshConversation = conversationId;
    ++m_artifactsRefresh;
    notifyListeners();
}

void ArtifactPanelController::unbindFromConversation(const QString& conversationId,
                                                     const QString& artifactId)
{
    auto it = m_bound.find(conversationId);
    if (it == m_bound.end()) {
        return;
    }
    const qsizetype removed = it->removeIf(
        [&artifactId](const BoundArtifact& a) { return a.artifactId() == artifactId; });
    if (it->isEmpty()) {
        m_bound.erase(it);
    }
    if (removed > 0) {
        forgetFilesOf(conversationId);
        notifyListeners();
        AsyncErrors::detach(ArtifactIO::unbindArtifact(conversationId, artifactId));
    }
}

bool ArtifactPanelController::currentIsBoundToActiveConversation() const
{
    if (!m_conversationId || !m_open || !m_open->backendArtifactId) {
        return false;
    }
    const QList<BoundArtifact> bound = m_bound.value(*m_conversationId);
    return std::any_of(bound.cbegin(), bound.cend(), [this](const BoundArtifact& a) {
        return a.artifactId() == *m_open->backendArtifactId;
    });
}

// --- the edit session and its write lease ----------------------------------------------------

void ArtifactPanelController::startEditSession(const std::optional<QString>& expectedHash,
                                               const QString& documentId)
{
    auto session = std::make_shared<DocumentEditSession>();
    session->backendArtifactId = documentId;
    session->contentHash = expectedHash;
    m_session = session;
    AsyncErrors::detach(acquireLease(std::move(session)));
}

QCoro::Task<std::optional<ArtifactPanelController::LeaseReply>>
ArtifactPanelController::requestLease(std::shared_ptr<DocumentEditSession> session)
{
    QPointer<ArtifactPanelController> self(this);
    LeaseReply reply;
    auto asking =
        settle([id = session->backendArtifactId] { return ArtifactIO::acquireWriteLease(id); });
    auto asked = co_await std::move(asking);
    if (asked.value) {
        reply.lease = std::move(*asked.value);
    } else {
        try {
            std::rethrow_exception(asked.failure);
        } catch (const WriteLeaseLockedException& error) {
            reply.locked = error.message();
        } catch (...) {
            reply.failure = asked.failure;
        }
    }
    if (!self || self->m_session != session) {
        // The document was replaced or closed while the lease was asked for: nobody will ever
        // give this lease back, so it goes back now.
        if (reply.lease) {
            AsyncErrors::detach(
                ArtifactIO::releaseWriteLease(session->backendArtifactId, reply.lease->leaseToken));
        }
        co_return std::nullopt;
    }
    co_return reply;
}

QCoro::Task<void>
ArtifactPanelController::acquireLease(std::shared_ptr<DocumentEditSession> session)
{
    const std::optional<LeaseReply> reply = co_await requestLease(session);
    if (!reply) {
        co_return;
    }
    session->leaseResolved = true;
    if (reply->lease) {
        session->leaseToken = reply->lease->leaseToken;
        session->lockedMessage.reset();
        scheduleLeaseRenewal(session);
    } else if (reply->locked) {
        session->lockedMessage = reply->locked;
    } else {
        consolePrint(lcArtifacts(), QStringLiteral("[ArtifactPanel] ") +
                                        QStringLiteral("write-lease acquire failed: ") +
                                        panelErrorText(reply->failure));
    }
    notifyListeners();
}

void ArtifactPanelController::scheduleLeaseRenewal(
    const std::shared_ptr<DocumentEditSession>& session)
{
    m_renewalTimer.reset();
    std::weak_ptr<DocumentEditSession> weak = session;
    QPointer<ArtifactPanelController> self(this);
    m_renewalTimer = m_timers->start(kLeaseRenewalPeriod, true, [self, weak] {
        const auto current = weak.lock();
        if (self && current && self->m_session == current) {
            AsyncErrors::detach(self->renewLease(current));
        }
    });
}

QCoro::Task<void> ArtifactPanelController::renewLease(std::shared_ptr<DocumentEditSession> session)
{
    const std::optional<LeaseReply> reply = co_await requestLease(session);
    if (!reply) {
        co_return;
    }
    if (reply->lease) {
        session->leaseToken = reply->lease->leaseToken;
        co_return;
    }
    if (reply->locked) {
        // Lost to another editor: it stays lost for this session; the edits stay.
        session->lockedMessage = reply->locked;
        session->leaseToken.reset();
        m_renewalTimer.reset();
        m_retryTimer.reset();
        notifyListeners();
        co_return;
    }
    consolePrint(lcArtifacts(), QStringLiteral("[ArtifactPanel] ") +
                                    QStringLiteral("write-lease renewal failed: ") +
                                    panelErrorText(reply->failure));
    std::weak_ptr<DocumentEditSession> weak = session;
    QPointer<ArtifactPanelController> self(this);
    m_retryTimer = m_timers->start(kLeaseRetryDelay, false, [self, weak] {
        const auto current = weak.lock();
        if (self && current && self->m_session == current) {
            AsyncErrors::detach(self->renewLease(current));
        }
    });
}

void ArtifactPanelController::endEditSession()
{
    m_renewalTimer.reset();
    m_retryTimer.reset();
    const std::shared_ptr<DocumentEditSession> session = std::move(m_session);
    m_session.reset();
    if (session && session->leaseToken) {
        AsyncErrors::detach(
            ArtifactIO::releaseWriteLease(session->backendArtifactId, *session->leaseToken));
    }
}

// --- saving ---------------------------------------------------------------------------------

QCoro::Task<void> ArtifactPanelController::saveToSource()
{
    if (!m_open) {
        co_return;
    }
    if (!m_open->canSaveToSource()) {
        throw std::logic_error("No save destination. Use Save as… (exportAs) instead.");
    }
    QPointer<ArtifactPanelController> self(this);
    m_saving = true;
    m_errorText.clear();
    notifyListeners();
    const OpenArtifact open = *m_open;
    const std::shared_ptr<DocumentEditSession> session = m_session;
    auto saving = settle([open, session]() -> QCoro::Task<void> {
        open.buffer->flush();
        const QByteArray sent = open.buffer->serialize();
        std::optional<QString> expectedHash;
        std::optional<QString> leaseToken;
        if (session) {
            expectedHash = session->contentHash;
            leaseToken = session->leaseToken;
        }
        const std::optional<QString> hash =
            co_await saveOpenToSource(open, sent, expectedHash, leaseToken);
        if (session && hash) {
            session->contentHash = hash;
        }
        // Edits typed while the save was under way are not saved: they keep the buffer dirty.
        if (open.buffer->serialize() == sent) {
            open.buffer->markClean(sent);
        }
    });
    const std::exception_ptr failure = (co_await std::move(saving)).failure;
    if (!self) {
        if (failure) {
            std::rethrow_exception(failure);
        }
        co_return;
    }
    m_saving = false;
    if (failure) {
        m_errorText = panelErrorText(failure);
    }
    notifyListeners();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<QString> ArtifactPanelController::saveAsNewDocument()
{
    if (!m_open) {
        throw std::runtime_error("No document is open.");
    }
    if (!m_open->buffer || !m_open->formatHint) {
        throw std::runtime_error("This artifact has no editable content to copy.");
    }
    co_return co_await saveArtifactAsNewDocument(m_open->buffer, *m_open->formatHint,
                                                 m_open->title);
}

QCoro::Task<QString>
ArtifactPanelController::uploadSnapshot(std::shared_ptr<EditableArtifact> buffer, QString title,
                                        std::optional<DocumentFormat> format)
{
    if (!buffer) {
        throw std::runtime_error("Read-only artifact has no bytes to snapshot.");
    }
    buffer->flush();
    const QByteArray bytes = buffer->serialize();
    const PrivateTempFolder folder(QStringLiteral("quobel_snapshot"));
    QString error;
    const QString name = QStringLiteral("snapshot_") +
                         QString::number(QDateTime::currentMSecsSinceEpoch()) +
                         QStringLiteral("_") + snapshotSafeFileName(title);
    const std::optional<QString> path = folder.writeNew(name, bytes, error);
    if (!path) {
        throw std::runtime_error(error.toStdString());
    }
    Attachment attachment(Attachment::Fields{
        .id = QStringLiteral("pending"),
        .fileName = title,
        .fileType = format ? attachmentFileType(*format) : AttachmentFileType::Document,
        .mimeType = format ? mimeType(*format) : QStringLiteral("application/octet-stream"),
        .size = bytes.size(),
        .localPath = *path,
        .uploadStatus = UploadStatus::Uploading,
        .uploadProgress = 0,
    });
    Attachment uploaded = attachment;
    try {
        uploaded = co_await FileUploadService::instance().uploadFile(attachment);
    } catch (...) {
        folder.removeOwn(*path);
        throw;
    }
    folder.removeOwn(*path);
    if (uploaded.uploadStatus() == UploadStatus::Error) {
        throw std::runtime_error(
            uploaded.errorMessage().value_or(QStringLiteral("Upload failed")).toStdString());
    }
    if (uploaded.uploadStatus() == UploadStatus::Duplicate) {
        throw std::runtime_error(
            "This already exists — saving an identical copy isn't supported here yet.");
    }
    co_return uploaded.id();
}

QCoro::Task<QString>
ArtifactPanelController::saveArtifactAsNewDocument(std::shared_ptr<EditableArtifact> artifact,
                                                   DocumentFormat format, QString title)
{
    co_await panelFlushMedia(artifact);
    const QByteArray bytes = artifact->serialize();
    // An edited audio file is built as AAC in an MP4 container, whatever the source was.
    const bool editedAudio = qobject_cast<EditableAudioArtifact*>(artifact.get()) != nullptr;
    const QString extension =
        editedAudio ? QStringLiteral("m4a") : fileExtension(artifact->format());
    const QString fileName =
        ArtifactIO::documentFilenameWithExtension(title, extension, QStringLiteral(" (copy)"));
    QString error;
    const std::optional<QString> folder = panelPrivateFolder(error);
    if (!folder) {
        throw std::runtime_error(error.toStdString());
    }
    // The copy's own name is random: the title names only the upload.
    QTemporaryFile file(QDir(*folder).filePath(QStringLiteral("saveasnew_XXXXXX")));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        throw std::runtime_error(file.errorString().toStdString());
    }
#ifdef Q_OS_UNIX
    ::fsync(file.handle());
#endif
    Attachment attachment(Attachment::Fields{
        .id = QStringLiteral("pending"),
        .fileName = fileName,
        .fileType = attachmentFileType(format),
        .mimeType = editedAudio ? QStringLiteral("audio/mp4") : mimeType(format),
        .size = bytes.size(),
        .localPath = file.fileName(),
        .uploadStatus = UploadStatus::Uploading,
        .uploadProgress = 0,
    });
    const Attachment uploaded = co_await FileUploadService::instance().uploadFile(attachment);
    file.close();
    file.remove();
    if (uploaded.uploadStatus() == UploadStatus::Error) {
        throw std::runtime_error(
            uploaded.errorMessage().value_or(QStringLiteral("Upload failed.")).toStdString());
    }
    if (uploaded.uploadStatus() == UploadStatus::Duplicate) {
        throw std::runtime_error(
            "This already exists — saving an identical copy isn't supported here yet.");
    }
    co_return fileName;
}

namespace {

// An address for the log: signed links carry their signature in the query, which stays out.
QString panelUrlForLog(const QString& url)
{
    const qsizetype cut = url.indexOf(u'?');
    return cut < 0 ? url : url.left(cut);
}

QString panelFailureText(const std::exception_ptr& error, const QString& action)
{
    try {
        std::rethrow_exception(error);
    } catch (const FfmpegException& e) {
        return e.message();
    } catch (...) {
        return friendlyErrorMessage(error, action);
    }
}

} // namespace

struct ArtifactPanelController::VideoReopenSource {
    QString url;
    VideoEditParams params;
    QString versionId;
};

void ArtifactPanelController::scheduleStagedVideoDelete(const QString& path)
{
    if (path.isEmpty()) {
        return;
    }
    QTimer::singleShot(kStagedVideoDeleteDelay, this,
                       [path] { MediaStaging::removeQuietly(path); });
}

QCoro::Task<std::shared_ptr<ArtifactPanelController::VideoReopenSource>>
ArtifactPanelController::resolveVideoReopenSource(OpenArtifact open)
{
    const RestCall::FailureLine failed{
        &lcArtifacts(),
        QStringLiteral("[ArtifactPanel] ") +
            QStringLiteral("video recipe reopen resolve failed (non-fatal): "),
        panelErrorText};
    auto resolve = [open]() -> QCoro::Task<std::shared_ptr<VideoReopenSource>> {
        if (!open.backendArtifactId || open.backendArtifactId->isEmpty()) {
            co_return std::shared_ptr<VideoReopenSource>();
        }
        const QString documentId = *open.backendArtifactId;
        const DocumentService documents;
        const std::optional<Document> document = co_await documents.getDocumentById(documentId);
        if (!document || !document->metadata()) {
            co_return std::shared_ptr<VideoReopenSource>();
        }
        const nlohmann::ordered_json* recipeId = document->metadata()->find("recipeFileId");
        if (!recipeId || !recipeId->is_string() || recipeId->get<std::string>().empty()) {
            co_return std::shared_ptr<VideoReopenSource>();
        }
        const QString recipeFileId = QString::fromStdString(recipeId->get<std::string>());
        const std::optional<Document> recipeDocument =
            co_await documents.getDocumentById(recipeFileId);
        if (!recipeDocument || !recipeDocument->documentUrl()) {
            co_return std::shared_ptr<VideoReopenSource>();
        }
        const QByteArray bytes =
            co_await ArtifactIO::fetchUrl(*recipeDocument->documentUrl(), false, true);
        QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = strict.decode(bytes);
        if (strict.hasError()) {
            co_return std::shared_ptr<VideoReopenSource>();
        }
        const QByteArray utf8 = text.toUtf8();
        const nlohmann::ordered_json json =
            nlohmann::ordered_json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            co_return std::shared_ptr<VideoReopenSource>();
        }
        const std::optional<VideoEditParams> params = VideoComposition::fromComposition(json);
        if (!params) {
            co_return std::shared_ptr<VideoReopenSource>();
        }
        const QList<BoundArtifact> versions = co_await ArtifactIO::fetchVersions(documentId);
        if (versions.isEmpty()) {
            co_return std::shared_ptr<VideoReopenSource>();
        }
        const BoundArtifact& first = versions.first();
        if (first.artifactId() == documentId || !first.downloadUrl() ||
            first.downloadUrl()->isEmpty()) {
            co_return std::shared_ptr<VideoReopenSource>();
        }
        auto source = std::make_shared<VideoReopenSource>();
        source->url = *first.downloadUrl();
        source->params = VideoComposition::keepOwnMusic(*params);
        source->versionId = first.artifactId();
        co_return source;
    };
    return RestCall::orElse(RestCall::guarded(failed, std::move(resolve)),
                            std::shared_ptr<VideoReopenSource>());
}

QCoro::Task<void> ArtifactPanelController::enterVideoEditMode()
{
    if (!m_open || m_openingVideoEditor || !qobject_cast<VideoArtifact*>(m_open->artifact.get())) {
        co_return;
    }
    QPointer<ArtifactPanelController> self(this);
    m_openingVideoEditor = true;
    m_errorText.clear();
    notifyListeners();
    const quint64 generation = m_loadGeneration;
    const OpenArtifact opened = *m_open;
    const QString videoUrl = qobject_cast<VideoArtifact*>(opened.artifact.get())->url();
    const auto stillCurrent = [this, self, generation, &opened] {
        return self && m_loadGeneration == generation && m_open && m_open->id == opened.id;
    };
    FileLogger::logAndPrint(lcArtifacts(), QStringLiteral("[VIDEO_EDIT] ") +
                                               QStringLiteral("begin id=") + opened.id);
    FileLogger::logAndPrint(lcArtifacts(),
                            QStringLiteral("[VIDEO_EDIT] ") + QStringLiteral("locate()"));
    std::optional<QString> staged;
    auto settlingFailure = settle([&]() -> QCoro::Task<void> {
        const std::optional<FfmpegBinaries> tools = co_await FfmpegService::instance().locate();
        if (!tools) {
            if (self) {
                m_errorText = QStringLiteral("This computer isn't set up to edit videos yet.");
            }
        } else {
            const std::shared_ptr<VideoReopenSource> reopen =
                co_await resolveVideoReopenSource(opened);
            const QString fetchFrom = reopen ? reopen->url : videoUrl;
            const QByteArray bytes = co_await ArtifactIO::fetchUrl(fetchFrom, false, true);
            if (stillCurrent()) {
                QString error;
                staged = MediaStaging::writeNew(QStringLiteral("quobel_edit_"),
                                                QStringLiteral(".mp4"), bytes, error);
                if (!staged) {
                    throw std::runtime_error(error.toStdString());
                }
                FileLogger::logAndPrint(lcArtifacts(), QStringLiteral("[VIDEO_EDIT] ") +
                                                           QStringLiteral("staged, probing"));
                const VideoSourceInfo info = co_await FfmpegService::instance().probe(*staged);
                FileLogger::logAndPrint(lcArtifacts(),
                                        QStringLiteral("[VIDEO_EDIT] ") +
                                            QStringLiteral("probed %1ms").arg(info.durationMs));
                if (!stillCurrent()) {
                    MediaStaging::removeQuietly(*staged);
                    staged.reset();
                } else {
                    FileLogger::logAndPrint(lcArtifacts(), QStringLiteral("[VIDEO_EDIT] ") +
                                                               QStringLiteral("building player"));
                    auto editable = std::make_shared<EditableVideoArtifact>(
                        info, *staged,
                        reopen ? std::optional<QString>(reopen->versionId) : std::nullopt,
                        videoUrl);
                    if (reopen) {
                        editable->update(reopen->params);
                        editable->markClean();
                    }
                    detachBufferListener();
                    std::shared_ptr<Artifact> previous = m_open->artifact;
                    m_open->setArtifact(editable);
                    m_open->formatHint = DocumentFormat::video;
                    attachBufferListener();
                    disposeDetachedArtifact(std::move(previous));
                    staged.reset();
                    FileLogger::logAndPrint(lcArtifacts(), QStringLiteral("[VIDEO_EDIT] ") +
                                                               QStringLiteral("editor open"));
                    AsyncErrors::detach(VideoToolsManager::instance().checkForUpdate());
                }
            }
        }
    });
    const std::exception_ptr failure = (co_await std::move(settlingFailure)).failure;
    if (staged) {
        MediaStaging::removeQuietly(*staged);
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        m_errorText = panelFailureText(failure, QStringLiteral("open this video for editing"));
        if (m_errorText.isEmpty()) {
            m_errorText = QStringLiteral("Couldn't open this video for editing.");
        }
        consolePrint(lcArtifacts(), QStringLiteral("[ArtifactPanel] ") +
                                        QStringLiteral("enterVideoEditMode failed: ") +
                                        panelErrorText(failure));
    }
    m_openingVideoEditor = false;
    notifyListeners();
}

void ArtifactPanelController::exitVideoEditMode()
{
    if (!m_open) {
        return;
    }
    const auto editable = std::dynamic_pointer_cast<EditableVideoArtifact>(m_open->artifact);
    if (!editable) {
        return;
    }
    const QString url = editable->sourceUrl();
    detachBufferListener();
    std::shared_ptr<Artifact> previous = m_open->artifact;
    m_open->setArtifact(std::make_shared<VideoArtifact>(url));
    m_open->formatHint = DocumentFormat::video;
    attachBufferListener();
    disposeDetachedArtifact(std::move(previous), true);
    notifyListeners();
}

QCoro::Task<void> ArtifactPanelController::enterAudioEditMode()
{
    if (!m_open || m_openingAudioEditor || !qobject_cast<AudioArtifact*>(m_open->artifact.get())) {
        co_return;
    }
    QPointer<ArtifactPanelController> self(this);
    m_openingAudioEditor = true;
    m_errorText.clear();
    notifyListeners();
    const quint64 generation = m_loadGeneration;
    const OpenArtifact opened = *m_open;
    const QString audioUrl = qobject_cast<AudioArtifact*>(opened.artifact.get())->url();
    const auto stillCurrent = [this, self, generation, &opened] {
        return self && m_loadGeneration == generation && m_open && m_open->id == opened.id;
    };
    std::optional<QString> staged;
    auto settlingFailure = settle([&]() -> QCoro::Task<void> {
        const std::optional<FfmpegBinaries> tools = co_await FfmpegService::instance().locate();
        if (!tools) {
            if (self) {
                m_errorText = QStringLiteral("This computer isn't set up to edit audio yet.");
            }
        } else {
            const QByteArray bytes = co_await ArtifactIO::fetchUrl(audioUrl, false, true);
            if (stillCurrent()) {
                QString error;
                staged = MediaStaging::writeNew(QStringLiteral("quobel_audio_src_"), QString(),
                                                bytes, error);
                if (!staged) {
                    throw std::runtime_error(error.toStdString());
                }
                const AudioSourceInfo info = co_await FfmpegService::instance().probeAudio(*staged);
                if (stillCurrent()) {
                    const QList<double> peaks =
                        co_await FfmpegService::instance().decodePcmPeaks(*staged);
                    if (stillCurrent()) {
                        auto editable =
                            std::make_shared<EditableAudioArtifact>(info, *staged, peaks, audioUrl);
                        detachBufferListener();
                        std::shared_ptr<Artifact> previous = m_open->artifact;
                        m_open->setArtifact(editable);
                        m_open->formatHint = DocumentFormat::audio;
                        attachBufferListener();
                        if (previous) {
                            previous->dispose();
                        }
                        staged.reset();
                        AsyncErrors::detach(VideoToolsManager::instance().checkForUpdate());
                    }
                }
            }
        }
    });
    const std::exception_ptr failure = (co_await std::move(settlingFailure)).failure;
    if (staged) {
        MediaStaging::removeQuietly(*staged);
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        m_errorText = panelFailureText(failure, QStringLiteral("open this audio for editing"));
        consolePrint(lcArtifacts(), QStringLiteral("[ArtifactPanel] ") +
                                        QStringLiteral("enterAudioEditMode failed: ") +
                                        panelErrorText(failure));
    }
    m_openingAudioEditor = false;
    notifyListeners();
}

QCoro::Task<void>
ArtifactPanelController::saveVideoAsDerivedVersion(std::shared_ptr<EditableVideoArtifact> video,
                                                   std::optional<QString> conversationId,
                                                   QString artifactId, QString title)
{
    QPointer<ArtifactPanelController> self(this);
    co_await video->flushBuild();
    const QByteArray bytes = video->serialize();
    const QString fileName = ArtifactIO::documentFilename(title, DocumentFormat::video);
    QString error;
    const std::optional<QString> path = MediaStaging::writeNew(
        QStringLiteral("video_derived_%1_").arg(QDateTime::currentMSecsSinceEpoch()),
        QStringLiteral(".mp4"), bytes, error);
    if (!path) {
        throw std::runtime_error(error.toStdString());
    }
    std::optional<BoundArtifact> bound;
    auto settlingFailure = settle([&]() -> QCoro::Task<void> {
        Attachment attachment(Attachment::Fields{
            .id = QStringLiteral("pending"),
            .fileName = fileName,
            .fileType = AttachmentFileType::Video,
            .mimeType = QStringLiteral("video/mp4"),
            .size = bytes.size(),
            .localPath = *path,
            .uploadStatus = UploadStatus::Uploading,
            .uploadProgress = 0,
        });
        const Attachment uploaded = co_await FileUploadService::instance().uploadFile(attachment);
        if (uploaded.uploadStatus() == UploadStatus::Error) {
            throw std::runtime_error(
                uploaded.errorMessage().value_or(QStringLiteral("Upload failed.")).toStdString());
        }
        if (uploaded.uploadStatus() == UploadStatus::Duplicate) {
            throw std::runtime_error(
                "This already exists — saving an identical copy isn't supported here yet.");
        }
        if (uploaded.uploadStatus() != UploadStatus::Success || uploaded.id().isEmpty()) {
            throw std::runtime_error("Upload failed.");
        }
        const QString uploadedId = uploaded.id();
        const QString assetId = video->sourceVersionId().value_or(artifactId);
        nlohmann::ordered_json recipe =
            VideoComposition::toComposition(video->params(), assetId, video->sourceInfo());
        const QString summaryText =
            VideoComposition::summarizeVideoEdit(video->params(), video->sourceInfo().durationMs);
        const std::optional<QString> summary =
            summaryText.isEmpty() ? std::nullopt : std::optional<QString>(summaryText);
        auto settlingBindFailure = settle([&]() -> QCoro::Task<void> {
            const ImageDerivedVersionResult result = co_await ArtifactIO::saveVideoDerivedVersion(
                artifactId, uploadedId, std::move(recipe), conversationId, summary);
            bound = result.boundArtifact;
        });
        const std::exception_ptr bindFailure = (co_await std::move(settlingBindFailure)).failure;
        if (bindFailure) {
            // The upload would be left without a document: remove it.
            auto removing = settle([uploadedId] { return ArtifactIO::deleteUpload(uploadedId); });
            if (const std::exception_ptr cleanup = (co_await std::move(removing)).failure) {
                FileLogger::log(QStringLiteral("[VIDEO_EDIT] bind failed AND orphan cleanup failed "
                                               "— FileUpload ") +
                                uploadedId + QStringLiteral(" leaked (bind: ") +
                                panelErrorText(bindFailure) + QStringLiteral(", cleanup: ") +
                                panelErrorText(cleanup) + u')');
            }
            std::rethrow_exception(bindFailure);
        }
    });
    const std::exception_ptr failure = (co_await std::move(settlingFailure)).failure;
    MediaStaging::removeQuietly(*path);
    if (failure) {
        std::rethrow_exception(failure);
    }
    video->markClean();
    if (self && bound) {
        applyVideoDerivedVersion(*bound, conversationId, artifactId);
    }
}

// --- derived versions, discard and export ----------------------------------------------------

void ArtifactPanelController::applyImageDerivedVersion(const BoundArtifact& version,
                                                       const std::optional<QString>& conversationId,
                                                       const QString& parentArtifactId)
{
    applyDerivedVersion(version, conversationId, parentArtifactId, false);
}

void ArtifactPanelController::applyVideoDerivedVersion(const BoundArtifact& version,
                                                       const std::optional<QString>& conversationId,
                                                       const QString& parentArtifactId)
{
    applyDerivedVersion(version, conversationId, parentArtifactId, true);
}

void ArtifactPanelController::applyDerivedVersion(const BoundArtifact& version,
                                                  const std::optional<QString>& conversationId,
                                                  const QString& parentArtifactId, bool video)
{
    if (conversationId && !conversationId->isEmpty()) {
        QList<BoundArtifact>& list = m_bound[*conversationId];
        if (!list.contains(version)) {
            list.append(version);
        }
        bumpConversationArtifactsRefresh(*conversationId);
    }
    if (!m_open || m_open->backendArtifactId != parentArtifactId || !version.downloadUrl()) {
        return;
    }
    const QString url = *version.downloadUrl();
    std::shared_ptr<Artifact> viewer;
    if (video) {
        viewer = std::make_shared<VideoArtifact>(url);
    } else {
        viewer = std::make_shared<ImageArtifact>(url);
    }
    replaceArtifactInPlace(std::move(viewer), video);
    m_open->formatHint = video ? DocumentFormat::video : DocumentFormat::image;
    m_open->setSource(UrlSource{url, std::nullopt});
    m_open->title = version.fileName();
    if (version.summary()) {
        m_open->summary = version.summary();
    }
    m_open->backendArtifactId = version.artifactId();
    m_artifact = version.artifactId();
    notifyListeners();
}

void ArtifactPanelController::discardChanges()
{
    if (!m_open || !m_open->buffer || !m_open->formatHint) {
        return;
    }
    if (auto* video = qobject_cast<EditableVideoArtifact*>(m_open->buffer.get())) {
        video->resetAll();
        video->markClean();
        notifyListeners();
        return;
    }
    if (auto* audio = qobject_cast<EditableAudioArtifact*>(m_open->buffer.get())) {
        audio->resetAll();
        audio->markClean();
        notifyListeners();
        return;
    }
    const std::optional<QByteArray> clean = m_open->buffer->originalBytes();
    if (!clean) {
        close();
        return;
    }
    std::shared_ptr<EditableArtifact> fresh;
    switch (*m_open->formatHint) {
    case DocumentFormat::markdown:
        fresh = MarkdownBuffer::fromBytes(*clean);
        break;
    case DocumentFormat::csv:
        fresh = CsvBuffer::fromBytes(*clean);
        break;
    case DocumentFormat::xlsx:
        // Never edited: there is nothing to drop.
        return;
    default:
        return;
    }
    detachBufferListener();
    const std::shared_ptr<Artifact> previous = m_open->artifact;
    m_open->setArtifact(fresh);
    if (previous) {
        previous->dispose();
    }
    attachBufferListener();
    notifyListeners();
}

QCoro::Task<std::optional<QString>>
ArtifactPanelController::exportAs(std::optional<DocumentFormat> format)
{
    if (!m_open) {
        co_return std::nullopt;
    }
    const OpenArtifact open = *m_open;
    if (open.buffer) {
        if (!open.formatHint) {
            co_return std::nullopt;
        }
        co_await panelFlushMedia(open.buffer);
        const DocumentFormat target = format.value_or(*open.formatHint);
        if (qobject_cast<EditableAudioArtifact*>(open.buffer.get())) {
            co_return co_await ArtifactIO::saveRawBytesAs(
                open.buffer->serialize(), QStringLiteral("m4a"),
                ArtifactIO::documentFilenameWithExtension(open.title, QStringLiteral("m4a")));
        }
        QByteArray bytes;
        const auto* csv = qobject_cast<const CsvBuffer*>(open.buffer.get());
        if (csv && target == DocumentFormat::markdown) {
            bytes = csv->toMarkdownTable().toUtf8();
        } else {
            bytes = open.buffer->serialize();
        }
        co_return co_await ArtifactIO::exportLocal(bytes, open.title, target);
    }
    if (qobject_cast<StreamedMediaArtifact*>(open.artifact.get()) && open.formatHint) {
        const QByteArray bytes = co_await ArtifactIO::fetchUrl(open.url);
        co_return co_await ArtifactIO::exportLocal(bytes, open.title, *open.formatHint);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> ArtifactPanelController::exportMarkdownConverted(QString target)
{
    if (!m_open || m_converting) {
        co_return std::nullopt;
    }
    const auto markdown = std::dynamic_pointer_cast<MarkdownBuffer>(m_open->artifact);
    if (!markdown) {
        co_return std::nullopt;
    }
    QPointer<ArtifactPanelController> self(this);
    m_converting = true;
    notifyListeners();
    const QString title = m_open->title;
    // The buffer is read before the first suspension, as it stands when the export is asked for.
    auto converting = settle([markdown, title, target]() -> QCoro::Task<std::optional<QString>> {
        const QString text = markdown->rawMarkdown();
        const QByteArray bytes = co_await ArtifactIO::convertMarkdown(title, text, target);
        const QString suggested = ArtifactIO::documentFilenameWithExtension(title, target);
        co_return co_await ArtifactIO::saveRawBytesAs(bytes, target, suggested);
    });
    Settled<std::optional<QString>> converted = co_await std::move(converting);
    if (self) {
        m_converting = false;
        notifyListeners();
    }
    if (converted.failure) {
        std::rethrow_exception(converted.failure);
    }
    co_return std::move(*converted.value);
}

void ArtifactPanelController::dispose()
{
    if (m_disposed) {
        return;
    }
    stopWorkbookRead();
    endEditSession();
    detachBufferListener();
    if (m_open && m_open->artifact) {
        if (auto* video = qobject_cast<EditableVideoArtifact*>(m_open->artifact.get())) {
            MediaStaging::removeQuietly(video->stagedPath());
        }
        m_open->artifact->dispose();
    }
    m_open.reset();
    m_artifact.reset();
    m_disposed = true;
}

// --- signed links and small opens ----------------------------------------------------------------

QCoro::Task<std::optional<QString>> ArtifactPanelController::refreshSignedUrl(QString artifactId)
{
    if (const auto running = m_signedUrlLookups.constFind(artifactId);
        running != m_signedUrlLookups.constEnd()) {
        const SharedResult<std::optional<QString>> joined = *running;
        co_return co_await joined.wait();
    }
    std::optional<QString> conversationId;
    if (m_open && m_open->openedFromConversationId &&
        !m_open->openedFromConversationId->isEmpty()) {
        conversationId = m_open->openedFromConversationId;
    } else {
        conversationId = m_conversationId;
    }
    SharedResult<std::optional<QString>> result;
    m_signedUrlLookups.insert(artifactId, result);
    QPointer<ArtifactPanelController> self(this);
    const RestCall::FailureLine failed{&lcArtifacts(),
                                       QStringLiteral("[ArtifactPanel] ") +
                                           QStringLiteral("refreshSignedUrl failed: "),
                                       panelErrorText};
    auto lookingUp =
        RestCall::orElse(RestCall::guarded(failed,
                                           [this, artifactId, conversationId] {
                                               return lookUpSignedUrl(artifactId, conversationId);
                                           }),
                         std::optional<QString>());
    const std::optional<QString> url = co_await std::move(lookingUp);
    if (self) {
        self->m_signedUrlLookups.remove(artifactId);
    }
    result.complete(url);
    co_return url;
}

QCoro::Task<std::optional<QString>>
ArtifactPanelController::lookUpSignedUrl(QString artifactId, std::optional<QString> conversationId)
{
    if (conversationId && !conversationId->isEmpty()) {
        const QList<BoundArtifact> bound =
            co_await ConversationArtifactService::list(*conversationId);
        for (const BoundArtifact& artifact : bound) {
            if (artifact.artifactId() == artifactId) {
                // The binding decides, whatever it holds.
                if (artifact.downloadUrl() && !artifact.downloadUrl()->isEmpty()) {
                    co_return artifact.downloadUrl();
                }
                consolePrint(
                    lcArtifacts(),
                    QStringLiteral("[ArtifactPanel] ") + QStringLiteral("refreshSignedUrl(") +
                        artifactId +
                        QStringLiteral("): no active binding and no version row with a signed "
                                       "URL."));
                co_return std::nullopt;
            }
        }
    }
    // No conversation, or none that holds the artifact: its version rows.
    QList<BoundArtifact> versions;
    try {
        versions = co_await ArtifactIO::fetchVersions(artifactId);
    } catch (...) {
        versions.clear();
    }
    for (const BoundArtifact& row : versions) {
        if (row.artifactId() == artifactId && row.downloadUrl() && !row.downloadUrl()->isEmpty()) {
            co_return row.downloadUrl();
        }
    }
    consolePrint(lcArtifacts(),
                 QStringLiteral("[ArtifactPanel] ") + QStringLiteral("refreshSignedUrl(") +
                     artifactId +
                     QStringLiteral("): no active binding and no version row with a signed URL."));
    co_return std::nullopt;
}

void ArtifactPanelController::openVideo(const QString& url)
{
    OpenArtifact record;
    record.id = panelNewUuid();
    record.title = ArtifactIO::titleFromUrl(url);
    record.formatHint = DocumentFormat::video;
    record.setSource(UrlSource{url, std::nullopt});
    record.setArtifact(std::make_shared<VideoArtifact>(url));
    open(std::move(record));
}
