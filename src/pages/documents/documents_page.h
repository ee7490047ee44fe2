#pragma once

#include "models/document.h"
#include "services/artifacts/document_format.h"
#include "utils/timestamp.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <memory>
#include <optional>

class ArtifactPanelController;
class DocumentsListController;
class ElegantDropdownButton;
class QVBoxLayout;
class TextController;

// The user's library: one page of 20 documents from the service, searched and filtered by
// status here and by format at the service. A tap opens the document in the artifact panel
// from a fresh record of it. The list and its loads are the controller's (only the latest load's
// result is shown, so a quick change of the format selection never leaves an older list on
// screen).
class DocumentsPage final : public QWidget {
    Q_OBJECT
public:
    // One entry of the format menu: the key sent to the service, its label and its icon.
    struct FormatEntry {
        QString key;
        QString label;
        QString iconAsset;
    };
    [[nodiscard]] static const QList<FormatEntry>& formatEntries();

    // `list` (given by the route builder) loads the documents; the page owns it.
    DocumentsPage(bool recentOnly, ArtifactPanelController* panel,
                  std::unique_ptr<DocumentsListController> list, QWidget* parent = nullptr);
    ~DocumentsPage() override;

    // "All formats", the one key's label, or the count and " formats".
    [[nodiscard]] static QString formatPillLabel(const QStringList& keys);
    // "All statuses" or the status's menu label.
    [[nodiscard]] static QString statusPillLabel(const std::optional<DocumentStatus>& status);
    [[nodiscard]] static QString statusLabel(DocumentStatus status);
    // The panel format of a document: by its name, else by its MIME type; none otherwise.
    [[nodiscard]] static std::optional<DocumentFormat> formatFor(const Document& document);
    // Recent-only (created after now less 7 days), then the lower-cased query against the name,
    // description, summary and tags, then the status; order kept.
    [[nodiscard]] static QList<Document> applyFilters(const QList<Document>& documents,
                                                      bool recentOnly, const QString& query,
                                                      const std::optional<DocumentStatus>& status,
                                                      const Timestamp& now);
    // True exactly when the metadata holds "manuscript" as the boolean true.
    [[nodiscard]] static bool isManuscriptStamp(const Document& document);

    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] bool isRecentOnly() const { return m_recentOnly; }
    [[nodiscard]] const QList<Document>& shownDocuments() const { return m_shown; }
    [[nodiscard]] const QStringList& selectedFormats() const { return m_formats; }
    [[nodiscard]] const std::optional<DocumentStatus>& statusFilter() const { return m_status; }
    [[nodiscard]] TextController* searchController() const { return m_search; }
    [[nodiscard]] ElegantDropdownButton* formatPill() const { return m_formatPill; }
    [[nodiscard]] ElegantDropdownButton* statusPill() const { return m_statusPill; }

    // Adds the key, or removes it when selected, and reloads at once.
    void toggleFormat(const QString& key);
    // Re-filters without a reload.
    void setStatusFilter(const std::optional<DocumentStatus>& status);
    // Loads the first page with the selected formats; a later load supersedes it.
    QCoro::Task<void> reload();
    // Opens the document in the panel (fresh record, save URL when it can be saved).
    QCoro::Task<void> openDocument(Document document);

private:
    void applyFilters();
    void rebuildContent();
    void openFormatMenu();
    void openStatusMenu();
    [[nodiscard]] QWidget* buildCard(const Document& document);

    bool m_recentOnly;
    QPointer<ArtifactPanelController> m_panel;
    std::unique_ptr<DocumentsListController> m_list;
    TextController* m_search;
    QList<Document> m_shown;
    QStringList m_formats;
    std::optional<DocumentStatus> m_status;
    QString m_query;
    ElegantDropdownButton* m_formatPill = nullptr;
    ElegantDropdownButton* m_statusPill = nullptr;
    QVBoxLayout* m_content = nullptr;
};
