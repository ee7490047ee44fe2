#pragma once

#include "models/onboarding_walker_records.h"
#include "models/operates_candidates.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <nlohmann/json.hpp>
#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ElegantTextField;
class QVBoxLayout;
class TextController;

// Who the research is about: the hint's name, handles, website and role, "Yes, that's me", or
// a few words of context sent before the research starts. Shows nothing while it fetches a
// hint, once confirmed, or without a hint to show. onConfirmed runs once, and never after the
// card closed. A context the service did not take is reported in the card, not confirmed.
class IdentityVerifyCard final : public QWidget {
    Q_OBJECT
public:
    // Fetches the hint to show; none when there is none.
    using FetchHint = std::function<QCoro::Task<std::optional<IdentityHint>>()>;
    // Sends the context the user typed (a JSON string); throws when it is not taken.
    using SendContext = std::function<QCoro::Task<void>(nlohmann::ordered_json context)>;
    struct Params {
        // Empty: no hint is fetched and a context is confirmed without being sent.
        FetchHint fetchHint;
        SendContext sendContext;
        // None: the card fetches one.
        std::optional<IdentityHint> hint;
        std::function<void()> onConfirmed;
        QString title;
        QString subtitle;
    };
    static constexpr auto kContextHint = "Your name, what you do, and a link if you have one.";
    static constexpr auto kSendFailed = "I couldn't send that. Please try again.";

    explicit IdentityVerifyCard(Params params, QWidget* parent = nullptr);
    ~IdentityVerifyCard() override;

    [[nodiscard]] bool isConfirmed() const { return m_confirmed; }
    [[nodiscard]] bool isAddingContext() const { return m_addingContext; }
    [[nodiscard]] bool isSubmitting() const { return m_submitting; }
    // The last "Look me up" failed; the card stays open.
    [[nodiscard]] bool sendFailed() const { return m_sendFailed; }
    [[nodiscard]] TextController* context() const { return m_context; }

    // "Yes, that's me".
    void confirm();
    // "Add more context" / "Cancel".
    void setAddingContext(bool adding);
    // "Look me up": nothing for a blank text or while one is being sent.
    void submitContext();

    // The hint's rows as (label, value), in order: "Name", one per handle (its platform as
    // received, the handle with "@" in front unless it has one), "Website" without scheme and
    // trailing slash, "Role".
    [[nodiscard]] static QList<std::pair<QString, QString>> hintRows(const IdentityHint& hint);

private:
    QCoro::Task<void> fetchHint();
    QCoro::Task<void> sendContext(QString text);
    void render();

    Params m_params;
    std::optional<IdentityHint> m_hint;
    bool m_loading = false;
    bool m_confirmed = false;
    bool m_addingContext = false;
    bool m_submitting = false;
    bool m_sendFailed = false;
    TextController* m_context = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_shown = nullptr;
};

// The places (or constituencies) a research piece found: pick which to track, "Track these"
// saves each pick in turn through `addOperates`, stopping at the first failure; a retry skips
// the picks already saved. "Decide later" hands the choice back.
class OperatesCandidatesCard final : public QWidget {
    Q_OBJECT
public:
    // Saves one operated subject: a canonical id, else a name with a category.
    using AddOperates = std::function<QCoro::Task<void>(std::optional<QString> canonicalId,
                                                        std::optional<QString> category,
                                                        std::optional<QString> name)>;
    struct Params {
        OperatesCandidates candidates;
        AddOperates addOperates;
        std::function<void()> onDone;
        std::function<void()> onDismiss;
    };
    static constexpr auto kSaveFailed = "Sorry — couldn't save those. Try again?";

    explicit OperatesCandidatesCard(Params params, QWidget* parent = nullptr);

    [[nodiscard]] static QString heading(const OperatesCandidates& candidates);
    // The picked indexes, in the order they were picked (all, ascending, at first).
    [[nodiscard]] const QList<int>& selected() const { return m_selected; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }

    void toggle(int index);
    void commit();
    void dismiss();

private:
    QCoro::Task<void> runCommit();
    void render();

    Params m_params;
    QList<int> m_selected;
    // Picks saved by an earlier press that stopped at a failure.
    QList<int> m_saved;
    bool m_saving = false;
    std::optional<QString> m_error;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_shown = nullptr;
};
