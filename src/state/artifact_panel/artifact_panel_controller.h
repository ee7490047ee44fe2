#pragma once

#include "models/bound_artifact.h"
#include "services/artifacts/document_format.h"
#include "services/artifacts/lease_timers.h"
#include "services/artifacts/write_lease.h"
#include "state/artifact_panel/open_artifact.h"
#include "utils/shared_result.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class Artifact;
class ArtifactPanelController;
class EditableArtifact;
class EditableVideoArtifact;
class XlsxBuffer;
struct VideoEditParams;

// What a caller of ArtifactPanelController::openFromUrl knows of the document beyond its
// address. The stored artifact's id, when given, is what the panel then shows (and what cards
// compare against to light up). Outside the class so that it can default an argument.
struct ArtifactOpenOptions {
    std::optional<QString> backendArtifactId = {};
    std::optional<QString> openedFromConversationId = {};
    // Where edits are written back; with it the document opens with an edit session.
    std::optional<QString> saveUrl = {};
    // The hash of the stored content: the expected hash of the first save, and the content
    // fingerprint of a deck or magazine.
    std::optional<QString> contentHash = {};
    std::optional<QString> summary = {};
};

// A full-screen editor's hold on the panel (ArtifactPanelController::holdForEditor()). It may
// outlive the controller.
class ArtifactPanelEditorHold final {
public:
    explicit ArtifactPanelEditorHold(ArtifactPanelController* panel);
    ~ArtifactPanelEditorHold();
    ArtifactPanelEditorHold(const ArtifactPanelEditorHold&) = delete;
    ArtifactPanelEditorHold& operator=(const ArtifactPanelEditorHold&) = delete;

private:
    QPointer<ArtifactPanelController> m_panel;
};

