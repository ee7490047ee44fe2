#include "pages/contacts/contact_form_page.h"

#include "pages/contacts/people_page_parts.h"
#include "pages/contacts/special_day_sheet.h"
#include "state/people/people_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/people_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/elegant_unsaved_changes_dialog.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"
#include "utils/page_pop_value.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ContactFieldSpec {
    const char* name;
    QString label;
    QString hint;
};

const AppIcon& contactDayIcon(SpecialDayType type)
{
    switch (type) {
    case SpecialDayType::Birthday:
        return AppIcons::star;
    case SpecialDayType::WorkAnniversary:
        return AppIcons::briefcase;
    case SpecialDayType::WeddingAnniversary:
        return AppIcons::circleDot;
    case SpecialDayType::Other:
        break;
    }
    return AppIcons::calendar;
}

} // namespace

ContactFormPage::ContactFormPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    Q_ASSERT(m_controller);
    const bool editing = m_controller->isEditing();
    setObjectName(editing ? u"EditContactPage"_s : u"NewContactPage"_s);
    const QPointer<ContactFormPage> self(this);
    m_focus = new PeopleParts::FieldFocus(this, [this] { return m_fields; });
    connect(m_focus, &PeopleParts::FieldFocus::focusChanged, this,
            &ContactFormPage::fieldFocusChanged);

    m_frame = ScreenFrame::install(
        this,
        {.title = editing ? u"Edit Contact"_s : u"New Contact"_s,
         .showBack = true,
         .onBack =
             [self] {
                 if (!self) {
                     return;
                 }
                 if (self->m_controller->phase() != ContactEditorController::Phase::editing) {
                     // Loading or failed: leave without a result.
                     self->navigateBack(std::nullopt);
                     return;
                 }
                 AsyncErrors::detach(self->handleBackPress());
             },
         .scrollable = true,
         .extraActions =
             {
                 PeopleParts::hideKeyboardAction(m_focus),
                 PeopleParts::saveAction(
                     {.label = u"Save contact"_s,
                      .save =
                          [self] {
                              if (self) {
                                  AsyncErrors::detach(self->saveContact());
                              }
                          },
                      .saving = [self] { return self && self->m_controller->isSaving(); },
                      .ready =
                          [self] {
                              return self && self->m_controller->phase() ==
                                                 ContactEditorController::Phase::editing;
                          }},
                     QPointer<ContactEditorController>(m_controller.get())),
             },
         .states = {
             .loading = {},
             .empty = {},
             .error = errorStateCard(
                 {.icon = AppIcons::circleExclamationPoint, .title = u"Failed to load contact"_s},
                 StateCardStyles::contactLoadError, u"contactFormError"_s),
             .content = [this] { return buildForm(); },
         }});
    m_states = m_frame->states();
    PhaseSource phases;
    phases.phase = [this] { return pagePhaseOf(m_controller->phase()); };
    phases.errorText = [this] { return m_controller->error(); };
    // The form is filled once, from the contact the load brought.
    phases.contentShown = [this] {
        if (!m_filled && m_controller->contact()) {
            m_filled = true;
            fill(ContactFormValues::of(*m_controller->contact()));
        }
        refreshSaving();
    };
    m_frame->bind(m_controller.get(), std::move(phases));

    connect(m_controller.get(), &ContactEditorController::saved, this, [this] {
        const bool editing = m_controller->isEditing();
        showSuccess(this, editing ? u"Contact updated"_s : u"Contact created"_s);
        navigateBack(editing ? std::optional<bool>(true) : std::nullopt);
    });
    connect(m_controller.get(), &ContactEditorController::saveFailed, this,
            [this](const QString& message) {
                showError(this,
                          m_controller->isEditing() ? u"Failed to update contact"_s
                                                    : u"Failed to create contact"_s,
                          message);
            });
    m_frame->refresh();
    AsyncErrors::detach(m_controller->load());
}

ContactFormPage::~ContactFormPage()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

