#include "state/templates/template_form_controller.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList templateFormVariables(const QString& text)
{
    QStringList variables;
    for (const qint64 index : TemplateRules::extractPlaceholderIndices(text)) {
        variables.append(QString::number(index));
    }
    return variables;
}

// A submission that sends nothing.
QCoro::Task<void> templateFormDone()
{
    co_return;
}

} // namespace

TemplateFormController::TemplateFormController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_channel(inputs.channel)
    , m_editing(std::move(inputs.editing))
    , m_service(std::move(inputs.service))
{
}

TemplateFormController::~TemplateFormController() = default;

bool TemplateFormController::categoryLocked() const
{
    return m_editing && m_editing->status() == MessageTemplateStatus::approved;
}

template <typename Call>
QCoro::Task<void> TemplateFormController::runSave(Call call, QString successText)
{
    auto saving = m_save.run(std::move(call));
    Q_EMIT changed();
    auto outcome = co_await std::move(saving);
    if (outcome.dropped()) {
        co_return;
    }
    Q_EMIT changed();
    if (outcome.failed()) {
        Q_EMIT feedback(Feedback::error, TemplateRules::extractErrorMessage(
                                             TemplateRules::failureText(outcome.error())));
        co_return;
    }
    Q_EMIT feedback(Feedback::success, successText);
    Q_EMIT saved();
    co_return;
}

QCoro::Task<void> TemplateFormController::submitWhatsApp(WhatsAppTemplateDraft draft)
{
    if (isSaving()) {
        return templateFormDone();
    }
    if (const auto missing = WhatsAppTemplateRules::firstMissingExample(draft)) {
        Q_EMIT feedback(Feedback::error,
                        u"WhatsApp needs an example for each blank. Please fill in blank "_s +
                            QString::number(*missing) + u"."_s);
        return templateFormDone();
    }
    nlohmann::ordered_json content = WhatsAppTemplateRules::buildContent(draft);
    const QStringList variables = WhatsAppTemplateRules::variables(draft);
    if (!m_editing) {
        const QString name = draft.name.trimmed();
        return runSave(
            [this, draft, content, variables, name] {
                return m_service.createTemplate(draft.category, content, draft.language, name,
                                                variables);
            },
            u"Template submitted to WhatsApp for review."_s);
    }
    const QString id = m_editing->id();
    const std::optional<QString> category =
        categoryLocked() ? std::nullopt : std::optional<QString>(draft.category);
    return runSave(
        [this, id, category, content, variables] {
            return m_service.updateTemplate(id, category, content, variables);
        },
        u"Template updated and sent back to WhatsApp for review."_s);
}

QCoro::Task<void> TemplateFormController::submitEmail(EmailTemplateDraft draft)
{
    if (isSaving()) {
        return templateFormDone();
    }
    const QString subject = draft.subject.trimmed();
    const QString body = draft.body.trimmed();
    const QStringList variables = templateFormVariables(body);
    const QString done = u"Template saved and ready to use."_s;
    if (!m_editing) {
        const QString name = draft.name.trimmed();
        const QString language = draft.language;
        return runSave(
            [this, name, language, subject, body, variables] {
                return m_service.createEmailTemplate(body, language, subject, name, variables);
            },
            done);
    }
    const QString id = m_editing->id();
    return runSave(
        [this, id, subject, body, variables] {
            return m_service.updateEmailTemplate(id, body, subject, variables);
        },
        done);
}

QCoro::Task<void> TemplateFormController::submitSms(SmsTemplateDraft draft)
{
    if (isSaving()) {
        return templateFormDone();
    }
    const QString text = draft.text.trimmed();
    const QString dlt = draft.dltTemplateId.trimmed();
    const QString entity = draft.principalEntityId.trimmed();
    const QStringList variables = templateFormVariables(text);
    const QString done = u"Template saved."_s;
    if (!m_editing) {
        const QString name = draft.name.trimmed();
        const QString language = draft.language;
        const std::optional<QString> dltOrNone =
            dlt.isEmpty() ? std::nullopt : std::optional<QString>(dlt);
        const std::optional<QString> entityOrNone =
            entity.isEmpty() ? std::nullopt : std::optional<QString>(entity);
        return runSave(
            [this, name, language, text, dltOrNone, entityOrNone, variables] {
                return m_service.createSmsTemplate(dltOrNone, language, entityOrNone, name, text,
                                                   variables);
            },
            done);
    }
    // Both ids always go out, empty ones included, so that clearing a field clears the id.
    const QString id = m_editing->id();
    return runSave(
        [this, id, dlt, entity, text, variables] {
            return m_service.updateSmsTemplate(id, dlt, entity, text, variables);
        },
        done);
}

QCoro::Task<void> TemplateFormController::submitVoice(VoiceTemplateDraft draft)
{
    if (isSaving()) {
        return templateFormDone();
    }
    const QString persona = draft.persona.trimmed();
    QStringList questions;
    for (const QString& question : draft.questions) {
        const QString trimmed = question.trimmed();
        if (!trimmed.isEmpty()) {
            questions.append(trimmed);
        }
    }
    if (persona.isEmpty() && questions.isEmpty()) {
        Q_EMIT feedback(Feedback::error,
                        u"Please describe the caller or add at least one question."_s);
        return templateFormDone();
    }
    const QList<std::pair<QString, QString>> details = TemplateRules::callerDefaults(draft.details);
    const QString language = draft.language;
    const QString done = u"Template saved and ready to use."_s;
    if (!m_editing) {
        const QString name = draft.name.trimmed();
        return runSave(
            [this, details, language, persona, questions, name] {
                return m_service.createVoiceTemplate(details, language, persona, questions, name);
            },
            done);
    }
    const QString id = m_editing->id();
    return runSave(
        [this, id, details, language, persona, questions] {
            return m_service.updateVoiceTemplate(id, details, language, persona, questions);
        },
        done);
}