// The artifact side panel's app-wide state: the open document and its buffer or viewer, the
// loading and error state, the panel's width ("document_panel_width", read at construction) and
// visibility, the edit session with its write lease, and the artifacts bound to each
// conversation. Notifies changed() on every change, and whenever the open artifact changes.
//
// Loads are ordered by loadGeneration(): every load, every open and every close raises it, so a
// late result of an older load is dropped and a fetch still running when the panel is closed
// never reopens it. A document with a save URL is opened with an edit session: its write lease
// is taken at once, renewed every 50 minutes, retried every 120 seconds after a failure other
// than a lock, and given back when the document is closed or replaced; a lease granted after its
// document was replaced is given back at once. UI thread only.
class ArtifactPanelController final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLeaseRenewalPeriod{3000 * 1000};
    static constexpr std::chrono::milliseconds kLeaseRetryDelay{120 * 1000};
    // A replaced or closed artifact is disposed this long after it left the panel.
    static constexpr std::chrono::milliseconds kDeferredDisposeDelay{300};
    // The staged copy of an edited video is deleted this long after its edit session ended.
    static constexpr std::chrono::milliseconds kStagedVideoDeleteDelay{600};

    explicit ArtifactPanelController(QObject* parent = nullptr);
    ~ArtifactPanelController() override;

    [[nodiscard]] static QString widthKey();
    // The private folder of the temporary copies that a save as new document uploads.
    [[nodiscard]] static QString saveAsNewFolder();

    // The lease's timers (tests install ones driven by the scripted clock).
    void setLeaseTimers(std::shared_ptr<LeaseTimers> timers);

    // What reads a fetched workbook into its buffer off the interface thread: the bytes and
    // the flag that the controller sets once the read is no longer wanted (a newer load, an
    // open or a close superseded it), at which the reader stops. XlsxBuffer::load unless a test
    // puts a gate in front of it; an empty loader restores it.
    using WorkbookLoader = std::function<QCoro::Task<std::shared_ptr<XlsxBuffer>>(
        QByteArray bytes, std::shared_ptr<std::atomic<bool>> cancelled)>;
    void setWorkbookLoader(WorkbookLoader loader);

    // The open artifact's key (its stored id, else its address, else its id); none while
    // nothing is open.
    [[nodiscard]] const std::optional<QString>& openArtifact() const { return m_artifact; }
    // The open document in full; none while nothing is open.
    [[nodiscard]] const std::optional<OpenArtifact>& openRecord() const { return m_open; }
    // Gives the open document another buffer in place; nothing while nothing is open.
    void setOpenBuffer(std::shared_ptr<EditableArtifact> buffer);
    [[nodiscard]] bool hasOpenArtifact() const { return m_artifact.has_value(); }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isVisible() const { return m_visible; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] bool isConverting() const { return m_converting; }
    // False while nothing is open, loading or failed; otherwise the visibility flag.
    [[nodiscard]] bool isShown() const;
    [[nodiscard]] const std::optional<QString>& activeConversationId() const
    {
        return m_conversationId;
    }
    [[nodiscard]] std::optional<double> savedWidth() const { return m_width; }
    // The edit session of the open document; null when it has none.
    [[nodiscard]] const DocumentEditSession* editSession() const { return m_session.get(); }

    // The documents bound to a conversation, in binding order; empty when none.
    [[nodiscard]] QList<BoundArtifact> boundFor(const QString& conversationId) const;
    // Adds the binding, notifies and posts it (POST "/conversations/" + id + "/artifacts",
    // without waiting; a failure is only logged). A document already bound (by artifact id)
    // changes nothing and sends nothing.
    void bindToConversation(const QString& conversationId, const BoundArtifact& artifact);
    // Removes the binding, notifies and sends DELETE "/conversations/" + id + "/artifacts/" +
    // artifact id (without waiting; a failure is only logged); nothing when it is not bound.
    void unbindFromConversation(const QString& conversationId, const QString& artifactId);
    // Replaces the conversation's bindings with a non-empty list and notifies; an empty list
    // changes nothing.
    void hydrateBindings(const QString& conversationId, const QList<BoundArtifact>& artifacts);
    // Remembers the conversation and raises the conversation-artifacts refresh counter, which
    // the conversation's file lists watch; notifies.
    void bumpConversationArtifactsRefresh(const QString& conversationId);
    [[nodiscard]] int conversationArtifactsRefresh() const { return m_artifactsRefresh; }
    // The files bound to `conversationId` on the service (ConversationArtifactService::list,
    // which never fails). The bound conversation's list is read once and shared by every caller
    // until the binding changes, a document is bound or unbound there, or the
    // conversation-artifacts counter is raised; so the files controls that a rebuilt top bar
    // makes anew ask nothing more. Another conversation's list is read afresh each time.
    [[nodiscard]] QCoro::Task<QList<BoundArtifact>> conversationFiles(QString conversationId);
    [[nodiscard]] const std::optional<QString>& artifactsRefreshConversationId() const
    {
        return m_artifactsRefreshConversation;
    }
    // A conversation is active, the open document has a stored id, and it is bound there.
    [[nodiscard]] bool currentIsBoundToActiveConversation() const;

    // Makes the document current: ends the edit session, disposes the previous artifact after
    // it left the panel, folds the shell's middle column away and notifies.
    void open(OpenArtifact artifact);
    // Shows a document known by its id alone (no content yet).
    void open(const QString& artifactId);
    // Opens CSV bytes as an inline document.
    void openFromBytes(const QByteArray& bytes, const QString& title);
    // Starts a load; folds the middle column away when the panel was hidden.
    void beginLoading();
    // The same, titled with the document being loaded.
    void beginLoading(const QString& title);
    [[nodiscard]] const QString& loadingTitle() const { return m_loadingTitle; }
    // Ends the loading state and shows the text as the panel's error; notifies.
    void cancelLoading(const QString& text);
    void toggleVisibility();
    // Nothing when unchanged; tells the open artifact and the listeners.
    void setVisibility(bool visible);
    // Stores, notifies and saves the width.
    void setWidth(double width);
    // Ends the edit session, clears the document, the load and the error, raises the load
    // generation and unfolds the middle column; nothing when nothing is open, loading or failed.
    void close();
    // Nothing for the bound id. Unbinding (an id to none) closes the panel after the current
    // event, unless a newer load started meanwhile, and notifies then; any other change
    // notifies at once.
    void setActiveConversation(const std::optional<QString>& conversationId);
    // The page of `conversationId` stops showing (hidden or closed): unbinds as
    // setActiveConversation(none) does, unless an editor holds the panel (holdForEditor()), in
    // which case the binding and the open document stay for the page's return. A page that
    // leaves after the next conversation's page has bound the panel unbinds nothing.
    void leaveConversation(const std::optional<QString>& conversationId);

    // Taken by a full-screen editor that works on the panel's document, from its construction
    // (before the page it covers hides) to its destruction: while one is held, the covered
    // conversation's page leaving it keeps the panel bound (leaveConversation()). Route changes
    // still unbind (ArtifactPanelSessionGuard). Destroying the hold releases it.
    [[nodiscard]] std::unique_ptr<ArtifactPanelEditorHold> holdForEditor();
    [[nodiscard]] bool isHeldByEditor() const { return m_editorHolds > 0; }

    // Raised by every load that begins, every open and every close; read it before starting an
    // open so that a late failure closes the panel only when nothing newer happened.
    [[nodiscard]] quint64 loadGeneration() const { return m_loadGeneration; }
    // Closes the panel only while the load generation still equals `generation`.
    void closeIfStillOnGeneration(quint64 generation);
    // Opens the document at `url` (the title from the path when none is given): a viewer on the
    // URL for a media format, else the fetched bytes in a markdown, CSV or spreadsheet buffer
    // (a spreadsheet is read off the UI thread). With a save URL the document gets an edit
    // session. A newer load, open or close meanwhile drops this one without any change.
    // Failures show in the panel as their friendly text and reach the caller; without a format
    // the load fails with "Unsupported document format for " and the URL.
    using OpenOptions = ArtifactOpenOptions;
    [[nodiscard]] QCoro::Task<void> openFromUrl(QString url, std::optional<QString> title,
                                                std::optional<DocumentFormat> formatHint,
                                                OpenOptions options = {});
    // Opens a bound document: the format from its kind, else from its address; created and
    // derived markdown and CSV documents can be saved in place. A document without a download
    // address is only logged. Started without waiting; a failure is logged (the panel shows its
    // error text).
    void openFromBoundArtifact(const BoundArtifact& artifact,
                               const std::optional<QString>& conversationId);
    // How a bound document opens: as its service document (its id, the conversation, its
    // fingerprint and summary), with a save-back address for created and derived markdown and
    // CSV documents.
    [[nodiscard]] static OpenOptions
    boundArtifactOptions(const BoundArtifact& artifact, std::optional<DocumentFormat> format,
                         const std::optional<QString>& conversationId);
    // Opens the live review grid of the saga for the interrupt (which may be empty): an inline
    // document with a fresh id and the title, opened from the conversation. Its first read
    // starts at once, and so does its poll (the panel is shown by the opening).
    void openSagaReview(const QString& conversationId, const QString& interruptId,
                        const QString& sagaId, const QString& title);

    // The error text of the last failed load or save, empty after a successful one.
    [[nodiscard]] const QString& errorText() const { return m_errorText; }

    // Saves the open buffer back to its save URL with the session's lease token and expected
    // hash, and adopts the hash the service returns. Nothing when nothing is open; fails with
    // std::logic_error "No save destination. Use Save as… (exportAs) instead." when the open
    // document cannot be saved in place. A failed save keeps the buffer dirty and sets
    // errorText(); the failure (StaleDocumentException for a 409) reaches the caller.
    [[nodiscard]] QCoro::Task<void> saveToSource();
    // Uploads a copy of the open buffer as a new document; gives its file name. Fails with "No
    // document is open." or "This artifact has no editable content to copy.".
    [[nodiscard]] QCoro::Task<QString> saveAsNewDocument();
    // Uploads a snapshot of the buffer (flushed first) as a new document titled `title`; gives
    // its id. The temporary copy is removed whatever happens. Fails with "Read-only artifact has
    // no bytes to snapshot." without a buffer, with the upload's message (else "Upload failed")
    // when it fails, and for a duplicate.
    [[nodiscard]] QCoro::Task<QString> uploadSnapshot(std::shared_ptr<EditableArtifact> buffer,
                                                      QString title,
                                                      std::optional<DocumentFormat> format);
    // Uploads the buffer's bytes as a new document named after the title with " (copy)" and
    // the buffer's extension; gives that file name. The temporary copy is removed in every
    // case. Fails with the upload's error, or "This already exists — saving an identical copy
    // isn't supported here yet." for a duplicate.
    [[nodiscard]] QCoro::Task<QString>
    saveArtifactAsNewDocument(std::shared_ptr<EditableArtifact> artifact, DocumentFormat format,
                              QString title);
    // Builds and uploads the edited video and records it as a derived version of the stored
    // artifact, then shows that version. Fails while the video cannot be built.
    [[nodiscard]] QCoro::Task<void>
    saveVideoAsDerivedVersion(std::shared_ptr<EditableVideoArtifact> video,
                              std::optional<QString> conversationId, QString artifactId,
                              QString title);
    // Turns the open read-only video into an editable one over a staged local copy (probed with
    // the encoder tools); a video made by an earlier edit reopens its first version with the
    // saved edit applied. A newer open or load meanwhile makes it stop and remove what it staged.
    // Failures end in errorText(), never in the caller.
    [[nodiscard]] QCoro::Task<void> enterVideoEditMode();
    // Puts the read-only video back and ends the edit session (unsaved edits are dropped); the
    // staged copy is deleted 600 ms later.
    void exitVideoEditMode();
    // The same for audio, with the waveform's peaks; there is no way back but opening another
    // document.
    [[nodiscard]] QCoro::Task<void> enterAudioEditMode();
    [[nodiscard]] bool isOpeningVideoEditor() const { return m_openingVideoEditor; }
    [[nodiscard]] bool isOpeningAudioEditor() const { return m_openingAudioEditor; }

    // Records a new derived version in the conversation's bindings (when a conversation is
    // given) and, when the parent is open, shows the version in its place (same id).
    void applyImageDerivedVersion(const BoundArtifact& version,
                                  const std::optional<QString>& conversationId,
                                  const QString& parentArtifactId);
    void applyVideoDerivedVersion(const BoundArtifact& version,
                                  const std::optional<QString>& conversationId,
                                  const QString& parentArtifactId);
    // Drops the unsaved edits of the open buffer: a fresh clean buffer of the clean snapshot in
    // place (the edit session and its lease stay); an edited video is reset.
    void discardChanges();
    // Offers the open document's bytes in a save dialog (the format it was opened as unless
    // `format` says otherwise; a CSV exported as markdown is its markdown table). Gives the
    // chosen path; none when cancelled or when there is nothing to export.
    [[nodiscard]] QCoro::Task<std::optional<QString>>
    exportAs(std::optional<DocumentFormat> format = std::nullopt);
    // Converts the open markdown at the service to "pdf" or "docx" and offers the result.
    [[nodiscard]] QCoro::Task<std::optional<QString>> exportMarkdownConverted(QString target);

    // Ends the edit session (giving a held lease back), disposes the open artifact at once and
    // drops it. The controller notifies nothing afterwards.
    void dispose();

    // A fresh download address for a stored artifact whose signed link expired: the binding of
    // the conversation the open document came from (else of the active conversation) decides,
    // whatever it holds; without a conversation the first version row of that artifact with an
    // address does. Calls for an id while its lookup runs share that lookup; nothing is cached.
    // Never fails; none when no source has an address.
    [[nodiscard]] QCoro::Task<std::optional<QString>> refreshSignedUrl(QString artifactId);
    // Opens a video address read-only, titled from its path.
    void openVideo(const QString& url);

