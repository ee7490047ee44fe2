#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <utility>

class ElegantTextField;
class PrimaryButton;
class QVBoxLayout;
class TemplateDropdownField;
class TemplateFormController;

// The frame the e-mail, SMS and voice template forms share: "Template details" with the name
// (fixed once created) and the language (likewise), the channel's own cards, and the submit
// button ("Create template", "Save changes"). Saving closes the page.
class TemplateFormPage : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<TemplateFormController> controller;
    };

    ~TemplateFormPage() override;

    [[nodiscard]] TemplateFormController& controller() const { return *m_env.controller; }
    [[nodiscard]] ElegantTextField* nameField() const { return m_name; }
    [[nodiscard]] TemplateDropdownField* languageField() const { return m_language; }
    [[nodiscard]] QString language() const;
    // Validates the fields, then saves.
    void submit();

protected:
    TemplateFormPage(Environment environment, const QString& newTitle, const QString& editTitle,
                     const QString& nameHint, QWidget* parent);
    // Adds the channel's cards, then the submit button; called once by the subclass.
    void finish(QList<QWidget*> cards);
    [[nodiscard]] virtual QList<ElegantTextField*> validatedFields() const = 0;
    virtual void save() = 0;

private:
    void refreshSubmit();

    Environment m_env;
    ElegantTextField* m_name = nullptr;
    TemplateDropdownField* m_language = nullptr;
    QVBoxLayout* m_column = nullptr;
    QVBoxLayout* m_submitSlot = nullptr;
    QPointer<PrimaryButton> m_submit;
};

// "/configurations/email-templates/edit".
class EmailTemplateFormPage final : public TemplateFormPage {
    Q_OBJECT
public:
    explicit EmailTemplateFormPage(Environment environment, QWidget* parent = nullptr);

    [[nodiscard]] ElegantTextField* subjectField() const { return m_subject; }
    [[nodiscard]] ElegantTextField* bodyField() const { return m_body; }

private:
    [[nodiscard]] QList<ElegantTextField*> validatedFields() const override;
    void save() override;

    ElegantTextField* m_subject = nullptr;
    ElegantTextField* m_body = nullptr;
};

// "/configurations/sms-templates/edit". The carrier's ids may be left for later.
class SmsTemplateFormPage final : public TemplateFormPage {
    Q_OBJECT
public:
    explicit SmsTemplateFormPage(Environment environment, QWidget* parent = nullptr);

    [[nodiscard]] ElegantTextField* textField() const { return m_text; }
    [[nodiscard]] ElegantTextField* dltField() const { return m_dlt; }
    [[nodiscard]] ElegantTextField* entityField() const { return m_entity; }

private:
    [[nodiscard]] QList<ElegantTextField*> validatedFields() const override;
    void save() override;

    ElegantTextField* m_text = nullptr;
    ElegantTextField* m_dlt = nullptr;
    ElegantTextField* m_entity = nullptr;
};

// "/configurations/voice-templates/edit": who is calling, the questions to ask (one row at
// least) and the details to mention on every call.
class VoiceTemplateFormPage final : public TemplateFormPage {
    Q_OBJECT
public:
    explicit VoiceTemplateFormPage(Environment environment, QWidget* parent = nullptr);

    [[nodiscard]] ElegantTextField* personaField() const { return m_persona; }
    [[nodiscard]] const QStringList& questions() const { return m_questions; }
    [[nodiscard]] const QList<std::pair<QString, QString>>& details() const { return m_details; }
    [[nodiscard]] QList<ElegantTextField*> questionFields() const { return m_questionFields; }
    [[nodiscard]] int removableQuestionCount() const { return m_removableQuestions; }

    void addQuestion();
    void removeQuestion(int index);
    void addDetail();
    void removeDetail(int index);

private:
    [[nodiscard]] QList<ElegantTextField*> validatedFields() const override;
    void save() override;
    void rebuildQuestions();
    void rebuildDetails();

    ElegantTextField* m_persona = nullptr;
    QWidget* m_questionRows = nullptr;
    QWidget* m_detailRows = nullptr;
    QStringList m_questions;
    QList<std::pair<QString, QString>> m_details;
    QList<ElegantTextField*> m_questionFields;
    int m_removableQuestions = 0;
};
