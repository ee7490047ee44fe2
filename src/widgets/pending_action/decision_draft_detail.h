#pragma once

#include "models/widget_action_queue.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;
class RecipientAsk;

// The body of a decision draft: while the assistant waits for a channel ("options" phase) the
// situation and one button per channel, each asking the service to compose a draft and then
// reloading; otherwise the drafted message, an ask for a missing phone number or e-mail
// address, the outcome of a placed call, an ambiguity check, the rules behind the draft and
// Decline, Refine, Approve. The phase only changes when the host reloads with a new payload.
// Its own state (the ambiguity choice, errors, the transcript flag, a recipient entry) outlives
// setInputs(), so a host keeps one instance for the life of its action.
class DecisionDraftDetail final : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    struct Inputs {
        QString actionId;
        Json payload = Json::object();
        QMap<QString, QString> decisionLabels;
        // The host submits: channel buttons, ambiguity choices and the action row are disabled.
        bool hostBusy = false;
        bool showActions = true;
        // Runs the approval (the host keeps its own busy flag while it runs).
        std::function<void(std::optional<QString> chosenChannel)> approve;
        std::function<QCoro::Task<void>()> decline;
        std::function<QCoro::Task<void>()> refine;
        std::function<QCoro::Task<void>()> reload;
    };

    // The calls the detail makes, run by its host; a call the host leaves empty fails.
    struct Environment {
        // Asks the service to compose the draft for a channel.
        std::function<QCoro::Task<void>(QString actionId, QString channel)> compose;
        // Saves a contact detail of the draft's recipient; completes with nothing once saved,
        // else with the text of the failure: the server's own words, or empty without them.
        std::function<QCoro::Task<std::optional<QString>>(
            QString contactId, std::optional<QString> email, std::optional<QString> phone,
            std::optional<QString> adoptedFrom)>
            updateContact;
        // Opens an in-app route (default: NavigationSink::push).
        std::function<void(const QString& location)> push;
    };

    explicit DecisionDraftDetail(Inputs inputs, Environment environment = {},
                                 QWidget* parent = nullptr);
    ~DecisionDraftDetail() override;

    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const std::optional<QString>& ambiguityChoice() const
    {
        return m_ambiguityChoice;
    }
    // The choice while the current ambiguity still offers it.
    [[nodiscard]] std::optional<QString> effectiveAmbiguityChoice() const;
    [[nodiscard]] const std::optional<QString>& composeError() const { return m_composeError; }
    [[nodiscard]] const std::optional<QString>& recipientError() const { return m_recipientError; }
    [[nodiscard]] RecipientAsk* recipientAsk() const;

    // The flows, also run by the controls.
    QCoro::Task<void> pickChannel(ActionOption option);
    QCoro::Task<void> supplyRecipient(std::optional<QString> phone, std::optional<QString> email,
                                      std::optional<QString> adoptedFrom);

private:
    void rebuild();
    [[nodiscard]] QWidget* buildOptionsView();
    [[nodiscard]] QWidget* buildDraftedView();
    [[nodiscard]] QWidget* buildDecisionLinks(const QString& label);
    [[nodiscard]] QWidget* buildActionRow();
    [[nodiscard]] bool ambiguityResolved() const;
    void handleRecipientCancel();
    void setBusy(bool busy);

    Inputs m_inputs;
    Environment m_env;
    std::optional<QString> m_ambiguityChoice;
    bool m_busy = false;
    std::optional<QString> m_composeError;
    std::optional<QString> m_recipientError;
    bool m_transcriptExpanded = false;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_content = nullptr;
    // Kept across rebuilds while the same detail is missing, so the entry survives.
    QPointer<RecipientAsk> m_recipientAsk;
};