Q_SIGNALS:
    void changed();

private:
    friend class ArtifactPanelEditorHold;

    struct UrlOpenRequest {
        QString url;
        std::optional<QString> title;
        std::optional<DocumentFormat> formatHint;
        ArtifactOpenOptions options;
    };
    [[nodiscard]] QCoro::Task<void> runOpenFromUrl(std::shared_ptr<UrlOpenRequest> request);
    void notifyListeners();
    void attachBufferListener();
    void detachBufferListener();
    void disposeDetachedArtifact(std::shared_ptr<Artifact> artifact,
                                 bool endingEditSession = false);
    void show(OpenArtifact record, const QString& key);
    void replaceArtifactInPlace(std::shared_ptr<Artifact> artifact, bool endingEditSession);
    void applyDerivedVersion(const BoundArtifact& version,
                             const std::optional<QString>& conversationId,
                             const QString& parentArtifactId, bool video);
    [[nodiscard]] std::shared_ptr<Artifact> buildMediaArtifact(DocumentFormat format,
                                                               const QString& url,
                                                               const QString& title,
                                                               const OpenOptions& options) const;

    struct VideoReopenSource;
    [[nodiscard]] QCoro::Task<std::shared_ptr<VideoReopenSource>>
    resolveVideoReopenSource(OpenArtifact open);
    void scheduleStagedVideoDelete(const QString& path);

    void startEditSession(const std::optional<QString>& expectedHash, const QString& documentId);
    // What one lease request for the current session came to: the lease, the lock message, or
    // the failure.
    struct LeaseReply {
        std::optional<WriteLease> lease;
        std::optional<QString> locked;
        std::exception_ptr failure;
    };
    // Asks for the session's lease; nothing when the session stopped being the current one
    // meanwhile (a lease granted for it is then given back at once).
    [[nodiscard]] QCoro::Task<std::optional<LeaseReply>>
    requestLease(std::shared_ptr<DocumentEditSession> session);
    [[nodiscard]] QCoro::Task<void> acquireLease(std::shared_ptr<DocumentEditSession> session);
    void scheduleLeaseRenewal(const std::shared_ptr<DocumentEditSession>& session);
    [[nodiscard]] QCoro::Task<void> renewLease(std::shared_ptr<DocumentEditSession> session);
    void endEditSession();
    // Drops the bound conversation's file list when it is `conversationId`'s.
    void forgetFilesOf(const QString& conversationId);

    std::optional<QString> m_artifact;
    std::optional<OpenArtifact> m_open;
    QString m_loadingTitle;
    int m_artifactsRefresh = 0;
    std::optional<QString> m_artifactsRefreshConversation;
    // The bound conversation's file list, read or being read (conversationFiles()).
    struct FilesRead {
        QString conversationId;
        SharedResult<QList<BoundArtifact>> result;
    };
    std::optional<FilesRead> m_filesRead;
    std::optional<QString> m_conversationId;
    int m_editorHolds = 0;
    std::optional<double> m_width;
    QString m_errorText;
    bool m_loading = false;
    bool m_visible = true;
    bool m_saving = false;
    bool m_converting = false;
    bool m_disposed = false;
    bool m_openingVideoEditor = false;
    bool m_openingAudioEditor = false;
    // Raised by every load, open and close, so a late result sees a newer one.
    quint64 m_loadGeneration = 0;
    // Stops the workbook read under way, if any: the same loads, opens and closes supersede it.
    void stopWorkbookRead();
    WorkbookLoader m_workbookLoader;
    std::shared_ptr<std::atomic<bool>> m_workbookRead;
    QHash<QString, QList<BoundArtifact>> m_bound;
    QMetaObject::Connection m_bufferListener;

    [[nodiscard]] QCoro::Task<std::optional<QString>>
    lookUpSignedUrl(QString artifactId, std::optional<QString> conversationId);
    // The refreshes under way, by artifact id.
    QHash<QString, SharedResult<std::optional<QString>>> m_signedUrlLookups;

    std::shared_ptr<DocumentEditSession> m_session;
    std::shared_ptr<LeaseTimers> m_timers;
    std::unique_ptr<LeaseTimers::Handle> m_renewalTimer;
    std::unique_ptr<LeaseTimers::Handle> m_retryTimer;
};
