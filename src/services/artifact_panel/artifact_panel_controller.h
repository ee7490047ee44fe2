#pragma once

#include "models/bound_artifact.h"
#include "services/artifact_panel/document_format.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

// What a caller of ArtifactPanelController::openFromUrl knows of the document beyond its
// address. The stored artifact's id, when given, is what the panel then shows (and what cards
// compare against to light up). Outside the class so that it can default an argument.
struct ArtifactOpenOptions {
    std::optional<QString> backendArtifactId = {};
    std::optional<QString> openedFromConversationId = {};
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

    [[nodiscard]] const std::optional<QString>& openArtifact() const { return m_artifact; }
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
    // Binds (or refreshes, by artifact id) a document and notifies.
    void bindToConversation(const QString& conversationId, const BoundArtifact& artifact);
    // Removes the binding and notifies; nothing when it is not bound.
    void unbindFromConversation(const QString& conversationId, const QString& artifactId);

    // Opens and shows the artifact; folds the shell's middle column away.
    void open(const QString& artifactId);
    // Starts a load; folds the middle column away when the panel was hidden.
    void beginLoading();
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
    // The error text of the last failed load, empty after a successful one.
    [[nodiscard]] const QString& errorText() const { return m_errorText; }

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_artifact;
    std::optional<QString> m_conversationId;
    std::optional<double> m_width;
    QString m_errorText;
    bool m_loading = false;
    bool m_visible = false;
    // Raised by every load, so a deferred close sees a newer one.
    quint64 m_loadGeneration = 0;
    QHash<QString, QList<BoundArtifact>> m_bound;
};
