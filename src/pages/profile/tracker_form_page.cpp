#include "pages/profile/tracker_form_page.h"

#include "models/tracked_item_text.h"
#include "pages/profile/editor_page_frame.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/elegant_unsaved_changes_dialog.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/shell/shell_navigator.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/page_pop_value.h"

#include <QApplication>
#include <QCoroSignal>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace TrackerFormParts {

constexpr double kExpandedWidth = 840;
constexpr double kDesktopFormWidth = 560;

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

ElegantTextField* trackerField(const QString& objectName, const QString& accessibleName)
{
    auto* field = new ElegantTextField;
    field->setObjectName(objectName);
    field->setAccessibleName(accessibleName);
    return field;
}

// A narrow field card: the label above the input.
QWidget* labelledCard(const QString& label, ElegantTextField* input)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new StyledTextLabel(label, TextStyles::labelStrong));
    column->addWidget(input);
    return new ElegantCard(box);
}

} // namespace TrackerFormParts

TrackerFormPage::TrackerFormPage(QString type, QWidget* parent)
    : TrackerFormPage(std::make_unique<TrackerFormController>(std::move(type)), parent)
{
}

TrackerFormPage::TrackerFormPage(std::unique_ptr<TrackerFormController> controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("TrackerFormPage"));
    TrackerFormController* c = m_controller.get();
    connect(c, &TrackerFormController::changed, this, &TrackerFormPage::refreshSubmit);
    connect(c, &TrackerFormController::refused, this, [this] {
        showError(this, QStringLiteral("Failed to add tracker"),
                  QStringLiteral("This kind of source can't be tracked."));
    });
    connect(c, &TrackerFormController::added, this, [this] {
        showSuccess(
            this, QStringLiteral("Tracker added"),
            QStringLiteral(
                "New content will appear after the next refresh \u2014 usually within the hour."));
        finish(true);
    });
    connect(c, &TrackerFormController::addFailed, this, [this] {
        showError(this, QStringLiteral("Failed to add tracker"),
                  QStringLiteral("Please try again."));
    });
    using namespace TrackerFormParts;
    m_name = trackerField(QStringLiteral("trackerName"), QStringLiteral("Name"));
    m_name->setHintText(QStringLiteral("Enter a name for this tracker"));
    m_url = trackerField(QStringLiteral("trackerUrl"), TrackedItemText::Form::urlLabel(type()));
    m_url->setHintText(TrackedItemText::Form::urlHint(type()));
    m_url->setKeyboardType(ElegantTextField::KeyboardType::text);
    m_description = trackerField(QStringLiteral("trackerDescription"),
                                 QStringLiteral("Description (Optional)"));
    m_description->setHintText(QStringLiteral("Add a description for this tracker"));
    m_description->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    m_description->setMinLines(2);
    m_description->setMaxLines(3);

    QPointer<TrackerFormPage> self(this);
    m_name->setValidator([](const QString& text) {
        return text.trimmed().isEmpty() ? QStringLiteral("Name is required") : QString();
    });
    m_url->setValidator([self](const QString& text) {
        if (text.trimmed().isEmpty()) {
            if (self && !self->m_desktop) {
                return TrackedItemText::Form::urlLabel(self->type()) +
                       QStringLiteral(" is required");
            }
            return QStringLiteral("URL is required");
        }
        return TrackedItemText::Form::urlError(text);
    });
    connect(qApp, &QApplication::focusChanged, this, [self](QWidget*, QWidget* now) {
        if (!self) {
            return;
        }
        bool focused = false;
        for (ElegantTextField* input : {self->m_name, self->m_url, self->m_description}) {
            if (now && (now == input || input->isAncestorOf(now))) {
                focused = true;
            }
        }
        if (focused != self->m_fieldFocused) {
            self->m_fieldFocused = focused;
            Q_EMIT self->fieldFocusChanged(focused);
        }
    });

    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(16, 24, 16, 24);
    m_formSlot = new QVBoxLayout;
    bodyColumn->addLayout(m_formSlot);
    bodyColumn->addStretch(1);

    ScreenFrame* frame =
        ScreenFrame::install(this, {.title = TrackedItemText::formTitle(type()),
                                    .showBack = true,
                                    .onBack =
                                        [self] {
                                            if (self) {
                                                AsyncErrors::detach(self->handleBackPress());
                                            }
                                        },
                                    .scrollable = true,
                                    .actions = {{.icon = AppIcons::chevronDown,
                                                 .accessibleName = QStringLiteral("Hide keyboard"),
                                                 .onPressed = [this] { dismissKeyboard(); },
                                                 .visible = [this] { return m_fieldFocused; },
                                                 .objectName = QStringLiteral("hideKeyboard")}},
                                    .states = {.content = [body] { return body; }}});
    frame->states()->showContent();
    connect(this, &TrackerFormPage::fieldFocusChanged, frame, &ScreenFrame::refreshActions);
    buildForm();
}

TrackerFormPage::~TrackerFormPage()
{
    if (!m_finished) {
        m_finished = true;
        Q_EMIT closed(false);
    }
}

bool TrackerFormPage::hasUnsavedChanges() const
{
    return !m_name->text().isEmpty() || !m_url->text().isEmpty() ||
           !m_description->text().isEmpty();
}

void TrackerFormPage::setDesktopLayout(bool desktop)
{
    m_layoutChosen = true;
    if (desktop == m_desktop && m_form) {
        return;
    }
    m_desktop = desktop;
    buildForm();
}

void TrackerFormPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool desktop = event->size().width() >= TrackerFormParts::kExpandedWidth;
    if (desktop != m_desktop || !m_layoutChosen) {
        m_layoutChosen = true;
        m_desktop = desktop;
        buildForm();
    }
}