QWidget* ContactFormPage::buildForm()
{
    const QPointer<ContactFormPage> self(this);
    auto* form = new QWidget;
    form->setObjectName(u"contactForm"_s);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);

    auto* switchRow = new QWidget;
    auto* switchLine = new QHBoxLayout(switchRow);
    switchLine->setContentsMargins(0, 0, 0, 0);
    m_switch = new ElegantSwitch(false, u"Public Contact"_s);
    m_switch->setObjectName(u"contactType"_s);
    m_switch->setAccessibleName(u"Private Contact"_s);
    switchLine->addWidget(m_switch, 1);
    auto* icon = new LineIconView(PeopleParts::visibilityIcon(false), 18,
                                  [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_switchIcon = icon;
    switchLine->addWidget(icon);
    connect(m_switch, &ElegantSwitch::toggled, this, [self, icon](bool on) {
        if (!self) {
            return;
        }
        self->m_switch->setValue(on);
        self->m_switch->setLabel(on ? u"Private Contact"_s : u"Public Contact"_s);
        icon->setIcon(PeopleParts::visibilityIcon(on),
                      [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    });
    column->addWidget(new ElegantCard(switchRow));

    const ContactFieldSpec specs[] = {
        {"name", u"Name *"_s, u"Enter contact name"_s},
        {"description", u"Description *"_s, u"Enter contact description"_s},
        {"email", u"Email"_s, u"Enter email address"_s},
        {"phone", u"Phone"_s, u"Enter phone number"_s},
        {"organization", u"Organization"_s, u"Enter organization name"_s},
        {"title", u"Title"_s, u"Enter job title"_s},
        {"tags", u"Tags (comma separated)"_s, u"work, client, important"_s},
    };
    m_fields.clear();
    auto* fields = new QWidget;
    auto* fieldColumn = new QVBoxLayout(fields);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    fieldColumn->setSpacing(14);
    for (const ContactFieldSpec& spec : specs) {
        auto* input = new ElegantTextField;
        input->setObjectName(QString::fromLatin1(spec.name));
        input->setAccessibleName(spec.label);
        input->setLabelText(spec.label);
        input->setHintText(spec.hint);
        const QString name = QString::fromLatin1(spec.name);
        if (name == u"description"_s) {
            input->setKeyboardType(ElegantTextField::KeyboardType::multiline);
            input->setMinLines(3);
            input->setMaxLines(3);
            input->setValidator([](const QString& text) {
                return PeopleRules::requiredError(text, u"Description is required"_s);
            });
        } else if (name == u"name"_s) {
            input->setValidator([](const QString& text) {
                return PeopleRules::requiredError(text, u"Name is required"_s);
            });
        } else if (name == u"email"_s) {
            input->setKeyboardType(ElegantTextField::KeyboardType::emailAddress);
            input->setValidator([](const QString& text) { return PeopleRules::emailError(text); });
        } else if (name == u"phone"_s) {
            input->setKeyboardType(ElegantTextField::KeyboardType::phone);
        }
        m_fields.append(input);
        fieldColumn->addWidget(input);
    }
    column->addWidget(new ElegantCard(fields));

    auto* days = new QWidget;
    auto* daysColumn = new QVBoxLayout(days);
    daysColumn->setContentsMargins(0, 0, 0, 0);
    daysColumn->setSpacing(8);
    auto* daysHeader = new QHBoxLayout;
    daysHeader->addWidget(new StyledTextLabel(u"Special Days"_s, TextStyles::titleMediumStrong), 1);
    auto* add = new TextActionButton(
        u"+ Add"_s, TextStyles::labelEmphasis,
        [](const QWidget* w) { return AppTheme::accentAdapted(w, QColor(PeopleColours::kIndigo)); },
        [self] {
            if (self) {
                AsyncErrors::detach(self->askForSpecialDay());
            }
        });
    add->setObjectName(u"addSpecialDay"_s);
    add->setAccessibleName(u"Add special day"_s);
    daysHeader->addWidget(add);
    daysColumn->addLayout(daysHeader);
    auto* list = new QVBoxLayout;
    list->setSpacing(8);
    m_daysColumn = list;
    daysColumn->addLayout(list);
    column->addWidget(new ElegantCard(days));

    auto* save =
        new PrimaryButton(m_controller->isEditing() ? u"Save Changes"_s : u"Save Contact"_s);
    save->setObjectName(u"contactSave"_s);
    save->setWidth(PrimaryButton::kFill);
    m_saveButton = save;
    column->addWidget(save);
    column->addStretch(1);
    rebuildDays();
    refreshSaving();
    return form;
}

void ContactFormPage::rebuildDays()
{
    if (!m_daysColumn) {
        return;
    }
    while (QLayoutItem* item = m_daysColumn->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (m_days.isEmpty()) {
        auto* none = new StyledTextLabel(u"No special days added"_s, TextStyles::bodySmall,
                                         [](const QWidget* w) { return AppTheme::txtTertiary(w); });
        none->setObjectName(u"noSpecialDays"_s);
        m_daysColumn->addWidget(none);
        return;
    }
    for (qsizetype i = 0; i < m_days.size(); ++i) {
        const SpecialDay& day = m_days[i];
        auto* row = new QWidget;
        row->setObjectName(u"specialDayRow"_s);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(4, 4, 0, 4);
        line->setSpacing(12);
        line->addWidget(new LineIconView(contactDayIcon(day.type()), 18, [](const QWidget* w) {
            return AppTheme::accentAdapted(w, QColor(PeopleColours::kIndigo));
        }));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(new StyledTextLabel(day.displayName(), TextStyles::rowTitle));
        texts->addWidget(new StyledTextLabel(
            QLocale(QLocale::English).toString(PeopleRules::specialDayDate(day), u"MMM d, yyyy"_s),
            TextStyles::bodySmall, [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
        line->addLayout(texts, 1);
        const int index = int(i);
        auto* remove = new TopBarIconButton(
            AppIcons::close, u"Remove "_s + day.displayName(), this,
            [this, index] { removeSpecialDay(index); }, row);
        line->addWidget(remove);
        m_daysColumn->addWidget(row);
    }
}

void ContactFormPage::refreshSaving()
{
    if (!m_saveButton) {
        return;
    }
    const bool saving = m_controller->isSaving();
    const QString idle = m_controller->isEditing() ? u"Save Changes"_s : u"Save Contact"_s;
    m_saveButton->setText(saving ? u"Saving..."_s : idle);
    if (saving) {
        m_saveButton->setOnPressed({});
    } else {
        const QPointer<ContactFormPage> self(this);
        m_saveButton->setOnPressed([self] {
            if (self) {
                AsyncErrors::detach(self->saveContact());
            }
        });
    }
}

void ContactFormPage::fill(const ContactFormValues& values)
{
    const QStringList texts{values.name,         values.description, values.email, values.phone,
                            values.organization, values.title,       values.tags};
    for (qsizetype i = 0; i < m_fields.size() && i < texts.size(); ++i) {
        m_fields[i]->setText(texts[i]);
    }
    if (m_switch) {
        m_switch->setValue(values.isPrivate);
        m_switch->setLabel(values.isPrivate ? u"Private Contact"_s : u"Public Contact"_s);
        if (auto* icon = qobject_cast<LineIconView*>(m_switchIcon.data())) {
            icon->setIcon(PeopleParts::visibilityIcon(values.isPrivate),
                          [](const QWidget* w) { return AppTheme::txtSecondary(w); });
        }
    }
    m_days = values.specialDays;
    rebuildDays();
}

ContactFormValues ContactFormPage::values() const
{
    ContactFormValues values;
    values.isPrivate = m_switch && m_switch->value();
    const auto text = [this](const char* name) {
        ElegantTextField* input = field(QString::fromLatin1(name));
        return input ? input->text() : QString();
    };
    values.name = text("name");
    values.description = text("description");
    values.email = text("email");
    values.phone = text("phone");
    values.organization = text("organization");
    values.title = text("title");
    values.tags = text("tags");
    values.specialDays = m_days;
    return values;
}

ElegantTextField* ContactFormPage::field(const QString& objectName) const
{
    for (ElegantTextField* input : m_fields) {
        if (input->objectName() == objectName) {
            return input;
        }
    }
    return nullptr;
}

void ContactFormPage::addSpecialDay(SpecialDay day)
{
    m_days.append(std::move(day));
    rebuildDays();
}

void ContactFormPage::removeSpecialDay(int index)
{
    if (index >= 0 && index < m_days.size()) {
        m_days.removeAt(index);
        rebuildDays();
    }
}

QCoro::Task<void> ContactFormPage::askForSpecialDay()
{
    const QPointer<ContactFormPage> self(this);
    auto asking = SpecialDaySheet::ask(this);
    std::optional<SpecialDay> day = co_await std::move(asking);
    if (self && day) {
        self->addSpecialDay(std::move(*day));
    }
}

bool ContactFormPage::validateAll()
{
    bool ok = true;
    for (const char* name : {"name", "description", "email"}) {
        if (ElegantTextField* input = field(QString::fromLatin1(name))) {
            ok = input->validate() && ok;
        }
    }
    return ok;
}

QCoro::Task<void> ContactFormPage::saveContact()
{
    if (m_controller->isSaving() ||
        m_controller->phase() != ContactEditorController::Phase::editing) {
        co_return;
    }
    if (!validateAll()) {
        co_return;
    }
    // Touches nothing of the page after the save: the page may be gone by then.
    auto saving = m_controller->save(values());
    co_await std::move(saving);
}

void ContactFormPage::dismissKeyboard()
{
    m_focus->dismiss();
}

QCoro::Task<void> ContactFormPage::handleBackPress()
{
    dismissKeyboard();
    const bool editing = m_controller->isEditing();
    if (!m_controller->hasUnsavedChanges(values())) {
        navigateBack(editing ? std::optional<bool>(false) : std::nullopt);
        co_return;
    }
    const QPointer<ContactFormPage> self(this);
    auto asking =
        showElegantUnsavedChanges(this,
                                  editing ? u"Do you want to save your changes before leaving?"_s
                                          : u"Do you want to save your contact before leaving?"_s,
                                  u"Unsaved Changes"_s);
    const std::optional<UnsavedChangesChoice> choice = co_await std::move(asking);
    if (!self || !choice) {
        co_return;
    }
    if (*choice == UnsavedChangesChoice::save) {
        auto saving = self->saveContact();
        co_await std::move(saving);
    } else if (*choice == UnsavedChangesChoice::discard) {
        self->navigateBack(editing ? std::optional<bool>(false) : std::nullopt);
    }
}

void ContactFormPage::navigateBack(std::optional<bool> result)
{
    if (m_left) {
        return;
    }
    RouterNavigator* navigator = RouterNavigator::nearestOf(this);
    if (navigator && navigator->canPop()) {
        QWidget* top = navigator->topWidget();
        if (top == this || (top && top->isAncestorOf(this))) {
            m_left = true;
            if (result) {
                // The page the navigator holds may be a frame around this one.
                PagePopValue::set(this, *result);
                PagePopValue::set(top, *result);
            }
            navigator->pop();
            return;
        }
    }
    m_left = true;
    if (m_env.go) {
        m_env.go(u"/contacts"_s);
    }
}
