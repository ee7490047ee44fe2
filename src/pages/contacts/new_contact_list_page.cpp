#include "pages/contacts/new_contact_list_page.h"

#include "pages/contacts/people_page_parts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/elegant_unsaved_changes_dialog.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

NewContactListPage::NewContactListPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"NewContactListPage"_s);
    Q_ASSERT(m_controller);
    const QPointer<NewContactListPage> self(this);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);
    auto* fields = new QWidget;
    auto* fieldColumn = new QVBoxLayout(fields);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    fieldColumn->setSpacing(14);
    fieldColumn->addWidget(new StyledTextLabel(u"Visibility"_s, TextStyles::labelStrong));
    auto* segments =
        new ElegantSegmentedControl({{QVariant(int(ContactListType::Private)), u"Private"_s},
                                     {QVariant(int(ContactListType::Public)), u"Public"_s}});
    segments->setObjectName(u"listVisibility"_s);
    segments->setAccessibleName(u"Visibility"_s);
    segments->setValue(int(m_type));
    connect(segments, &ElegantSegmentedControl::changed, this,
            [this](const QVariant& value) { setVisibility(ContactListType(value.toInt())); });
    m_segments = segments;
    fieldColumn->addWidget(segments, 0, Qt::AlignLeft);
    m_name = new ElegantTextField;
    m_name->setObjectName(u"listName"_s);
    m_name->setAccessibleName(u"List name"_s);
    m_name->setLabelText(u"List name *"_s);
    m_name->setHintText(u"Enter list name"_s);
    m_name->setValidator([](const QString& text) {
        return text.trimmed().isEmpty() ? u"Name is required"_s : QString();
    });
    m_description = new ElegantTextField;
    m_description->setObjectName(u"listDescription"_s);
    m_description->setAccessibleName(u"Description"_s);
    m_description->setLabelText(u"Description"_s);
    m_description->setHintText(u"What is this list for?"_s);
    m_description->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    m_description->setMinLines(3);
    m_description->setMaxLines(3);
    m_tags = new ElegantTextField;
    m_tags->setObjectName(u"listTags"_s);
    m_tags->setAccessibleName(u"Tags (comma separated)"_s);
    m_tags->setLabelText(u"Tags (comma separated)"_s);
    m_tags->setHintText(u"supporter, region, segment"_s);
    for (ElegantTextField* input : {m_name, m_description, m_tags}) {
        fieldColumn->addWidget(input);
    }
    column->addWidget(new ElegantCard(fields));
    m_saveButton = new PrimaryButton(u"Save List"_s);
    m_saveButton->setObjectName(u"listSave"_s);
    m_saveButton->setWidth(PrimaryButton::kFill);
    column->addWidget(m_saveButton);
    column->addStretch(1);

    m_focus = new PeopleParts::FieldFocus(this, [this] {
        return QList<ElegantTextField*>{m_name, m_description, m_tags};
    });
    connect(m_focus, &PeopleParts::FieldFocus::focusChanged, this,
            &NewContactListPage::fieldFocusChanged);

    ScreenFrame* frame = ScreenFrame::install(
        this, {.title = u"New List"_s,
               .showBack = true,
               .onBack =
                   [self] {
                       if (self) {
                           AsyncErrors::detach(self->handleBackPress());
                       }
                   },
               .scrollable = true,
               .extraActions =
                   {
                       PeopleParts::hideKeyboardAction(m_focus),
                       PeopleParts::saveAction(
                           {.label = u"Save list"_s,
                            .save =
                                [self] {
                                    if (self) {
                                        AsyncErrors::detach(self->save());
                                    }
                                },
                            .saving = [self] { return self && self->m_controller->isSaving(); }},
                           QPointer<NewContactListController>(m_controller.get())),
                   },
               .states = {.content = [body] { return body; }}});
    frame->states()->showContent();

    connect(m_controller.get(), &NewContactListController::changed, this,
            &NewContactListPage::refreshSaving);
    connect(m_controller.get(), &NewContactListController::saved, this, [this] {
        if (m_env.go) {
            m_env.go(u"/contacts"_s);
        }
    });
    connect(
        m_controller.get(), &NewContactListController::saveFailed, this,
        [this](const QString& message) { showError(this, u"Failed to create list"_s, message); });
    refreshSaving();
}

NewContactListPage::~NewContactListPage() = default;

void NewContactListPage::setVisibility(ContactListType type)
{
    m_type = type;
    static_cast<ElegantSegmentedControl*>(m_segments)->setValue(int(type));
}

bool NewContactListPage::hasUnsavedChanges() const
{
    return !m_name->text().isEmpty() || !m_description->text().isEmpty() ||
           !m_tags->text().isEmpty();
}

void NewContactListPage::refreshSaving()
{
    const bool saving = m_controller->isSaving();
    m_saveButton->setText(saving ? u"Saving..."_s : u"Save List"_s);
    if (saving) {
        m_saveButton->setOnPressed({});
    } else {
        const QPointer<NewContactListPage> self(this);
        m_saveButton->setOnPressed([self] {
            if (self) {
                AsyncErrors::detach(self->save());
            }
        });
    }
}

QCoro::Task<void> NewContactListPage::save()
{
    if (m_controller->isSaving() || !m_name->validate()) {
        co_return;
    }
    auto saving = m_controller->save(m_type, m_name->text(), m_description->text(), m_tags->text());
    co_await std::move(saving);
}

void NewContactListPage::dismissKeyboard()
{
    m_focus->dismiss();
}

QCoro::Task<void> NewContactListPage::handleBackPress()
{
    dismissKeyboard();
    if (!hasUnsavedChanges()) {
        leave();
        co_return;
    }
    const QPointer<NewContactListPage> self(this);
    auto asking = showElegantUnsavedChanges(
        this, u"Do you want to save your list before leaving?"_s, u"Unsaved Changes"_s);
    const std::optional<UnsavedChangesChoice> choice = co_await std::move(asking);
    if (!self || !choice) {
        co_return;
    }
    if (*choice == UnsavedChangesChoice::save) {
        auto saving = self->save();
        co_await std::move(saving);
    } else if (*choice == UnsavedChangesChoice::discard) {
        self->leave();
    }
}

void NewContactListPage::leave()
{
    RouterNavigator* navigator = RouterNavigator::nearestOf(this);
    if (navigator && navigator->canPop()) {
        const QWidget* top = navigator->topWidget();
        if (top == this || (top && top->isAncestorOf(this))) {
            navigator->pop();
            return;
        }
    }
    if (m_env.go) {
        m_env.go(u"/contacts"_s);
    }
}
