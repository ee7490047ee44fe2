#pragma once

#include "models/bound_artifact.h"
#include "services/artifact_panel/document_format.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <memory>
#include <optional>

class EditableArtifact;
class EditableVideoArtifact;

// What a caller of ArtifactPanelController::openFromUrl knows of the document beyond its
// address. The stored artifact's id, when given, is what the panel then shows (and what cards
// compare against to light up). Outside the class so that it can default an argument.
struct ArtifactOpenOptions {
    std::optional<QString> backendArtifactId = {};
    std::optional<QString> openedFromConversationId = {};
};

// The artifact shown in the panel, as the chat reads it. The buffer is the editable form of
// the document once its format has one (null until then).
struct OpenArtifact {
    QString title = {};
    // The address it was opened from; empty when it was opened by id alone.
    QString url = {};
    std::optional<QString> backendArtifactId = {};
    std::optional<DocumentFormat> formatHint = {};
    std::optional<QString> openedFromConversationId = {};
    std::shared_ptr<EditableArtifact> buffer = {};
};

// The saga (a broadcast batch) a review opened in the panel is about, with the interrupt that
// waits for its release and the conversation it was opened from.
struct SagaReviewTarget {
    QString conversationId = {};
    QString interruptId = {};
    QString sagaId = {};
};

// The artifact side panel's app-wide state: the open artifact, whether the panel is visible,
// the conversation it is bound to and the saved panel width ("document_panel_width", read at
// construction). Notifies changed() on every change. The artifact itself is known by its id
// until the artifact records arrive; loading and failure carry no payload yet.
class ArtifactPanelController final : public QObject {
    Q_OBJECT
public:
    explicit ArtifactPanelController(QObject* parent = nullptr);

    [[nodiscard]] static QString widthKey();

    // The open artifact's id (its stored id, else its address); none while nothing is open.
    [[nodiscard]] const std::optional<QString>& openArtifact() const { return m_artifact; }
    // The open artifact in full; none while nothing is open.
    [[nodiscard]] const std::optional<OpenArtifact>& openRecord() const { return m_open; }
    // Gives the open artifact its editable buffer; nothing while nothing is open.
    void setOpenBuffer(std::shared_ptr<EditableArtifact> buffer);
    [[nodiscard]] bool hasOpenArtifact() const { return m_artifact.has_value(); }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isVisible() const { return m_visible; }
    // False while nothing is open, loading or failed; otherwise the visibility flag.
    [[nodiscard]] bool isShown() const;
    [[nodiscard]] const std::optional<QString>& activeConversationId() const
    {
        return m_conversationId;
    }
    [[nodiscard]] std::optional<double> savedWidth() const { return m_width; }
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
    [[nodiscard]] const std::optional<QString>& artifactsRefreshConversationId() const
    {
        return m_artifactsRefreshConversation;
    }

    // Opens and shows the artifact; folds the shell's middle column away.
    void open(const QString& artifactId);
    // Starts a load; folds the middle column away when the panel was hidden.
    void beginLoading();
    // The same, titled with the document being loaded.
    void beginLoading(const QString& title);
    [[nodiscard]] const QString& loadingTitle() const { return m_loadingTitle; }
    // Ends the loading state and shows the text as the panel's error; notifies.
    void cancelLoading(const QString& text);
    void toggleVisibility();
    // Stores, notifies and saves the width.
    void setWidth(double width);
    // Clears the artifact and the load and unfolds the middle column; nothing when nothing is
    // open or loading.
    void close();
    // Nothing for the bound id. Unbinding (an id to none) closes the panel after the current
    // event, unless a newer load started meanwhile, and notifies then; any other change
    // notifies at once.
    void setActiveConversation(const std::optional<QString>& conversationId);

    // Raised by every load that begins; read it before starting an open so that a late failure
    // closes the panel only when no newer load has begun.
    [[nodiscard]] quint64 loadGeneration() const { return m_loadGeneration; }
    // Closes the panel only while the load generation still equals `generation`.
    void closeIfStillOnGeneration(quint64 generation);
    // Shows the document at `url` (the title from the path when none is given). Until the
    // document buffers exist the document is known by its address; fails with "Unsupported
    // document format for " and the URL when neither the hint nor the address names a format.
    using OpenOptions = ArtifactOpenOptions;
    [[nodiscard]] QCoro::Task<void> openFromUrl(QString url, std::optional<QString> title,
                                                std::optional<DocumentFormat> formatHint,
                                                OpenOptions options = {});
    // Opens a bound document: the format from its kind, else from its address. A document
    // without a download address is only logged. Started without waiting; a failure is logged
    // (the panel shows its error text).
    void openFromBoundArtifact(const BoundArtifact& artifact,
                               const std::optional<QString>& conversationId);
    // Opens a new review of the saga's posts for the interrupt: a fresh artifact id, the title,
    // opened from the conversation. The review grid itself is not built yet: the panel shows
    // the review's title and sagaReview() names what it is for.
    void openSagaReview(const QString& conversationId, const QString& interruptId,
                        const QString& sagaId, const QString& title);
    // The saga of the review shown now; none when the panel shows anything else.
    [[nodiscard]] const std::optional<SagaReviewTarget>& sagaReview() const { return m_sagaReview; }

    // The error text of the last failed load, empty after a successful one.
    [[nodiscard]] const QString& errorText() const { return m_errorText; }

    // Saves the open editable artifact back to the place it was opened from. No open artifact
    // records a save-back target yet, so this fails with std::logic_error "No save destination.
    // Use Save as… (exportAs) instead."
    [[nodiscard]] QCoro::Task<void> saveToSource();
    // Uploads the artifact's bytes as a new document of that format under the title. Not
    // available yet: fails with std::runtime_error, reaching the caller.
    [[nodiscard]] QCoro::Task<void>
    saveArtifactAsNewDocument(std::shared_ptr<EditableArtifact> artifact, DocumentFormat format,
                              QString title);
    // Renders and uploads the edited video and records it as a derived version of the stored
    // artifact. Not available yet: fails with std::runtime_error, reaching the caller.
    [[nodiscard]] QCoro::Task<void>
    saveVideoAsDerivedVersion(std::shared_ptr<EditableVideoArtifact> video,
                              std::optional<QString> conversationId, QString artifactId,
                              QString title);

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] static QString titleFromUrl(const QString& url);
    void show(OpenArtifact record, const QString& key,
              std::optional<SagaReviewTarget> sagaReview = std::nullopt);

    std::optional<QString> m_artifact;
    std::optional<OpenArtifact> m_open;
    std::optional<SagaReviewTarget> m_sagaReview;
    QString m_loadingTitle;
    int m_artifactsRefresh = 0;
    std::optional<QString> m_artifactsRefreshConversation;
    std::optional<QString> m_conversationId;
    std::optional<double> m_width;
    QString m_errorText;
    bool m_loading = false;
    bool m_visible = false;
    // Raised by every load, so a deferred close sees a newer one.
    quint64 m_loadGeneration = 0;
    QHash<QString, QList<BoundArtifact>> m_bound;
};
