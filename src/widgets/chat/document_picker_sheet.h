#pragma once

#include "models/bound_artifact.h"
#include "models/document.h"
#include "state/domain_services/document_service.h"
#include "theme/ui/elegant/barrier_surface.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

class DocumentFilterChip;
class DocumentPickerRow;
class ElegantCard;
class ElegantTextField;
class QScrollArea;
class QVBoxLayout;

// The dialog that brings a library document into a conversation: "Bring a document into this
// conversation" with a close button, a search field, the kind filters "Markdown", "CSV" and
// "Excel", and the list of the library's documents of those kinds (markdown and plain text,
// CSV, Excel). A click on a row chooses the document. Over a black barrier at 25 %, 32 from
// the window's sides and 64 from its top and bottom, at most 520 × 560.
//
// Loads the library at once (page 1, 100 documents, the format groups "documents" and "data";
// no further pages) and rebuilds the list on every change of the search text or the filters.
class DocumentPickerSheet final : public BarrierSurface {
    Q_OBJECT
public:
    static constexpr double kSideInset = 32;
    static constexpr double kVerticalInset = 64;
    static constexpr double kMaxWidth = 520;
    static constexpr double kMaxHeight = 560;
    static constexpr int kPageLimit = 100;

    enum class View { loading, error, empty, noMatches, list };

    // One listed document and its kind text ("markdown", "csv" or "xlsx").
    struct Entry {
        Document document;
        QString kind;
    };

    // Starts loading at once.
    explicit DocumentPickerSheet(QWidget* parent = nullptr);
    ~DocumentPickerSheet() override;

    // Opens the picker over the window of `context` and completes when it closes. A choice
    // closes the dialog first and then calls `onPicked`; closing without one calls nothing.
    // Completes at once when `context` has no window to open on.
    static QCoro::Task<void> show(QWidget* context,
                                  std::function<void(const BoundArtifact&)> onPicked);

    // The kind of a document: by the extension of its lower-cased file name ("md", "markdown",
    // "txt", "text": markdown; "csv"; "xlsx"), else by its lower-cased MIME type; none for any
    // other document.
    [[nodiscard]] static std::optional<QString> kindOf(const Document& document);
    // The documents listed, in the given order: those with a kind, of the selected kinds when
    // any is selected, whose file name or summary contains the trimmed search text (ignoring
    // case) when there is one.
    [[nodiscard]] static QList<Entry> visibleEntries(const QList<Document>& documents,
                                                     const QString& search,
                                                     const QSet<QString>& selectedKinds);
    // The reference to the chosen document: its id, the kind, its file name, the role
    // referenced and its URL as the download URL.
    [[nodiscard]] static BoundArtifact artifactFor(const Entry& entry);

    // Called with the chosen document before the dialog closes (show() hands it on after).
    void setOnChosen(std::function<void(const BoundArtifact&)> onChosen);

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& errorText() const { return m_error; }
    [[nodiscard]] View view() const { return m_view; }
    [[nodiscard]] QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    [[nodiscard]] const QSet<QString>& selectedKinds() const { return m_selected; }
    // Adds the kind to the selection or takes it out.
    void toggleKind(const QString& kind);
    [[nodiscard]] ElegantTextField* searchField() const { return m_search; }
    [[nodiscard]] QList<DocumentFilterChip*> filterChips() const { return m_chips; }
    [[nodiscard]] QList<DocumentPickerRow*> rows() const { return m_rows; }
    // The lines of the error, empty and no-match states as shown.
    [[nodiscard]] QStringList messageLines() const { return m_messageLines; }

    // For pictures and tests: ends the load as a failure with `text` (the library's own
    // failures already arrive as an empty list).
    void failLoadForTest(const QString& text);

    [[nodiscard]] QRect cardRect() const override;

Q_SIGNALS:
    // The list area changed (loaded, failed, filtered).
    void listRebuilt();

protected:
    void place() override;
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<void> load();
    void rebuildList();
    void choose(const Entry& entry);
    void close();
    QWidget* makeMessage(const QStringList& lines, bool warning);

    DocumentService m_service;
    QString m_searchText;
    QList<Document> m_documents;
    bool m_loading = true;
    std::optional<QString> m_error;
    QSet<QString> m_selected;
    View m_view = View::loading;

    ElegantCard* m_card = nullptr;
    ElegantTextField* m_search = nullptr;
    QList<DocumentFilterChip*> m_chips;
    QScrollArea* m_scroll = nullptr;
    QList<DocumentPickerRow*> m_rows;
    QStringList m_messageLines;
    std::function<void(const BoundArtifact&)> m_onChosen;
};
