#include "pages/templates/template_form_pages.h"

#include "pages/templates/template_form_parts.h"
#include "state/templates/template_form_controller.h"
#include "state/templates/template_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kTemplateFormBlanksLine = u"Use {{1}}, {{2}} etc. for personalised blanks."_s;

QString templateFormRequired(const QString& text, const QString& message)
{
    return text.trimmed().isEmpty() ? message : QString();
}

void templateFormClear(QWidget* rows)
{
    while (QLayoutItem* item = rows->layout()->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

QWidget* templateFormRows()
{
    auto* rows = new QWidget;
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    return rows;
}

} // namespace

TemplateFormPage::TemplateFormPage(Environment environment, const QString& newTitle,
                                   const QString& editTitle, const QString& nameHint,
                                   QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    Q_ASSERT(m_env.controller);
    m_env.controller->setParent(this);
    TemplateFormController* c = m_env.controller.get();
    const bool editing = c->isEdit();
    auto* body = new QWidget;
    m_column = TemplateFormParts::column(body);
    m_name = TemplateFormParts::field(u"Template name"_s, nameHint);
    m_name->setObjectName(u"templateNameField"_s);
    m_name->setValidator(
        [](const QString& text) { return templateFormRequired(text, u"Please enter a name"_s); });
    if (editing) {
        m_name->setText(c->editing()->templateName());
        m_name->setReadOnly(true);
        m_name->setEnabled(false);
    }
    m_language = new TemplateDropdownField({u"Language"_s,
                                            TemplateRules::languages(),
                                            editing ? c->editing()->language() : u"en"_s,
                                            editing,
                                            QString(),
                                            QString(),
                                            {}});
    m_language->setObjectName(u"templateLanguage"_s);
    m_column->addWidget(
        TemplateFormParts::section(u"Template details"_s, {}, {m_name, m_language}));
    m_submitSlot = new QVBoxLayout;
    TemplateFormParts::frame(this, editing ? editTitle : newTitle, body);
    connect(c, &TemplateFormController::changed, this, &TemplateFormPage::refreshSubmit);
    TemplateFormParts::followSaving(this, c);
}

TemplateFormPage::~TemplateFormPage() = default;

QString TemplateFormPage::language() const
{
    return m_language->value().isEmpty() ? u"en"_s : m_language->value();
}

void TemplateFormPage::finish(QList<QWidget*> cards)
{
    for (QWidget* card : cards) {
        m_column->addWidget(card);
    }
    m_column->addLayout(m_submitSlot);
    m_column->addStretch(1);
    refreshSubmit();
}

void TemplateFormPage::refreshSubmit()
{
    QPointer<TemplateFormPage> self(this);
    TemplateFormParts::placeSubmit(m_submit, m_submitSlot,
                                   controller().isEdit() ? u"Save changes"_s : u"Create template"_s,
                                   controller().isSaving(), [self] {
                                       if (self) {
                                           self->submit();
                                       }
                                   });
}

void TemplateFormPage::submit()
{
    QList<ElegantTextField*> fields = validatedFields();
    if (!controller().isEdit()) {
        fields.prepend(m_name);
    }
    // Nothing is checked while a save runs.
    if (!controller().isSaving() && TemplateFormParts::validateAll(fields)) {
        save();
    }
}

EmailTemplateFormPage::EmailTemplateFormPage(Environment environment, QWidget* parent)
    : TemplateFormPage(std::move(environment), u"New email template"_s, u"Edit email template"_s,
                       u"e.g. welcome-new-customer"_s, parent)
{
    setObjectName(u"EmailTemplateFormPage"_s);
    const std::optional<MessageTemplate>& editing = controller().editing();
    m_subject = TemplateFormParts::field(u"Subject"_s, u"e.g. Your order {{1}} is on its way"_s);
    m_subject->setObjectName(u"templateSubjectField"_s);
    m_subject->setValidator([](const QString& text) {
        return templateFormRequired(text, u"Please enter a subject"_s);
    });
    m_body = TemplateFormParts::field(u"Body"_s, u"Hi {{1}}, your order is ready."_s, {}, 4, 8);
    m_body->setObjectName(u"templateBodyField"_s);
    m_body->setTextCapitalization(ElegantTextField::Capitalization::sentences);
    m_body->setValidator([](const QString& text) {
        return templateFormRequired(text, u"Please enter some body text"_s);
    });
    if (editing) {
        try {
            m_subject->setText(editing->emailSubject().value_or(QString()));
            m_body->setText(editing->emailBody().value_or(QString()));
        } catch (const std::exception&) {
        }
    }
    ElegantTextField* bodyField = m_body;
    auto* blank = TemplateFormParts::textAction(
        u"Add a blank"_s, [bodyField] { TemplateFormParts::insertBlank(bodyField); });
    auto* blankRow = new QWidget;
    auto* blankLine = new QHBoxLayout(blankRow);
    blankLine->setContentsMargins(0, 0, 0, 0);
    blankLine->addWidget(blank);
    blankLine->addStretch(1);
    finish({TemplateFormParts::section(u"Email content"_s, kTemplateFormBlanksLine,
                                       {m_subject, m_body, blankRow})});
}

QList<ElegantTextField*> EmailTemplateFormPage::validatedFields() const
{
    return {m_subject, m_body};
}

void EmailTemplateFormPage::save()
{
    AsyncErrors::detach(controller().submitEmail(
        {nameField()->text(), language(), m_subject->text(), m_body->text()}));
}

SmsTemplateFormPage::SmsTemplateFormPage(Environment environment, QWidget* parent)
    : TemplateFormPage(std::move(environment), u"New SMS template"_s, u"Edit SMS template"_s,
                       u"e.g. order-confirmation"_s, parent)
{
    setObjectName(u"SmsTemplateFormPage"_s);
    const std::optional<MessageTemplate>& editing = controller().editing();
    m_text = TemplateFormParts::field(
        u"Message text"_s, u"Hi {{1}}, your order {{2}} is confirmed."_s,
        u"Each SMS is about 160 characters. Longer messages split across multiple parts."_s, 3, 5);
    m_text->setObjectName(u"templateTextField"_s);
    m_text->setTextCapitalization(ElegantTextField::Capitalization::sentences);
    m_text->setValidator([](const QString& text) {
        return templateFormRequired(text, u"Please enter the message text"_s);
    });
    m_dlt = TemplateFormParts::field(u"DLT template ID"_s, u"e.g. 1234567890123456789"_s,
                                     u"From your DLT registration. SMS in India cannot go out "
                                     u"without it."_s);
    m_dlt->setObjectName(u"templateDltField"_s);
    m_dlt->setKeyboardType(ElegantTextField::KeyboardType::number);
    m_entity = TemplateFormParts::field(u"Principal entity ID (optional)"_s, u"e.g. 1234567890"_s,
                                        u"Your TRAI-registered entity ID, if required by your "
                                        u"telco."_s);
    m_entity->setObjectName(u"templateEntityField"_s);
    m_entity->setKeyboardType(ElegantTextField::KeyboardType::number);
    if (editing) {
        try {
            m_text->setText(editing->smsText().value_or(QString()));
            m_dlt->setText(editing->dltTemplateId().value_or(QString()));
            m_entity->setText(editing->principleEntityId().value_or(QString()));
        } catch (const std::exception&) {
        }
    }
    ElegantTextField* textField = m_text;
    auto* blank = TemplateFormParts::textAction(
        u"Add a blank"_s, [textField] { TemplateFormParts::insertBlank(textField); });
    auto* blankRow = new QWidget;
    auto* blankLine = new QHBoxLayout(blankRow);
    blankLine->setContentsMargins(0, 0, 0, 0);
    blankLine->addWidget(blank);
    blankLine->addStretch(1);
    finish({TemplateFormParts::section(u"Message"_s, kTemplateFormBlanksLine, {m_text, blankRow}),
            TemplateFormParts::section(u"DLT registration"_s,
                                       u"Required by TRAI to send SMS in India. You can save "
                                       u"without these and add them later."_s,
                                       {m_dlt, m_entity})});
}

QList<ElegantTextField*> SmsTemplateFormPage::validatedFields() const
{
    return {m_text};
}

void SmsTemplateFormPage::save()
{
    AsyncErrors::detach(controller().submitSms(
        {nameField()->text(), language(), m_text->text(), m_dlt->text(), m_entity->text()}));
}

VoiceTemplateFormPage::VoiceTemplateFormPage(Environment environment, QWidget* parent)
    : TemplateFormPage(std::move(environment), u"New voice template"_s, u"Edit voice template"_s,
                       u"e.g. appointment-reminder"_s, parent)
{
    setObjectName(u"VoiceTemplateFormPage"_s);
    const std::optional<MessageTemplate>& editing = controller().editing();
    m_persona = TemplateFormParts::field(
        u"Who the caller is"_s,
        u"Friendly clinic receptionist confirming tomorrow's appointments"_s,
        u"This shapes how the AI introduces itself and speaks on the call."_s, 2, 3);
    m_persona->setObjectName(u"templatePersonaField"_s);
    m_persona->setTextCapitalization(ElegantTextField::Capitalization::sentences);
    if (editing) {
        try {
            m_persona->setText(editing->voicePersona().value_or(QString()));
            m_questions = editing->voiceQuestionnaire();
            m_details = editing->voiceCallerInputsDefaults();
        } catch (const std::exception&) {
        }
    }
    if (m_questions.isEmpty()) {
        m_questions.append(QString());
    }
    m_questionRows = templateFormRows();
    m_detailRows = templateFormRows();
    QPointer<VoiceTemplateFormPage> self(this);
    auto* addQuestion = TemplateFormParts::textAction(u"Add a question"_s, [self] {
        if (self) {
            self->addQuestion();
        }
    });
    addQuestion->setObjectName(u"templateAddQuestion"_s);
    auto* addDetail = TemplateFormParts::textAction(u"Add a detail"_s, [self] {
        if (self) {
            self->addDetail();
        }
    });
    addDetail->setObjectName(u"templateAddDetail"_s);
    const auto leftAligned = [](QWidget* action) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(action);
        line->addStretch(1);
        return row;
    };
    rebuildQuestions();
    rebuildDetails();
    finish({TemplateFormParts::section(
                u"Who is calling"_s,
                u"Describes the caller so the AI sounds right for your business."_s, {m_persona}),
            TemplateFormParts::section(u"Questions to ask"_s,
                                       u"The AI works through these questions during the call."_s,
                                       {m_questionRows, leftAligned(addQuestion)}),
            TemplateFormParts::section(
                u"Details to include on every call (optional)"_s,
                u"Standard details the AI can mention, like your business name or hours."_s,
                {m_detailRows, leftAligned(addDetail)})});
}

