#pragma once

#include "models/library_playbook_detail.h"
#include "models/playbook_library_entry.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class SetupListPage;
class TextController;

// The ready-made playbooks of the library, searchable and filtered by line of work, each with an
// add control. One import at a time. The library requests show no shared error toast: the page
// shows its own texts.
class PlaybookLibraryPage final : public QWidget {
    Q_OBJECT
public:
    // What the page opens; empty for the reader pushed on the page stack (answers whether the
    // reader added the playbook).
    using OpenReader =
        std::function<QCoro::Task<bool>(QWidget* context, PlaybookLibraryEntry entry)>;

    explicit PlaybookLibraryPage(OpenReader openReader = {}, QWidget* parent = nullptr);
    ~PlaybookLibraryPage() override;

    QCoro::Task<void> load(bool silent = false);
    QCoro::Task<void> importEntry(QString tag);
    QCoro::Task<void> openReadView(PlaybookLibraryEntry entry);

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const QList<PlaybookLibraryEntry>& entries() const { return m_entries; }
    [[nodiscard]] const std::optional<QString>& importingTag() const { return m_importing; }
    [[nodiscard]] TextController* searchController() const { return m_search; }
    void setVerticalFilter(std::optional<QString> vertical);
    [[nodiscard]] QList<PlaybookLibraryEntry> filteredEntries() const;

    // "Other" for an empty vertical; else its words (split at "-" or "_") capitalised and joined
    // by blanks: "small_business" gives "Small Business".
    [[nodiscard]] static QString verticalLabel(const QString& vertical);
    // The distinct non-empty verticals in order of first occurrence, then "" when any entry has
    // none.
    [[nodiscard]] static QStringList verticalOrder(const QList<PlaybookLibraryEntry>& entries);

private:
    void rebuild();
    void computeRows();
    [[nodiscard]] QWidget* buildRow(int index);
    [[nodiscard]] QWidget* buildEntryCard(const PlaybookLibraryEntry& entry);
    [[nodiscard]] QWidget* buildAddAffordance(const PlaybookLibraryEntry& entry);

    OpenReader m_openReader;
    QList<PlaybookLibraryEntry> m_entries;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<QString> m_importing;
    std::optional<QString> m_vertical;
    TextController* m_search = nullptr;
    // The grid rows of the current build: indexes into the filtered entries (one or two).
    QList<QList<int>> m_rows;
    QList<PlaybookLibraryEntry> m_shown;
    bool m_twoColumns = false;
    QPointer<SetupListPage> m_page;
};

// The full text of one library playbook with "Add to my playbooks". Its back control closes it
// reporting whether it added the playbook.
class PlaybookReadPage final : public QWidget {
    Q_OBJECT
public:
    PlaybookReadPage(QString tag, std::optional<PlaybookLibraryEntry> entry,
                     QWidget* parent = nullptr);
    ~PlaybookReadPage() override;

    // Pushes a reader onto the page stack around `context` and completes when it closes: true
    // when it added the playbook and was left by its back control.
    [[nodiscard]] static QCoro::Task<bool> open(QWidget* context, PlaybookLibraryEntry entry);

    QCoro::Task<void> load(bool silent = false);
    QCoro::Task<void> importPlaybook();
    void goBack();

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isImported() const { return m_imported; }
    [[nodiscard]] bool isImporting() const { return m_importing; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString verticalChip() const;

Q_SIGNALS:
    // Emitted once: with the imported flag by the back control, false when closed otherwise.
    void closed(bool imported);

private:
    void rebuild();

    QString m_tag;
    std::optional<PlaybookLibraryEntry> m_entry;
    std::optional<LibraryPlaybookDetail> m_detail;
    bool m_loading = true;
    bool m_importing = false;
    bool m_imported = false;
    bool m_finished = false;
    std::optional<QString> m_error;
    QWidget* m_body = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_frame = nullptr;
};
