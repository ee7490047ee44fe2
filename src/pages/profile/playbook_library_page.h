#pragma once

#include "models/library_playbook_detail.h"
#include "models/playbook_library_entry.h"
#include "state/profile/playbook_library_controller.h"
#include "theme/ui/kit/phase_binding.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class ElegantListControls;
class ScreenFrame;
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

    [[nodiscard]] bool isLoading() const { return m_library->isLoading(); }
    [[nodiscard]] const std::optional<QString>& error() const { return m_library->error(); }
    [[nodiscard]] const QList<PlaybookLibraryEntry>& entries() const
    {
        return m_library->entries();
    }
    [[nodiscard]] const std::optional<QString>& importingTag() const
    {
        return m_library->importingTag();
    }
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
    [[nodiscard]] SetupListPage* buildListPage();
    // The controls bar over the playbooks; none while there are none.
    [[nodiscard]] ElegantListControls* buildControls();
    void computeRows();
    [[nodiscard]] QWidget* buildRow(int index);
    [[nodiscard]] QWidget* buildEntryCard(const PlaybookLibraryEntry& entry);
    [[nodiscard]] QWidget* buildAddAffordance(const PlaybookLibraryEntry& entry);

    OpenReader m_openReader;
    // The entries, their loads and imports; the page's child.
    PlaybookLibraryController* m_library = nullptr;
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

    [[nodiscard]] bool isLoading() const { return m_reader->isLoading(); }
    [[nodiscard]] bool isImported() const { return m_reader->isImported(); }
    [[nodiscard]] bool isImporting() const { return m_reader->isImporting(); }
    [[nodiscard]] const std::optional<QString>& error() const { return m_reader->error(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString verticalChip() const;

Q_SIGNALS:
    // Emitted once: with the imported flag by the back control, false when closed otherwise.
    void closed(bool imported);

private:
    void sync();
    [[nodiscard]] QWidget* buildContent();

    std::optional<PlaybookLibraryEntry> m_entry;
    // The playbook's read and import; the page's child.
    PlaybookReaderController* m_reader = nullptr;
    bool m_finished = false;
    ScreenFrame* m_frame = nullptr;
    PhaseSource m_phases;
};