QList<ElegantTextField*> VoiceTemplateFormPage::validatedFields() const
{
    return {};
}

void VoiceTemplateFormPage::addQuestion()
{
    m_questions.append(QString());
    rebuildQuestions();
}

void VoiceTemplateFormPage::removeQuestion(int index)
{
    // The form always keeps one question row.
    if (m_questions.size() < 2 || index < 0 || index >= m_questions.size()) {
        return;
    }
    m_questions.removeAt(index);
    rebuildQuestions();
}

void VoiceTemplateFormPage::addDetail()
{
    m_details.append(std::pair<QString, QString>());
    rebuildDetails();
}

void VoiceTemplateFormPage::removeDetail(int index)
{
    if (index < 0 || index >= m_details.size()) {
        return;
    }
    m_details.removeAt(index);
    rebuildDetails();
}

void VoiceTemplateFormPage::rebuildQuestions()
{
    templateFormClear(m_questionRows);
    m_questionFields.clear();
    m_removableQuestions = 0;
    for (int i = 0; i < m_questions.size(); ++i) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* question =
            TemplateFormParts::field(u"Question "_s + QString::number(i + 1),
                                     u"e.g. Can you confirm your appointment is still on?"_s);
        question->setTextCapitalization(ElegantTextField::Capitalization::sentences);
        question->setText(m_questions.at(i));
        question->setObjectName(u"templateQuestion"_s + QString::number(i + 1));
        connect(question, &ElegantTextField::textEdited, this,
                [this, i](const QString& text) { m_questions[i] = text; });
        m_questionFields.append(question);
        line->addWidget(question, 1);
        if (m_questions.size() >= 2) {
            auto* remove = new TopBarIconButton(AppIcons::close, u"Remove question"_s, this,
                                                [this, i] { removeQuestion(i); });
            remove->setObjectName(u"templateRemoveQuestion"_s);
            line->addWidget(remove, 0, Qt::AlignVCenter);
            ++m_removableQuestions;
        }
        m_questionRows->layout()->addWidget(row);
    }
}

