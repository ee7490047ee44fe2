#include "state/profile/playbooks_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// Whether a failure is a standard exception; any other failure goes on to the caller.
template <typename Outcome> void playbooksRethrowOdd(const Outcome& outcome)
{
    try {
        outcome.rethrow();
    } catch (const std::exception&) {
    }
}

} // namespace

PlaybooksController::PlaybooksController(BucketOf bucketOf, QObject* parent)
    : QObject(parent)
    , m_bucketOf(std::move(bucketOf))
{
}

PlaybooksController::~PlaybooksController()
{
    // The dropped callers resume from here, while every member is still there, and announce
    // nothing.
    blockSignals(true);
    m_load.cancel();
    m_save.cancel();
    m_removes.cancelAll();
    blockSignals(false);
}

QCoro::Task<void> PlaybooksController::load(bool silent)
{
    auto listing = m_load.run([this] { return m_repository.listPlaybookNotes(); });
    if (!silent) {
        m_phase = Phase::loading;
        m_error.reset();
        Q_EMIT changed();
    }
    auto listed = co_await std::move(listing);
    if (listed.dropped()) {
        co_return;
    }
    if (listed.failed()) {
        playbooksRethrowOdd(listed);
        m_error = QStringLiteral("Failed to load. Pull to retry.");
        m_phase = Phase::failed;
        Q_EMIT changed();
        co_return;
    }
    Buckets buckets;
    for (const PlaybookNoteEntry& entry : listed.value()) {
        buckets[m_bucketOf(entry)].append(entry);
    }
    for (auto& list : buckets) {
        std::stable_sort(list.begin(), list.end(),
                         [](const PlaybookNoteEntry& a, const PlaybookNoteEntry& b) {
                             return b.note().updatedAt() < a.note().updatedAt();
                         });
    }
    m_buckets = std::move(buckets);
    m_error.reset();
    m_phase = Phase::ready;
    Q_EMIT changed();
}

QCoro::Task<std::optional<bool>> PlaybooksController::saveContent(QString bucket, Note before,
                                                                  QString text)
{
    if (m_save.isPending()) {
        co_return std::nullopt;
    }
    const QString noteId = before.id();
    auto saving = m_save.run([this, &before, &text, &noteId] {
        NoteRepository::NoteValues values{before.title(), text, before.tags(), before.isPrivate()};
        return m_repository.updateNote(noteId, std::move(values));
    });
    Q_EMIT changed();
    auto saved = co_await std::move(saving);
    if (saved.dropped()) {
        co_return std::nullopt;
    }
    if (saved.failed()) {
        playbooksRethrowOdd(saved);
        co_return false;
    }
    const std::optional<Note>& updated = saved.value();
    if (!updated) {
        co_return false;
    }
    for (PlaybookNoteEntry& item : m_buckets[bucket]) {
        if (item.note().id() == noteId) {
            item = PlaybookNoteEntry({*updated, item.subjectId(), item.subjectName(),
                                      item.validFrom(), item.validUntil()});
        }
    }
    co_return true;
}

QCoro::Task<std::optional<bool>> PlaybooksController::remove(QString noteId)
{
    auto removing = m_removes.run([this, &noteId] { return m_repository.deleteNote(noteId); });
    auto removed = co_await std::move(removing);
    if (removed.dropped()) {
        co_return std::nullopt;
    }
    if (removed.failed()) {
        playbooksRethrowOdd(removed);
        co_return false;
    }
    if (!removed.value()) {
        co_return false;
    }
    for (auto& list : m_buckets) {
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [&](const PlaybookNoteEntry& e) { return e.note().id() == noteId; }),
            list.end());
    }
    co_return true;
}
