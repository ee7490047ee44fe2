#include "widgets/home_v2/recipient_ask.h"

#include "theme/app_theme.h"
#include "theme/home_queue_colours.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"
#include "utils/contact_validation.h"
#include "widgets/pending_action/pending_action_parts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace PendingActionParts;

RecipientAsk::RecipientAsk(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("recipientAsk"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new ElegantCard;
    frame->setElevation(ElegantElevation::standard);
    frame->setAccent(HomeQueueColours::recipientOutline());
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    frame->setChild(inner);
    outer->addWidget(frame);
    const QString sentence = (isPhone() ? QStringLiteral("I don't have a number for ")
                                        : QStringLiteral("I don't have an email address for ")) +
                             displayName() + QStringLiteral(" yet.");
    auto* prompt = text(sentence, TextStyles::bodyMedium.withWeight(600));
    prompt->setObjectName(QStringLiteral("recipientAskPrompt"));
    layout->addWidget(prompt);

    // Only addresses that would pass the field's own check are offered.
    QList<RecipientSuggestion> usable;
    for (const RecipientSuggestion& suggestion : m_inputs.suggestions) {
        const QString value =
            (isPhone() ? suggestion.phone : suggestion.email).value_or(QString()).trimmed();
        const bool passes = isPhone() ? isDialablePhone(value) : isValidRecipientEmail(value);
        if (!value.isEmpty() && passes && usable.size() < 3) {
            usable.append(suggestion);
        }
    }
    m_shown = usable;
    if (!usable.isEmpty()) {
        addGap(layout, 10);
        auto* chips = new QWidget;
        auto* flow = new WrapLayout(chips, 8, 8);
        for (const RecipientSuggestion& suggestion : usable) {
            const QString value = (isPhone() ? suggestion.phone : suggestion.email)->trimmed();
            const QString label = suggestion.label + QStringLiteral(" · ") + value;
            auto* chip = new TextActionButton(new ElegantToneChip(label, ElegantTone::info),
                                              [this, suggestion] { useSuggestion(suggestion); });
            chip->setObjectName(QStringLiteral("recipientAskSuggestion"));
            chip->setAccessibleName(label);
            chip->setPadding(QMarginsF());
            flow->addWidget(chip);
            m_chips.append(chip);
        }
        layout->addWidget(chips);
    }

    addGap(layout, 12);
    m_field = new ElegantTextField;
    m_field->setObjectName(QStringLiteral("recipientAskField"));
    const QString hint =
        isPhone() ? QStringLiteral("Phone number") : QStringLiteral("Email address");
    m_field->setLabelText(hint);
    m_field->setAccessibleName(hint);
    m_field->setKeyboardType(isPhone() ? ElegantTextField::KeyboardType::phone
                                       : ElegantTextField::KeyboardType::emailAddress);
    connect(m_field, &ElegantTextField::textEdited, this, [this] { refresh(); });
    connect(m_field, &ElegantTextField::submitted, this, [this] { save(); });
    layout->addWidget(m_field);
    m_error = text(QString(), TextStyles::caption,
                   [](const QWidget* w) { return AppTheme::tokens(w).toneCritical; });
    m_error->setObjectName(QStringLiteral("recipientAskError"));
    layout->addWidget(m_error);

    addGap(layout, 12);
    m_cancel = new TextActionButton(QStringLiteral("Not now"), TextStyles::labelStrong,
                                    secondaryText(), [this] {
                                        if (m_inputs.onSkip && !m_inputs.busy) {
                                            // Copy first: the owner may replace this form.
                                            const std::function<void()> skip = m_inputs.onSkip;
                                            skip();
                                        }
                                    });
    m_cancel->setObjectName(QStringLiteral("recipientAskCancel"));
    m_cancel->setAccessibleName(QStringLiteral("Not now"));
    m_cancel->setPadding(QMarginsF(10, 6, 10, 6));
    m_save = new CleanButton(QStringLiteral("Save"), CleanButtonVariant::primary);
    m_save->setObjectName(QStringLiteral("recipientAskSave"));
    m_save->setAccessibleName(QStringLiteral("Save"));
    layout->addWidget(endAligned({m_cancel, m_save}));
    refresh();
}

QStringList RecipientAsk::suggestionLabels() const
{
    QStringList labels;
    for (const RecipientSuggestion& suggestion : m_shown) {
        labels.append(
            suggestion.label + QStringLiteral(" · ") +
            (isPhone() ? suggestion.phone : suggestion.email).value_or(QString()).trimmed());
    }
    return labels;
}

void RecipientAsk::tapSuggestion(int index)
{
    if (index >= 0 && index < m_shown.size()) {
        useSuggestion(m_shown.at(index));
    }
}

bool RecipientAsk::isSaveEnabled() const
{
    return isEntryValid() && !m_inputs.busy;
}

QString RecipientAsk::displayName() const
{
    const QString name = m_inputs.contactName.trimmed();
    return name.isEmpty() ? QStringLiteral("this contact") : name;
}

QString RecipientAsk::sourceText(const QString& source)
{
    if (source == QLatin1String("google_workspace") || source == QLatin1String("microsoft")) {
        return QStringLiteral("Found in your contacts");
    }
    if (source == QLatin1String("vendor")) {
        return QStringLiteral("Found in your records");
    }
    return QStringLiteral("Suggested match");
}

void RecipientAsk::setBusy(bool busy)
{
    m_inputs.busy = busy;
    refresh();
}

void RecipientAsk::setErrorText(const QString& text)
{
    m_inputs.errorText = text;
    refresh();
}

bool RecipientAsk::isEntryValid() const
{
    const QString entry = m_field->text().trimmed();
    return isPhone() ? isDialablePhone(entry) : isValidRecipientEmail(entry);
}

void RecipientAsk::refresh()
{
    const QString entry = m_field->text().trimmed();
    const bool valid = isEntryValid();
    m_field->setErrorText(
        entry.isEmpty() || valid
            ? QString()
            : (isPhone() ? QStringLiteral("That doesn't look like a number we can dial.")
                         : QStringLiteral("That doesn't look like an email we can use.")));
    m_field->setEnabled(!m_inputs.busy);
    m_error->setText(m_inputs.errorText);
    m_error->setVisible(!m_inputs.errorText.isEmpty());
    for (const QPointer<TextActionButton>& chip : m_chips) {
        if (chip) {
            chip->setEnabled(!m_inputs.busy);
        }
    }
    m_cancel->setEnabled(!m_inputs.busy);
    m_save->setOnPressed(valid && !m_inputs.busy ? std::function<void()>([this] { save(); })
                                                 : std::function<void()>());
}

void RecipientAsk::save()
{
    if (m_inputs.busy || !isEntryValid() || !m_inputs.onSave) {
        return;
    }
    const QString entry = m_field->text().trimmed();
    if (isPhone()) {
        m_inputs.onSave(entry, std::nullopt, std::nullopt);
    } else {
        m_inputs.onSave(std::nullopt, entry, std::nullopt);
    }
}

void RecipientAsk::useSuggestion(const RecipientSuggestion& suggestion)
{
    if (m_inputs.busy) {
        return;
    }
    const QString value =
        (isPhone() ? suggestion.phone : suggestion.email).value_or(QString()).trimmed();
    ElegantConfirmOptions options;
    options.body = sourceText(suggestion.source) + QStringLiteral(" · ") + value;
    options.cancelLabel = QStringLiteral("Not now");
    const QString title = (isPhone() ? QStringLiteral("Use this number for ")
                                     : QStringLiteral("Use this address for ")) +
                          displayName() + QLatin1Char('?');
    QPointer<RecipientAsk> self(this);
    const bool phone = isPhone();
    const QString source = suggestion.source;
    AsyncErrors::detach([](QPointer<RecipientAsk> self, QString title,
                           ElegantConfirmOptions options, QString value, QString source,
                           bool phone) -> QCoro::Task<void> {
        const std::optional<bool> answer = co_await showElegantConfirm(
            self, title, QStringLiteral("Use this"), std::move(options));
        if (!self || answer != true || !self->m_inputs.onSave || self->m_inputs.busy) {
            co_return;
        }
        if (phone) {
            self->m_inputs.onSave(value, std::nullopt, source);
        } else {
            self->m_inputs.onSave(std::nullopt, value, source);
        }
    }(self, title, std::move(options), value, source, phone));
}