void VoiceTemplateFormPage::rebuildDetails()
{
    templateFormClear(m_detailRows);
    for (int i = 0; i < m_details.size(); ++i) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* label = TemplateFormParts::field(u"Label"_s, u"e.g. business name"_s);
        label->setText(m_details.at(i).first);
        connect(label, &ElegantTextField::textEdited, this,
                [this, i](const QString& text) { m_details[i].first = text; });
        auto* value = TemplateFormParts::field(u"Value"_s, u"e.g. Sunrise Dental Clinic"_s);
        value->setText(m_details.at(i).second);
        connect(value, &ElegantTextField::textEdited, this,
                [this, i](const QString& text) { m_details[i].second = text; });
        auto* remove = new TopBarIconButton(AppIcons::close, u"Remove detail"_s, this,
                                            [this, i] { removeDetail(i); });
        remove->setObjectName(u"templateRemoveDetail"_s);
        line->addWidget(label, 1);
        line->addWidget(value, 1);
        line->addWidget(remove, 0, Qt::AlignVCenter);
        m_detailRows->layout()->addWidget(row);
    }
}

void VoiceTemplateFormPage::save()
{
    AsyncErrors::detach(controller().submitVoice(
        {nameField()->text(), language(), m_persona->text(), m_questions, m_details}));
}
