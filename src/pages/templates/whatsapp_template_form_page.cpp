#include "pages/templates/whatsapp_template_form_page.h"

#include "pages/templates/template_form_parts.h"
#include "state/templates/template_form_controller.h"
#include "state/templates/template_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/form_card.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

AppIcon whatsAppKindIcon(WhatsAppButtonKind kind)
{
    switch (kind) {
    case WhatsAppButtonKind::quickReply:
        return AppIcons::messageSquare;
    case WhatsAppButtonKind::url:
        return AppIcons::link;
    case WhatsAppButtonKind::phone:
        break;
    }
    return AppIcons::smartphone;
}

// A switch section of the form: title, subtitle while off, the switch, and the field below.
QWidget* whatsAppToggleSection(const QString& title, const QString& subtitle, ElegantSwitch* toggle,
                               StyledTextLabel** subtitleLabel, ElegantTextField* field)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new StyledTextLabel(title, TextStyles::rowHeading, AppTheme::txtPrimary));
    *subtitleLabel = new StyledTextLabel(subtitle, TextStyles::cardText, AppTheme::txtSecondary);
    texts->addWidget(*subtitleLabel);
    head->addLayout(texts, 1);
    toggle->setAccessibleName(title);
    head->addWidget(toggle, 0, Qt::AlignVCenter);
    column->addLayout(head);
    column->addWidget(field);
    return new FormCard(inner);
}

} // namespace