void TrackerFormPage::buildForm()
{
    using namespace TrackerFormParts;
    // The fields outlive every layout: take them out before the old form goes.
    for (ElegantTextField* input : {m_name, m_url, m_description}) {
        input->setParent(nullptr);
    }
    if (m_form) {
        m_form->hide();
        m_form->deleteLater();
    }
    auto* form = new QWidget;
    form->setObjectName(m_desktop ? QStringLiteral("trackerFormDesktop")
                                  : QStringLiteral("trackerFormNarrow"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* heading = new StyledTextLabel(
        QStringLiteral("Track ") + type() + QStringLiteral(" content"), TextStyles::headlineMedium);
    column->addWidget(heading);
    column->addWidget(new StyledTextLabel(
        QStringLiteral("Add a ") + type() +
            QStringLiteral(" source to track for relevant content and updates."),
        TextStyles::cardText, secondary));
    QPointer<TrackerFormPage> self(this);
    const auto submit = [self] {
        if (self) {
            AsyncErrors::detach(self->submitForm());
        }
    };
    if (!TrackedItemText::Form::endpoint(type())) {
        auto* unknown = new StyledTextLabel(
            QStringLiteral("This kind of source can't be tracked yet."), TextStyles::cardText,
            [](const QWidget* w) { return AppTheme::warningClr(w); });
        unknown->setObjectName(QStringLiteral("trackerUnknownType"));
        column->addWidget(unknown);
    }
    if (m_desktop) {
        m_name->setLabelText(QStringLiteral("Name"));
        m_url->setLabelText(TrackedItemText::Form::urlLabel(type()));
        m_description->setLabelText(QStringLiteral("Description (Optional)"));
        auto* fields = new QWidget;
        auto* fieldColumn = new QVBoxLayout(fields);
        fieldColumn->setContentsMargins(0, 0, 0, 0);
        fieldColumn->setSpacing(16);
        fieldColumn->addWidget(m_name);
        fieldColumn->addWidget(m_url);
        fieldColumn->addWidget(m_description);
        column->addWidget(new ElegantCard(fields));
        auto* button = new PrimaryButton(QStringLiteral("Add Tracker"), submit);
        button->setObjectName(QStringLiteral("trackerSubmit"));
        m_submitButton = button;
        column->addWidget(button, 0, Qt::AlignRight);
        form->setMaximumWidth(int(kDesktopFormWidth));
        m_formSlot->addWidget(form, 0, Qt::AlignHCenter);
    } else {
        for (ElegantTextField* input : {m_name, m_url, m_description}) {
            input->setLabelText(QString());
        }
        column->addWidget(labelledCard(QStringLiteral("Name"), m_name));
        column->addWidget(labelledCard(TrackedItemText::Form::urlLabel(type()), m_url));
        column->addWidget(labelledCard(QStringLiteral("Description (Optional)"), m_description));
        auto* button = new PrimaryButton(QStringLiteral("Add Tracker"), submit);
        button->setObjectName(QStringLiteral("trackerSubmit"));
        button->setWidth(PrimaryButton::kFill);
        m_submitButton = button;
        column->addWidget(button);
        m_formSlot->addWidget(form);
    }
    m_form = form;
    refreshSubmit();
}

void TrackerFormPage::refreshSubmit()
{
    auto* button = qobject_cast<PrimaryButton*>(m_submitButton.data());
    if (!button) {
        return;
    }
    QPointer<TrackerFormPage> self(this);
    const bool submitting = isSubmitting();
    if (submitting || !m_controller->canPost()) {
        button->setText(submitting ? QStringLiteral("Saving...") : QStringLiteral("Add Tracker"));
        button->setOnPressed({});
    } else {
        button->setText(QStringLiteral("Add Tracker"));
        button->setOnPressed([self] {
            if (self) {
                AsyncErrors::detach(self->submitForm());
            }
        });
    }
}

void TrackerFormPage::dismissKeyboard()
{
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) {
        focused->clearFocus();
    }
    if (m_fieldFocused) {
        m_fieldFocused = false;
        Q_EMIT fieldFocusChanged(false);
    }
}

bool TrackerFormPage::validateAll()
{
    bool ok = true;
    for (ElegantTextField* input : {m_name, m_url}) {
        ok = input->validate() && ok;
    }
    return ok;
}

QCoro::Task<void> TrackerFormPage::submitForm()
{
    if (isSubmitting()) {
        co_return;
    }
    if (!validateAll()) {
        co_return;
    }
    // Touches nothing of the page after the post: the page may be gone by then.
    co_await m_controller->submit(m_name->text(), m_url->text(), m_description->text());
}

QCoro::Task<void> TrackerFormPage::handleBackPress()
{
    dismissKeyboard();
    if (!hasUnsavedChanges()) {
        leave();
        co_return;
    }
    QPointer<TrackerFormPage> self(this);
    const std::optional<UnsavedChangesChoice> choice = co_await showElegantUnsavedChanges(
        this, QStringLiteral("Do you want to save your changes before leaving?"),
        QStringLiteral("Unsaved Changes"));
    if (!self || !choice) {
        co_return;
    }
    if (*choice == UnsavedChangesChoice::save) {
        co_await self->submitForm();
    } else if (*choice == UnsavedChangesChoice::discard) {
        self->leave();
    }
}

void TrackerFormPage::leave()
{
    finish(false);
}

void TrackerFormPage::finish(bool added)
{
    if (!m_finished) {
        m_finished = true;
        PagePopValue::set(this, added);
        Q_EMIT closed(added);
    }
    EditorPageFrame::leaveOrProfile(this);
}
