#pragma once

#include "repositories/playbook_note_entry.h"
#include "state/profile/playbooks_controller.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ElegantListControls;
class EntityRefreshBus;
class FloatingComposerSession;
class LazyListView;
class TextController;

// "What I know about you": the user's playbooks grouped by line of work, searchable and
// filtered by section, each editable in place or removable; new ones are told to the assistant
// through the floating composer. Reloads silently when a chat turn changes goals.
class PlaybooksSetupPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kGeneralBucket = "__playbook:general__";
    static constexpr const char* kSeed = "I have a playbook: ";

    struct Environment {
        // The shell's floating composer; null leaves the add buttons without effect.
        FloatingComposerSession* composer = nullptr;
        // Opens the library; empty pushes "/profile/playbooks/library".
        std::function<void()> openLibrary;
        // Announces goal changes, each of which reloads the page quietly; null: none.
        EntityRefreshBus* refreshBus = nullptr;
        // The page's playbooks (the builder's; empty: a controller of its own).
        std::function<std::unique_ptr<PlaybooksController>()> controller;
    };

    explicit PlaybooksSetupPage(QWidget* parent = nullptr);
    explicit PlaybooksSetupPage(Environment environment, QWidget* parent = nullptr);
    ~PlaybooksSetupPage() override;

    QCoro::Task<void> load(bool silent = false);
    QCoro::Task<void> saveEdit();
    QCoro::Task<void> deleteEntry(QString noteId);
    void startEditing(const QString& noteId);
    void cancelEditing();
    void setEditText(const QString& text);
    void toggleSection(const QString& bucket);
    void setCategoryFilter(std::optional<QString> bucket);
    void addPlaybook();

    [[nodiscard]] bool isLoading() const { return m_playbooks->isLoading(); }
    [[nodiscard]] const std::optional<QString>& error() const { return m_playbooks->error(); }
    [[nodiscard]] const QMap<QString, QList<PlaybookNoteEntry>>& buckets() const
    {
        return m_playbooks->buckets();
    }
    [[nodiscard]] const QSet<QString>& expanded() const { return m_expanded; }
    [[nodiscard]] const std::optional<QString>& editingId() const { return m_editingId; }
    [[nodiscard]] bool isSaving() const { return m_playbooks->isSaving(); }
    [[nodiscard]] TextController* searchController() const { return m_search; }
    [[nodiscard]] bool isFiltering() const;
    [[nodiscard]] bool isEmpty() const;
    [[nodiscard]] bool isSectionOpen(const QString& bucket) const;
    [[nodiscard]] QList<PlaybookNoteEntry> visibleEntries(const QString& bucket) const;

    // The six bucket keys in their fixed order, and their section titles.
    [[nodiscard]] static const QStringList& bucketOrder();
    [[nodiscard]] static QString sectionTitle(const QString& bucket);
    [[nodiscard]] static QString bucketFor(const PlaybookNoteEntry& entry);
    // "Valid from 3 Jan 2026 until 14 Feb 2026"; empty without dates.
    [[nodiscard]] static QString validityLine(const std::optional<Timestamp>& from,
                                              const std::optional<Timestamp>& until);
    [[nodiscard]] static QString platformLabel(const QString& platform);

private:
    void onEntityChanged();
    void onPlaybooksChanged();
    void refreshRows();
    void refreshControls();
    [[nodiscard]] QWidget* buildRow(int index);
    [[nodiscard]] QWidget* buildSection(const QString& bucket);
    [[nodiscard]] QWidget* buildEntryRow(const PlaybookNoteEntry& entry);
    [[nodiscard]] QWidget* buildEditField();
    [[nodiscard]] const PlaybookNoteEntry* findEntry(const QString& noteId, QString* bucket) const;

    Environment m_env;
    // The playbooks, their loads, edits and removals; the page's child.
    PlaybooksController* m_playbooks = nullptr;
    QSet<QString> m_expanded;
    bool m_autoExpanded = false;
    TextController* m_search = nullptr;
    std::optional<QString> m_filter;
    std::optional<QString> m_editingId;
    QString m_editText;
    qint64 m_goalsVersion = 0;
    // What the rows of the list show: a bucket key, or one of the fixed row kinds.
    QStringList m_rows;
    QPointer<ElegantListControls> m_controls;
    LazyListView* m_list = nullptr;
};