WhatsAppTemplateFormPage::WhatsAppTemplateFormPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    Q_ASSERT(m_env.controller);
    m_env.controller->setParent(this);
    setObjectName(u"WhatsAppTemplateFormPage"_s);
    TemplateFormController* c = m_env.controller.get();
    m_draft = WhatsAppTemplateRules::initialDraft(c->editing());
    const bool editing = c->isEdit();
    QPointer<WhatsAppTemplateFormPage> self(this);

    auto* body = new QWidget;
    auto* column = TemplateFormParts::column(body);
    if (editing && c->editing()->status() == MessageTemplateStatus::approved) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        line->addWidget(new LineIconView(AppIcons::triangleExclamationPoint, 18,
                                         [](const QWidget* w) { return AppTheme::warningClr(w); }),
                        0, Qt::AlignTop);
        auto* text = new StyledTextLabel(
            u"Editing an approved template sends it back to WhatsApp for review."_s,
            TextStyles::cardText);
        text->setWordWrap(true);
        text->setObjectName(u"templateEditBanner"_s);
        line->addWidget(text, 1);
        column->addWidget(new ElegantCard(row));
    }

    // Name.
    m_name = TemplateFormParts::field(u"Name"_s, u"order_confirmation"_s,
                                      u"Lowercase letters, numbers and underscores only. That's "
                                      u"WhatsApp's rule."_s);
    m_name->setObjectName(u"templateNameField"_s);
    m_name->setText(m_draft.name);
    if (editing) {
        m_name->setReadOnly(true);
        m_name->setEnabled(false);
    } else {
        m_name->setInputFormatters({[](const QString&, const QString& after) {
            return TemplateRules::keepNameCharacters(after);
        }});
        m_name->setValidator(
            [](const QString& text) { return WhatsAppTemplateRules::nameError(text); });
    }
    connect(m_name, &ElegantTextField::textEdited, this,
            [this](const QString& text) { m_draft.name = text; });
    column->addWidget(TemplateFormParts::section(u"Template name"_s, {}, {m_name}));

    // Language and category.
    m_language = new TemplateDropdownField(
        {u"Language"_s, TemplateRules::languages(), m_draft.language, editing,
         u"WhatsApp doesn't allow changing a template's language after it's created."_s, QString(),
         [this](const QString& value) { m_draft.language = value.isEmpty() ? u"en"_s : value; }});
    QList<std::pair<QString, QString>> categories;
    for (const auto& [value, name, helper] : WhatsAppTemplateRules::categories()) {
        categories.append({value, name});
    }
    m_category = new TemplateDropdownField(
        {u"Category"_s, categories, m_draft.category, c->categoryLocked(),
         u"WhatsApp doesn't allow changing an approved template's category."_s,
         WhatsAppTemplateRules::categoryHelper(m_draft.category), [this](const QString& value) {
             m_draft.category = value.isEmpty() ? u"UTILITY"_s : value;
             m_category->setHelper(WhatsAppTemplateRules::categoryHelper(m_draft.category));
         }});
    m_category->setObjectName(u"templateCategory"_s);
    m_language->setObjectName(u"templateLanguage"_s);
    column->addWidget(
        TemplateFormParts::section(u"Language and category"_s, {}, {m_language, m_category}));

    // Body and its examples.
    m_body =
        TemplateFormParts::field({}, u"Hello {{1}}, your order {{2}} is confirmed."_s, {}, 3, 5);
    m_body->setAccessibleName(u"Message body"_s);
    m_body->setObjectName(u"templateBodyField"_s);
    m_body->setTextCapitalization(ElegantTextField::Capitalization::sentences);
    m_body->setText(m_draft.body);
    m_body->setValidator(
        [](const QString& text) { return WhatsAppTemplateRules::bodyError(text); });
    connect(m_body, &ElegantTextField::textEdited, this, [this](const QString& text) {
        m_draft.body = text;
        onBodyChanged();
    });
    m_examples = new QWidget;
    new QVBoxLayout(m_examples);
    m_examples->layout()->setContentsMargins(0, 0, 0, 0);
    m_examples->layout()->setSpacing(10);
    column->addWidget(
        TemplateFormParts::section(u"Message body"_s, {}, {m_body, m_examples},
                                   TemplateFormParts::textAction(u"Add a blank"_s, [self] {
                                       if (self) {
                                           self->insertBlank();
                                       }
                                   })));

    // Header and footer.
    m_header = TemplateFormParts::field(u"Header text"_s, u"Order update"_s);
    m_header->setMaxLength(WhatsAppTemplateRules::kMaxHeaderLength);
    m_header->setText(m_draft.header);
    connect(m_header, &ElegantTextField::textEdited, this,
            [this](const QString& text) { m_draft.header = text; });
    m_headerSwitch = new ElegantSwitch(m_draft.headerOn);
    connect(m_headerSwitch, &ElegantSwitch::toggled, this, &WhatsAppTemplateFormPage::setHeaderOn);
    column->addWidget(whatsAppToggleSection(u"Header (optional)"_s,
                                            u"A short title shown above the body"_s, m_headerSwitch,
                                            &m_headerSubtitle, m_header));
    m_footer = TemplateFormParts::field(u"Footer text"_s, u"Reply STOP to unsubscribe"_s);
    m_footer->setMaxLength(WhatsAppTemplateRules::kMaxHeaderLength);
    m_footer->setText(m_draft.footer);
    connect(m_footer, &ElegantTextField::textEdited, this,
            [this](const QString& text) { m_draft.footer = text; });
    m_footerSwitch = new ElegantSwitch(m_draft.footerOn);
    connect(m_footerSwitch, &ElegantSwitch::toggled, this, &WhatsAppTemplateFormPage::setFooterOn);
    column->addWidget(whatsAppToggleSection(u"Footer (optional)"_s,
                                            u"A short note shown below the body"_s, m_footerSwitch,
                                            &m_footerSubtitle, m_footer));
    setHeaderOn(m_draft.headerOn);
    setFooterOn(m_draft.footerOn);

    // Buttons.
    m_buttons = new QWidget;
    new QVBoxLayout(m_buttons);
    m_buttons->layout()->setContentsMargins(0, 0, 0, 0);
    m_buttons->layout()->setSpacing(10);
    auto addHolder = std::make_shared<QPointer<QWidget>>();
    m_addButton = TemplateFormParts::textAction(u"Add button"_s, [this, self, addHolder] {
        const QPointer<QWidget> anchor = *addHolder;
        if (!self || !anchor) {
            return;
        }
        QList<ElegantPopupItem> items;
        for (const WhatsAppButtonKind kind :
             {WhatsAppButtonKind::quickReply, WhatsAppButtonKind::url, WhatsAppButtonKind::phone}) {
            ElegantPopupItem item;
            item.value = int(kind);
            item.label = WhatsAppTemplateRules::kindLabel(kind);
            item.icon = whatsAppKindIcon(kind);
            items.append(item);
        }
        ElegantPopupOptions options;
        options.align = PopupAlign::end;
        showElegantPopup(
            anchor, std::move(items), this,
            [this](const QVariant& value) { addButton(WhatsAppButtonKind(value.toInt())); },
            options);
    });
    *addHolder = m_addButton;
    m_addButton->setObjectName(u"templateAddButton"_s);
    column->addWidget(
        TemplateFormParts::section(u"Buttons (optional)"_s, {}, {m_buttons}, m_addButton));

    m_submitSlot = new QVBoxLayout;
    column->addLayout(m_submitSlot);
    column->addStretch(1);

    TemplateFormParts::frame(this, editing ? u"Edit template"_s : u"New template"_s, body);

    connect(c, &TemplateFormController::changed, this, &WhatsAppTemplateFormPage::refreshSubmit);
    TemplateFormParts::followSaving(this, c);
    rebuildExamples();
    rebuildButtons();
    refreshSubmit();
}

