#pragma once

#include "models/bound_artifact.h"
#include "models/deck_magazine_records.h"
#include "theme/ui/elegant_popup_handle.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include <qcorotask.h>

class ArtifactPanelController;
class DeckArtifact;
class QVBoxLayout;

// The body of the version history dialog of a deck: every version, newest first (the service
// lists the oldest first), the newest marked "CURRENT"; "Open" shows a version in the panel,
// "Revert to this" makes it the newest version (history is never deleted) and opens it. One
// revert at a time.
class DeckVersionHistoryBody final : public QWidget {
    Q_OBJECT
public:
    enum class LoadState { loading, loaded, empty, error };

    DeckVersionHistoryBody(ArtifactPanelController* controller,
                           std::shared_ptr<DeckArtifact> artifact, QWidget* host,
                           QString fallbackTitle, QWidget* parent = nullptr);

    [[nodiscard]] LoadState loadState() const { return m_state; }
    [[nodiscard]] const QList<DeckVersion>& versions() const { return m_versions; }
    [[nodiscard]] const std::optional<QString>& revertingId() const { return m_reverting; }
    [[nodiscard]] QString errorText() const { return m_error.value_or(QString()); }

    void fetch();
    void openVersion(const DeckVersion& version);
    void revertToVersion(const DeckVersion& version);

private:
    [[nodiscard]] QCoro::Task<void> runFetch();
    [[nodiscard]] QCoro::Task<void> runRevert(DeckVersion version);
    void rebuild();
    void close();

    QPointer<ArtifactPanelController> m_controller;
    std::shared_ptr<DeckArtifact> m_artifact;
    QPointer<QWidget> m_host;
    QString m_fallbackTitle;
    QVBoxLayout* m_list;
    LoadState m_state = LoadState::loading;
    QList<DeckVersion> m_versions;
    std::optional<QString> m_error;
    std::optional<QString> m_reverting;
    int m_fetchGeneration = 0;
};

// The deck's version history dialog, at most 480 wide and 560 high.
class DeckVersionHistorySheet final {
public:
    DeckVersionHistorySheet() = delete;
    // Opens the dialog over `host` (the deck's header actions) and completes when it closes.
    [[nodiscard]] static QCoro::Task<void> show(QPointer<ArtifactPanelController> controller,
                                                std::shared_ptr<DeckArtifact> artifact,
                                                QWidget* host, QString fallbackTitle);
};

// An icon button listing the open document's versions ("Version 3", "Version 2 (current)", …,
// newest first) in a menu; choosing one opens it in the panel. Takes no space while the
// document has fewer than two versions (or none could be loaded).
class PreviousVersionsButton final : public QWidget {
    Q_OBJECT
public:
    PreviousVersionsButton(ArtifactPanelController* controller, std::optional<QString> documentId,
                           std::optional<QString> conversationId, double iconSize = 18,
                           QWidget* parent = nullptr);
    ~PreviousVersionsButton() override;

    void setDocumentId(const std::optional<QString>& documentId);
    [[nodiscard]] const QList<BoundArtifact>& versions() const { return m_versions; }
    [[nodiscard]] const ElegantPopupHandle& menu() const { return m_menu; }
    // The menu's labels for the versions now, newest first.
    [[nodiscard]] QStringList menuLabels() const;
    void toggleMenu();
    // Opens the version at menu position `index` (0: newest).
    void chooseMenuEntry(int index);

private:
    void load();
    void rebuild();

    QPointer<ArtifactPanelController> m_controller;
    std::optional<QString> m_documentId;
    std::optional<QString> m_conversationId;
    double m_iconSize;
    QList<BoundArtifact> m_versions;
    ElegantPopupHandle m_menu;
    QWidget* m_button = nullptr;
    int m_loadGeneration = 0;
};
