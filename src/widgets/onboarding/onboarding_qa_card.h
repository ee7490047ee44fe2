#pragma once

#include "models/qa_next_response.h"
#include "state/onboarding/onboarding_qa_controller.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class CleanContainer;
class PrimaryButton;
class QuestionOptionPill;
class QVBoxLayout;

// The interview card: the question the service asks for one step and sub-step, answered with
// option chips, a text field or a connection to an outside account, then the next question,
// until the service says the interview is done; then "All set", the summary and the first four
// things the service took from the answers. Loading, error with Retry, question and done are
// separate views inside the themed card surface. The state lives in the controller.
class OnboardingQACard final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kLoadingLine = "Looking you up first. This takes about twenty seconds.";
    static constexpr auto kTellMeLabel = "Tell me more \u2014 type it yourself";
    static constexpr auto kTellMeHint = "Share more in your own words\u2026";
    static constexpr int kExtractedRowsShown = 4;

    // The interview's step, sub-step, client and outside browser, as the controller takes them.
    struct Params : OnboardingQAController::Params {
        // Called with the done turn; may delete the card.
        std::function<void(const QANextResponse& done)> onDone;
    };

    explicit OnboardingQACard(Params params, QWidget* parent = nullptr);
    ~OnboardingQACard() override;

    [[nodiscard]] OnboardingQAController* controller() const { return m_controller; }

    // The view on screen: "loading", "error", "done" or "question".
    [[nodiscard]] QString viewName() const { return m_viewName; }
    [[nodiscard]] const QList<QPointer<QuestionOptionPill>>& chips() const { return m_chips; }
    // The footer's Continue of a select question, absent while the answer is being sent.
    [[nodiscard]] PrimaryButton* continueButton() const;
    // Send of the open free-text box.
    [[nodiscard]] PrimaryButton* sendButton() const;

private:
    void refresh();
    void rebuild();
    void updateInPlace();
    [[nodiscard]] QWidget* loadingView();
    [[nodiscard]] QWidget* errorView(const QString& error);
    [[nodiscard]] QWidget* doneView(const QANextResponse& turn);
    [[nodiscard]] QWidget* questionView(const QANextResponse& turn);
    [[nodiscard]] QWidget* connectView(const QString& provider);
    [[nodiscard]] QWidget* freeTextView();

    Params m_params;
    OnboardingQAController* m_controller = nullptr;
    CleanContainer* m_frame = nullptr;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_view = nullptr;
    QString m_viewName;
    // What the shown view was built from; a change of anything else updates it in place.
    QString m_builtFrom;
    int m_turnSerial = 0;
    QList<QPointer<QuestionOptionPill>> m_chips;
    QPointer<PrimaryButton> m_continue;
    QPointer<PrimaryButton> m_send;
};
