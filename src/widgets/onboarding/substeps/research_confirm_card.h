#pragma once

#include "models/onboarding_walker_records.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <qcorotask.h>

struct PersonaRole;
class PamperingHookStrip;
class PrimaryButton;
class QVBoxLayout;
class QuestionOptionPill;
class TextController;
class VoiceDictationController;

// The inline card of a research beat: generates what a quick web look-up found for the beat,
// shows the findings as chips to keep or drop (those at 0.6 confidence or more kept at first),
// takes free text, typed or dictated, and commits {"pickedCandidates": [kept ids in candidate
// order], "freeText": text when not blank} itself, then calls onDone once. Generate and commit
// failures show the error view with Retry (which generates again); a dictation failure is
// toasted once per message.
class ResearchConfirmCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kKeepThreshold = 0.6;

    struct Params {
        QString moduleId;
        QString substepId;
        QString title = QStringLiteral("Tell us about you");
        std::optional<QString> description;
        std::function<void()> onDone;
        // The persona role picked in the vertical onboarding, for the loading lines; may be null.
        const PersonaRole* role = nullptr;
        // Generates the beat's findings (the walker's substep generate); required.
        std::function<QCoro::Task<SubstepGenerateResult>()> generate;
        // Commits the beat with these edited outputs (the walker's substep commit); required.
        std::function<QCoro::Task<nlohmann::ordered_json>(nlohmann::ordered_json outputs)> commit;
    };

    explicit ResearchConfirmCard(Params params, QWidget* parent = nullptr);
    ~ResearchConfirmCard() override;

    enum class View { loading, result, error };
    [[nodiscard]] View view() const { return m_view; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] const QSet<QString>& keptIds() const { return m_kept; }
    [[nodiscard]] TextController* freeText() const { return m_text; }
    [[nodiscard]] VoiceDictationController* voice() const { return m_voice; }
    [[nodiscard]] PamperingHookStrip* hookStrip() const { return m_hooks; }
    [[nodiscard]] PrimaryButton* continueButton() const { return m_continue; }
    // The ids committed now: kept candidates in the candidates' order.
    [[nodiscard]] QStringList pickedCandidates() const;

    void toggleCandidate(const QString& id);
    void retry();
    void submit();

private:
    QCoro::Task<void> fetch();
    QCoro::Task<void> commit();
    void onVoiceChanged();
    void rebuild();
    void refreshResult();

    Params m_params;
    TextController* m_text = nullptr;
    VoiceDictationController* m_voice = nullptr;
    std::optional<SubstepGenerateResult> m_result;
    QSet<QString> m_kept;
    std::optional<QString> m_error;
    View m_view = View::loading;
    bool m_saving = false;
    std::optional<QString> m_lastDictationError;

    QVBoxLayout* m_column = nullptr;
    PamperingHookStrip* m_hooks = nullptr;
    QWidget* m_body = nullptr;
    QList<QuestionOptionPill*> m_chips;
    PrimaryButton* m_continue = nullptr;
    QWidget* m_field = nullptr;
    QWidget* m_waveform = nullptr;
    QWidget* m_mic = nullptr;
    QWidget* m_micHolder = nullptr;
};
