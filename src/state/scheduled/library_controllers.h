#pragma once

#include "models/checkin_library_entry.h"
#include "models/follow_up_plan_library_detail.h"
#include "models/follow_up_plan_library_entry.h"
#include "services/rest/office/routines_sequences_service.h"
#include "state/scheduled/scheduled_screen.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

#include <optional>

// A library of ready-made entries (check-ins, follow-up plans): the load (silent loads keep what
// is shown until the answer comes) and the one addition in flight at a time; an addition turns
// only its own entry "Added". Of overlapping loads only the newest applies.
//
// Lifetime: owned by the page. Destroying it aborts what still runs; nothing is announced after.
template <typename Entry> class LibraryController : public ScheduledScreen {
public:
    using ScheduledScreen::ScheduledScreen;

    QCoro::Task<void> load(bool silent = false)
    {
        if (!silent) {
            m_loading = true;
            m_error.reset();
            Q_EMIT changed();
        }
        auto loading = m_load.run([this] { return fetchEntries(); });
        auto outcome = co_await std::move(loading);
        if (outcome.dropped()) {
            co_return;
        }
        m_loading = false;
        if (outcome.failed()) {
            m_error = loadFailedText();
        } else {
            m_entries = std::move(outcome.value());
            m_error.reset();
        }
        Q_EMIT changed();
    }

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const QList<Entry>& entries() const { return m_entries; }
    // The tag being added, none when no addition runs.
    [[nodiscard]] const std::optional<QString>& addingTag() const { return m_adding; }

    // Adds the entry with `tag`; refused while one runs or when it is added already.
    QCoro::Task<void> add(QString tag)
    {
        const auto found = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                        [&tag](const Entry& e) { return e.tag() == tag; });
        if (m_adding || found == m_entries.cend() || found->imported()) {
            co_return;
        }
        m_adding = tag;
        Q_EMIT changed();
        auto adding = m_import.run([this, tag] { return importEntry(tag); });
        auto outcome = co_await std::move(adding);
        if (outcome.dropped()) {
            co_return;
        }
        m_adding.reset();
        if (outcome.failed()) {
            Q_EMIT feedback(Feedback::error, addFailedText(), QString());
        } else {
            for (Entry& entry : m_entries) {
                if (entry.tag() == tag) {
                    entry = entry.copyWith();
                    break;
                }
            }
            Q_EMIT feedback(Feedback::success, addedText(), QString());
        }
        Q_EMIT changed();
    }

protected:
    [[nodiscard]] virtual QCoro::Task<QList<Entry>> fetchEntries() = 0;
    [[nodiscard]] virtual QCoro::Task<void> importEntry(QString tag) = 0;
    [[nodiscard]] virtual QString loadFailedText() const = 0;
    [[nodiscard]] virtual QString addedText() const = 0;
    [[nodiscard]] virtual QString addFailedText() const = 0;

private:
    PendingRequest m_load;
    PendingRequest m_import;
    QList<Entry> m_entries;
    std::optional<QString> m_error;
    std::optional<QString> m_adding;
    bool m_loading = true;
};

// The check-in library at "/routines/library".
class CheckinLibraryController final : public LibraryController<CheckinLibraryEntry> {
public:
    struct Inputs {
        RoutinesService service = {};
    };
    explicit CheckinLibraryController(Inputs inputs, QObject* parent = nullptr);

protected:
    QCoro::Task<QList<CheckinLibraryEntry>> fetchEntries() override;
    QCoro::Task<void> importEntry(QString tag) override;
    QString loadFailedText() const override;
    QString addedText() const override;
    QString addFailedText() const override;

private:
    RoutinesService m_service;
};

// The follow-up plan library at "/sequences/library".
class FollowUpPlanLibraryController final : public LibraryController<FollowUpPlanLibraryEntry> {
public:
    struct Inputs {
        SequencesService service = {};
    };
    explicit FollowUpPlanLibraryController(Inputs inputs, QObject* parent = nullptr);

protected:
    QCoro::Task<QList<FollowUpPlanLibraryEntry>> fetchEntries() override;
    QCoro::Task<void> importEntry(QString tag) override;
    QString loadFailedText() const override;
    QString addedText() const override;
    QString addFailedText() const override;

private:
    SequencesService m_service;
};

// One library plan read in full at "/sequences/library/:tag", with its "Add this plan". The added
// flag starts as the passed entry's and is what the view closes with.
class FollowUpPlanReadController final : public ScheduledScreen {
public:
    struct Inputs {
        SequencesService service = {};
        QString tag;
        std::optional<FollowUpPlanLibraryEntry> entry = std::nullopt;
    };
    explicit FollowUpPlanReadController(Inputs inputs, QObject* parent = nullptr);

    QCoro::Task<void> load(bool silent = false);
    QCoro::Task<void> add();

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<FollowUpPlanLibraryDetail>& detail() const
    {
        return m_detail;
    }
    [[nodiscard]] bool isAdding() const { return m_add.isPending(); }
    [[nodiscard]] bool isAdded() const { return m_added; }
    // The detail's title, else the entry's, else "Follow-up plan".
    [[nodiscard]] QString title() const;
    // The entry's category when an entry was passed, else the detail's, as words.
    [[nodiscard]] QString categoryLabel() const;

private:
    SequencesService m_service;
    QString m_tag;
    std::optional<FollowUpPlanLibraryEntry> m_entry;
    PendingRequest m_load;
    PendingRequest m_add;
    std::optional<FollowUpPlanLibraryDetail> m_detail;
    std::optional<QString> m_error;
    bool m_loading = true;
    bool m_added = false;
};
