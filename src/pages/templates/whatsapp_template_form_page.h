#pragma once

#include "state/templates/whatsapp_template_draft.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class ElegantSwitch;
class ElegantTextField;
class PrimaryButton;
class QVBoxLayout;
class StyledTextLabel;
class TemplateDropdownField;
class TemplateFormController;

// "/configurations/whatsapp-templates/edit": a new WhatsApp template submitted for WhatsApp's
// review, or an edit of the one the route carries. Name and language are fixed once created,
// the category once approved; an example per blank of the body is asked for; up to three
// buttons. Saving closes the page.
class WhatsAppTemplateFormPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<TemplateFormController> controller;
    };

    explicit WhatsAppTemplateFormPage(Environment environment, QWidget* parent = nullptr);
    ~WhatsAppTemplateFormPage() override;

    [[nodiscard]] TemplateFormController& controller() const { return *m_env.controller; }
    [[nodiscard]] ElegantTextField* nameField() const { return m_name; }
    [[nodiscard]] ElegantTextField* bodyField() const { return m_body; }
    [[nodiscard]] QList<ElegantTextField*> exampleFields() const
    {
        return m_exampleFields.values();
    }
    [[nodiscard]] ElegantTextField* exampleField(qint64 index) const
    {
        return m_exampleFields.value(index);
    }
    [[nodiscard]] TemplateDropdownField* languageField() const { return m_language; }
    [[nodiscard]] TemplateDropdownField* categoryField() const { return m_category; }
    // The draft as the form holds it now.
    [[nodiscard]] const WhatsAppTemplateDraft& draft() const { return m_draft; }

    // "Add a blank" on the body.
    void insertBlank();
    void addButton(WhatsAppButtonKind kind);
    void removeButton(int index);
    void setHeaderOn(bool on);
    void setFooterOn(bool on);
    // Validates the fields, then hands the draft to the controller.
    void submit();

private:
    void onBodyChanged();
    void rebuildExamples();
    void rebuildButtons();
    void refreshSubmit();
    [[nodiscard]] QWidget* buildButtonCard(int index);

    Environment m_env;
    WhatsAppTemplateDraft m_draft;
    ElegantTextField* m_name = nullptr;
    ElegantTextField* m_body = nullptr;
    ElegantTextField* m_header = nullptr;
    ElegantTextField* m_footer = nullptr;
    ElegantSwitch* m_headerSwitch = nullptr;
    ElegantSwitch* m_footerSwitch = nullptr;
    StyledTextLabel* m_headerSubtitle = nullptr;
    StyledTextLabel* m_footerSubtitle = nullptr;
    TemplateDropdownField* m_language = nullptr;
    TemplateDropdownField* m_category = nullptr;
    QWidget* m_examples = nullptr;
    QMap<qint64, ElegantTextField*> m_exampleFields;
    QWidget* m_buttons = nullptr;
    QWidget* m_addButton = nullptr;
    QList<QList<ElegantTextField*>> m_buttonFields;
    QVBoxLayout* m_submitSlot = nullptr;
    QPointer<PrimaryButton> m_submit;
};
