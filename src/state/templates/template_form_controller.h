#pragma once

#include "models/message_template.h"
#include "services/net/request_scope.h"
#include "services/rest/messaging/message_template_service.h"
#include "state/templates/template_rules.h"
#include "state/templates/whatsapp_template_draft.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>
#include <utility>

// What the e-mail form sends.
struct EmailTemplateDraft {
    QString name;
    QString language = QStringLiteral("en");
    QString subject;
    QString body;
};

// What the SMS form sends.
struct SmsTemplateDraft {
    QString name;
    QString language = QStringLiteral("en");
    QString text;
    QString dltTemplateId;
    QString principalEntityId;
};

// What the voice form sends: the questions and the detail rows (label, value) as typed.
struct VoiceTemplateDraft {
    QString name;
    QString language = QStringLiteral("en");
    QString persona;
    QStringList questions;
    QList<std::pair<QString, QString>> details;
};

// The save of one template form (WhatsApp, e-mail, SMS or voice), new or editing the template
// it was opened with. The page validates its fields first; the controller checks what spans
// fields (an example per blank, a caller or a question), sends, and announces the toast and,
// on success, saved(). One save at a time: isSaving() is the busy flag, and a submit while one
// runs does nothing. A reply from which no template is read counts as a success; a reply that
// names a failure does not.
//
// Lifetime: owned by the page. Destroying it aborts the save in flight; nothing is announced
// after.
class TemplateFormController final : public QObject {
    Q_OBJECT
public:
    enum class Feedback { success, error };
    Q_ENUM(Feedback)

    struct Inputs {
        TemplateChannel channel = TemplateChannel::email;
        // Absent for a new template.
        std::optional<MessageTemplate> editing = {};
        MessageTemplateService service = {};
    };

    explicit TemplateFormController(Inputs inputs, QObject* parent = nullptr);
    ~TemplateFormController() override;

    [[nodiscard]] TemplateChannel channel() const { return m_channel; }
    [[nodiscard]] bool isEdit() const { return m_editing.has_value(); }
    [[nodiscard]] const std::optional<MessageTemplate>& editing() const { return m_editing; }
    [[nodiscard]] bool isSaving() const { return m_save.isPending(); }
    // An approved WhatsApp template keeps its category.
    [[nodiscard]] bool categoryLocked() const;

    // saved() tells a success.
    QCoro::Task<void> submitWhatsApp(WhatsAppTemplateDraft draft);
    QCoro::Task<void> submitEmail(EmailTemplateDraft draft);
    QCoro::Task<void> submitSms(SmsTemplateDraft draft);
    QCoro::Task<void> submitVoice(VoiceTemplateDraft draft);

Q_SIGNALS:
    void changed();
    void feedback(TemplateFormController::Feedback kind, const QString& text);
    // After the success toast: the page closes.
    void saved();

private:
    template <typename Call> QCoro::Task<void> runSave(Call call, QString successText);

    TemplateChannel m_channel;
    std::optional<MessageTemplate> m_editing;
    MessageTemplateService m_service;
    PendingRequest m_save;
};
