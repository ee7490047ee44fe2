#include "state/profile/playbook_library_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// Whether a failure is a standard exception; any other failure goes on to the caller.
template <typename Outcome> void playbookLibraryRethrowOdd(const Outcome& outcome)
{
    try {
        outcome.rethrow();
    } catch (const std::exception&) {
    }
}

} // namespace

PlaybookLibraryController::PlaybookLibraryController(QObject* parent)
    : QObject(parent)
{
}

PlaybookLibraryController::~PlaybookLibraryController()
{
    // The dropped callers resume from here, while every member is still there, and announce
    // nothing.
    blockSignals(true);
    m_load.cancel();
    m_import.cancel();
    blockSignals(false);
}

QCoro::Task<void> PlaybookLibraryController::load(bool silent)
{
    auto listing = m_load.run([this] { return m_repository.listPlaybookLibrary(); });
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
        playbookLibraryRethrowOdd(listed);
        m_error = QStringLiteral("Could not load the playbook library. Tap to retry.");
        m_phase = Phase::failed;
    } else {
        m_entries = std::move(listed.value());
        m_error.reset();
        m_phase = Phase::ready;
    }
    Q_EMIT changed();
}

QCoro::Task<std::optional<bool>> PlaybookLibraryController::import(QString tag)
{
    if (m_importing || tag.isEmpty()) {
        co_return std::nullopt;
    }
    const auto found = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                    [&](const PlaybookLibraryEntry& e) { return e.tag() == tag; });
    if (found == m_entries.cend() || found->imported()) {
        co_return std::nullopt;
    }
    m_importing = tag;
    auto importing = m_import.run([this, &tag] { return m_repository.importPlaybook(tag); });
    Q_EMIT changed();
    auto imported = co_await std::move(importing);
    if (imported.dropped()) {
        co_return std::nullopt;
    }
    m_importing.reset();
    if (imported.failed()) {
        playbookLibraryRethrowOdd(imported);
        Q_EMIT changed();
        co_return false;
    }
    for (PlaybookLibraryEntry& entry : m_entries) {
        if (entry.tag() == tag) {
            entry = entry.copyWithImported(true);
        }
    }
    Q_EMIT changed();
    co_return true;
}

PlaybookReaderController::PlaybookReaderController(QString tag, bool imported, QObject* parent)
    : QObject(parent)
    , m_tag(std::move(tag))
    , m_imported(imported)
{
}

PlaybookReaderController::~PlaybookReaderController()
{
    // The dropped callers resume from here, while every member is still there, and announce
    // nothing.
    blockSignals(true);
    m_load.cancel();
    m_import.cancel();
    blockSignals(false);
}

QCoro::Task<void> PlaybookReaderController::load(bool silent)
{
    if (!silent) {
        m_phase = Phase::loading;
        m_error.reset();
        Q_EMIT changed();
    }
    std::optional<LibraryPlaybookDetail> detail;
    if (m_tag.isEmpty()) {
        m_load.cancel();
    } else {
        auto reading = m_load.run([this] { return m_repository.getLibraryPlaybook(m_tag); });
        auto read = co_await std::move(reading);
        if (read.dropped()) {
            co_return;
        }
        if (read.failed()) {
            playbookLibraryRethrowOdd(read);
        } else {
            detail = std::move(read.value());
        }
    }
    if (detail) {
        m_detail = std::move(detail);
        m_error.reset();
        m_phase = Phase::ready;
    } else {
        m_error = QStringLiteral("Couldn't load this playbook. Try again.");
        m_phase = Phase::failed;
    }
    Q_EMIT changed();
}

QCoro::Task<std::optional<bool>> PlaybookReaderController::import()
{
    if (m_imported || m_import.isPending() || m_tag.isEmpty()) {
        co_return std::nullopt;
    }
    auto importing = m_import.run([this] { return m_repository.importPlaybook(m_tag); });
    Q_EMIT changed();
    auto imported = co_await std::move(importing);
    if (imported.dropped()) {
        co_return std::nullopt;
    }
    if (imported.failed()) {
        playbookLibraryRethrowOdd(imported);
        Q_EMIT changed();
        co_return false;
    }
    m_imported = true;
    Q_EMIT changed();
    co_return true;
}