WhatsAppTemplateFormPage::~WhatsAppTemplateFormPage() = default;

void WhatsAppTemplateFormPage::insertBlank()
{
    TemplateFormParts::insertBlank(m_body);
    m_draft.body = m_body->text();
    onBodyChanged();
}

void WhatsAppTemplateFormPage::onBodyChanged()
{
    const QList<qint64> indices = TemplateRules::extractPlaceholderIndices(m_draft.body);
    if (indices == m_draft.examples.keys()) {
        return;
    }
    QMap<qint64, QString> kept;
    for (const qint64 index : indices) {
        kept.insert(index, m_draft.examples.value(index));
    }
    m_draft.examples = kept;
    rebuildExamples();
}

void WhatsAppTemplateFormPage::rebuildExamples()
{
    auto* layout = static_cast<QVBoxLayout*>(m_examples->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_exampleFields.clear();
    m_examples->setVisible(!m_draft.examples.isEmpty());
    if (m_draft.examples.isEmpty()) {
        return;
    }
    auto* caption = new StyledTextLabel(
        u"Example values for each blank (WhatsApp needs these to review your template)"_s,
        TextStyles::note, AppTheme::txtSecondary);
    caption->setWordWrap(true);
    layout->addWidget(caption);
    for (auto it = m_draft.examples.cbegin(); it != m_draft.examples.cend(); ++it) {
        const qint64 index = it.key();
        auto* example = TemplateFormParts::field(
            u"Blank {{"_s + QString::number(index) + u"}} example"_s, u"e.g. Priya"_s);
        example->setText(it.value());
        example->setObjectName(u"templateExample"_s + QString::number(index));
        connect(example, &ElegantTextField::textEdited, this,
                [this, index](const QString& text) { m_draft.examples[index] = text; });
        m_exampleFields.insert(index, example);
        layout->addWidget(example);
    }
}

void WhatsAppTemplateFormPage::setHeaderOn(bool on)
{
    m_draft.headerOn = on;
    m_headerSwitch->setValue(on);
    m_header->setVisible(on);
    m_headerSubtitle->setVisible(!on);
}

void WhatsAppTemplateFormPage::setFooterOn(bool on)
{
    m_draft.footerOn = on;
    m_footerSwitch->setValue(on);
    m_footer->setVisible(on);
    m_footerSubtitle->setVisible(!on);
}

void WhatsAppTemplateFormPage::addButton(WhatsAppButtonKind kind)
{
    if (m_draft.buttons.size() >= WhatsAppTemplateRules::kMaxButtons) {
        return;
    }
    WhatsAppButtonDraft button;
    button.kind = kind;
    m_draft.buttons.append(button);
    rebuildButtons();
}

void WhatsAppTemplateFormPage::removeButton(int index)
{
    if (index < 0 || index >= m_draft.buttons.size()) {
        return;
    }
    m_draft.buttons.removeAt(index);
    rebuildButtons();
}

void WhatsAppTemplateFormPage::rebuildButtons()
{
    auto* layout = static_cast<QVBoxLayout*>(m_buttons->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_buttonFields.clear();
    m_addButton->setVisible(m_draft.buttons.size() < WhatsAppTemplateRules::kMaxButtons);
    if (m_draft.buttons.isEmpty()) {
        auto* none = new StyledTextLabel(u"No buttons added yet. Up to 3 buttons total."_s,
                                         TextStyles::cardText, AppTheme::txtSecondary);
        none->setObjectName(u"templateNoButtons"_s);
        layout->addWidget(none);
        return;
    }
    for (int i = 0; i < m_draft.buttons.size(); ++i) {
        layout->addWidget(buildButtonCard(i));
    }
}

QWidget* WhatsAppTemplateFormPage::buildButtonCard(int index)
{
    const WhatsAppButtonDraft& button = m_draft.buttons.at(index);
    QPointer<WhatsAppTemplateFormPage> self(this);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new LineIconView(whatsAppKindIcon(button.kind), 16, AppTheme::txtSecondary));
    head->addWidget(new StyledTextLabel(WhatsAppTemplateRules::kindLabel(button.kind),
                                        TextStyles::rowTitle, AppTheme::txtPrimary),
                    1);
    auto* remove = new TopBarIconButton(AppIcons::close, u"Remove button"_s, this,
                                        [this, index] { removeButton(index); });
    remove->setObjectName(u"templateRemoveButton"_s);
    head->addWidget(remove);
    column->addLayout(head);

    QList<ElegantTextField*> fields;
    auto* label = TemplateFormParts::field(
        u"Button label"_s,
        button.kind == WhatsAppButtonKind::quickReply ? u"e.g. Yes"_s : u"e.g. Track order"_s);
    label->setMaxLength(WhatsAppTemplateRules::kMaxButtonLabelLength);
    label->setText(button.label);
    label->setValidator(
        [](const QString& text) { return WhatsAppTemplateRules::buttonLabelError(text); });
    connect(label, &ElegantTextField::textEdited, this,
            [this, index](const QString& text) { m_draft.buttons[index].label = text; });
    column->addWidget(label);
    fields.append(label);
    if (button.kind == WhatsAppButtonKind::url) {
        auto* url = TemplateFormParts::field(u"URL"_s, u"https://example.com/track/{{1}}"_s);
        url->setKeyboardType(ElegantTextField::KeyboardType::emailAddress);
        url->setText(button.url);
        url->setValidator(
            [](const QString& text) { return WhatsAppTemplateRules::buttonUrlError(text); });
        connect(url, &ElegantTextField::textEdited, this,
                [this, index](const QString& text) { m_draft.buttons[index].url = text; });
        auto* example = TemplateFormParts::field(u"Example URL (for WhatsApp review)"_s,
                                                 u"https://example.com/track/12345"_s);
        example->setText(button.urlExample);
        example->setValidator([self, index](const QString& text) {
            if (!self || index >= self->m_draft.buttons.size()) {
                return QString();
            }
            return WhatsAppTemplateRules::buttonUrlExampleError(self->m_draft.buttons[index].url,
                                                                text);
        });
        connect(example, &ElegantTextField::textEdited, this,
                [this, index](const QString& text) { m_draft.buttons[index].urlExample = text; });
        column->addWidget(url);
        column->addWidget(example);
        fields.append(url);
        fields.append(example);
    } else if (button.kind == WhatsAppButtonKind::phone) {
        auto* phone = TemplateFormParts::field(u"Phone number"_s, u"+91XXXXXXXXXX"_s);
        phone->setKeyboardType(ElegantTextField::KeyboardType::phone);
        phone->setText(button.phone);
        phone->setValidator(
            [](const QString& text) { return WhatsAppTemplateRules::buttonPhoneError(text); });
        connect(phone, &ElegantTextField::textEdited, this,
                [this, index](const QString& text) { m_draft.buttons[index].phone = text; });
        column->addWidget(phone);
        fields.append(phone);
    }
    m_buttonFields.append(fields);
    auto* card = new ElegantCard(inner);
    card->setObjectName(u"templateButtonCard"_s);
    return card;
}

void WhatsAppTemplateFormPage::refreshSubmit()
{
    QPointer<WhatsAppTemplateFormPage> self(this);
    TemplateFormParts::placeSubmit(
        m_submit, m_submitSlot, controller().isEdit() ? u"Save changes"_s : u"Submit for review"_s,
        controller().isSaving(), [self] {
            if (self) {
                self->submit();
            }
        });
}

void WhatsAppTemplateFormPage::submit()
{
    QList<ElegantTextField*> fields{m_body};
    if (!controller().isEdit()) {
        fields.prepend(m_name);
    }
    for (const QList<ElegantTextField*>& buttonFields : m_buttonFields) {
        fields.append(buttonFields);
    }
    // Nothing is checked while a save runs.
    if (controller().isSaving() || !TemplateFormParts::validateAll(fields)) {
        return;
    }
    AsyncErrors::detach(controller().submitWhatsApp(m_draft));
}
