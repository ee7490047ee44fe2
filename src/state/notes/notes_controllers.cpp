#include "state/notes/notes_controllers.h"

#include "state/notes/note_rules.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

NotesListController::NotesListController(std::shared_ptr<LeaseTimers> timers, QObject* parent)
    : QObject(parent)
    , m_timers(std::move(timers))
{
}

NotesListController::~NotesListController()
{
    m_debounce.reset();
}

QString NotesListController::identity() const
{
    return NoteRules::listIdentity(m_generation, m_query);
}

QString NotesListController::title() const
{
    return m_selecting ? QString::number(m_selection.size()) + u" selected"_s : u"Notes"_s;
}

QCoro::Task<PaginatedResponse<Note>> NotesListController::fetchPage(PaginationParams params,
                                                                    QString query)
{
    NoteService service;
    params.limit = NoteRules::kPageSize;
    auto call = service.getNotes(params, query.isEmpty() ? std::nullopt : std::optional(query));
    co_return co_await std::move(call);
}

void NotesListController::setSearchText(const QString& text)
{
    m_search = text;
    m_debounce = m_timers->start(kSearchDebounce, false, [this, text] { applySearch(text); });
    Q_EMIT changed();
}

void NotesListController::applySearch(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == m_query) {
        return;
    }
    m_query = trimmed;
    Q_EMIT changed();
    Q_EMIT identityChanged();
}

void NotesListController::itemsLoaded(const QList<Note>& notes)
{
    m_notes = notes;
    if (!m_selection.isEmpty()) {
        QStringList kept;
        for (const QString& id : m_selection) {
            if (std::any_of(notes.begin(), notes.end(),
                            [&](const Note& note) { return note.id() == id; })) {
                kept.append(id);
            }
        }
        if (kept.size() != m_selection.size()) {
            m_selection = kept;
            if (m_selection.isEmpty()) {
                m_selecting = false;
            }
        }
    }
    Q_EMIT changed();
}

void NotesListController::startSelection(const QString& id)
{
    m_selecting = true;
    if (!m_selection.contains(id)) {
        m_selection.append(id);
    }
    Q_EMIT changed();
}

void NotesListController::toggleSelection(const QString& id)
{
    if (m_selection.removeOne(id)) {
        if (m_selection.isEmpty()) {
            m_selecting = false;
        }
    } else {
        m_selection.append(id);
    }
    Q_EMIT changed();
}

void NotesListController::exitSelection()
{
    m_selecting = false;
    m_selection.clear();
    Q_EMIT changed();
}

bool NotesListController::allowPop()
{
    if (!m_selecting) {
        return true;
    }
    exitSelection();
    return false;
}

QCoro::Task<void> NotesListController::deleteSelected()
{
    if (m_selection.isEmpty() || m_delete.isPending()) {
        co_return;
    }
    const QStringList ids = m_selection;
    auto request = m_delete.run([this, ids] { return m_notesService.performBulkAction(ids); });
    Q_EMIT changed();
    auto outcome = co_await std::move(request);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        Q_EMIT changed();
        Q_EMIT toast(false, u"Failed to delete notes"_s);
        co_return;
    }
    const nlohmann::ordered_json* message = outcome.value().find("message");
    Q_EMIT toast(true, message && message->is_string()
                           ? QString::fromStdString(message->get<std::string>())
                           : u"Notes deleted"_s);
    m_selecting = false;
    m_selection.clear();
    ++m_generation;
    Q_EMIT changed();
    Q_EMIT identityChanged();
}

NoteDetailController::NoteDetailController(QString id, QObject* parent)
    : QObject(parent)
    , m_id(std::move(id))
    , m_isNew(m_id == u"new"_s)
    , m_loading(!m_isNew)
    , m_editing(m_isNew)
{
}

NoteDetailController::~NoteDetailController() = default;

QString NoteDetailController::title() const
{
    if (m_isNew) {
        return u"New Note"_s;
    }
    return m_note ? m_note->title() : u"Note"_s;
}

bool NoteDetailController::needsDetailsDialog() const
{
    return m_isNew || !m_note || m_note->title().isEmpty();
}

bool NoteDetailController::hasUnsavedChanges(const QString& content) const
{
    return NoteRules::hasUnsavedChanges(m_isNew, m_note, content);
}

QCoro::Task<void> NoteDetailController::load()
{
    if (m_isNew) {
        co_return;
    }
    m_loading = true;
    Q_EMIT changed();
    const QString id = m_id;
    auto request = m_load.run([this, id] { return m_notes.getNote(id); });
    auto outcome = co_await std::move(request);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    if (outcome.failed()) {
        Q_EMIT toast(1, u"Failed to load note"_s);
    } else {
        m_note = outcome.value();
    }
    Q_EMIT changed();
}

void NoteDetailController::startEditing()
{
    if (!canEdit()) {
        return;
    }
    m_editing = true;
    Q_EMIT changed();
}

QCoro::Task<NoteDetailController::SaveResult>
NoteDetailController::save(QString content, std::optional<QString> title,
                           std::optional<QStringList> tags, std::optional<bool> isPrivate)
{
    if (m_save.isPending()) {
        co_return SaveResult::busy;
    }
    if (!canEdit()) {
        co_return SaveResult::failed;
    }
    const QString text = content.trimmed();
    if (text.isEmpty()) {
        Q_EMIT toast(2, u"Please enter some content"_s);
        co_return SaveResult::emptyContent;
    }
    const QString useTitle = title.value_or(m_note ? m_note->title() : QString());
    const QStringList useTags = tags.value_or(m_note ? m_note->tags() : QStringList());
    const bool usePrivate = isPrivate.value_or(m_note ? m_note->isPrivate() : false);
    const bool creating = m_isNew;
    const QString id = m_id;
    auto request = m_save.run([&]() -> QCoro::Task<std::optional<Note>> {
        if (creating) {
            return m_notes.createNote(text, usePrivate, useTags, useTitle);
        }
        return m_notes.updateNote(text, id, usePrivate, useTags, useTitle);
    });
    Q_EMIT changed();
    auto outcome = co_await std::move(request);
    if (outcome.dropped()) {
        co_return SaveResult::dropped;
    }
    if (!outcome.succeeded() || !outcome.value()) {
        Q_EMIT changed();
        Q_EMIT toast(1, u"Failed to save note"_s);
        co_return SaveResult::failed;
    }
    m_note = outcome.value();
    m_editing = false;
    if (creating) {
        m_isNew = false;
        m_id = m_note->id();
    }
    Q_EMIT changed();
    Q_EMIT toast(0, creating ? u"Note created"_s : u"Note saved"_s);
    if (creating) {
        Q_EMIT relocated(u"/notes/"_s + m_id);
    }
    co_return creating ? SaveResult::created : SaveResult::saved;
}

QCoro::Task<bool> NoteDetailController::remove()
{
    if (!canDelete() || m_delete.isPending()) {
        co_return false;
    }
    const QString id = m_id;
    auto request = m_delete.run([this, id] { return m_notes.deleteNote(id); });
    auto outcome = co_await std::move(request);
    if (outcome.dropped()) {
        co_return false;
    }
    const bool ok = outcome.succeeded() && outcome.value();
    Q_EMIT toast(ok ? 0 : 1, ok ? u"Note deleted"_s : u"Failed to delete note"_s);
    if (ok) {
        Q_EMIT relocated(u"/notes"_s);
    }
    co_return ok;
}
