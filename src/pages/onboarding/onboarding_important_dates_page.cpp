#include "pages/onboarding/onboarding_important_dates_page.h"

#include "pages/onboarding/onboarding_step_controls.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_picker.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"
#include "utils/timestamp.h"
#include "widgets/common/context_utils.h"
#include "widgets/onboarding/onboarding_skeleton.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace OnboardingDatesUi {

using Json = nlohmann::ordered_json;
using OnboardingPlanParts::Ink;
using namespace OnboardingStepControls;

constexpr DateRecurrence kRecurrences[] = {DateRecurrence::oneTime, DateRecurrence::annual,
                                           DateRecurrence::monthly, DateRecurrence::quarterly};

// A bordered box that holds `content`; a tap runs `onTap` when set.
ElegantCard* box(QWidget* content, std::function<void()> onTap = {})
{
    auto* card = new ElegantCard(content);
    card->setElevation(ElegantElevation::flat);
    card->setAccent(AppTheme::bdrNeutral(card));
    if (onTap) {
        card->setOnTap(std::move(onTap));
    }
    return card;
}

QWidget* iconRow(const AppIcon& icon, QWidget* label, const std::optional<AppIcon>& trailing = {})
{
    auto* row = new QWidget;
    auto* line = hbox(row, 8);
    line->addWidget(new LineIconView(icon, 16, &AppTheme::txtSecondary));
    line->addWidget(label, 1);
    if (trailing) {
        line->addWidget(new LineIconView(*trailing, 16, &AppTheme::txtTertiary));
    }
    return row;
}

} // namespace OnboardingDatesUi

using namespace OnboardingDatesUi;

OnboardingImportantDatesPage::OnboardingImportantDatesPage(Params params, QWidget* parent)
    : OnboardingChoiceStepPage(std::move(params), params.controller.get(), parent)
    , m_controller(params.controller.release())
{
    setObjectName(QStringLiteral("OnboardingImportantDatesPage"));
    installFrame(true, QStringLiteral("Important dates we'll track for you"), false);
    followStep();
    connect(m_controller, &ImportantDatesController::commitFailed, this,
            [this](const QString& message) {
                ContextUtils::safeShowSnackBar(this, message, ToastVariant::error);
            });
    m_titleField = new ElegantTextField;
    m_titleField->setObjectName(QStringLiteral("dates-form-title"));
    m_titleField->setAccessibleName(QStringLiteral("Title"));
    m_titleField->setHintText(QStringLiteral("e.g. Store anniversary"));
    m_noteField = new ElegantTextField;
    m_noteField->setObjectName(QStringLiteral("dates-form-note"));
    m_noteField->setAccessibleName(QStringLiteral("Note"));
    m_noteField->setHintText(QStringLiteral("Add a note (optional)"));
    m_noteField->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    m_noteField->setMinLines(1);
    m_noteField->setMaxLines(3);
    m_titleField->hide();
    m_noteField->hide();
    bootstrap();
}

OnboardingImportantDatesPage::~OnboardingImportantDatesPage()
{
    for (ElegantTextField* field : {m_titleField.data(), m_noteField.data()}) {
        if (field && !field->parent()) {
            delete field;
        }
    }
}

ElegantTextField* OnboardingImportantDatesPage::titleField() const
{
    return m_titleField;
}

ElegantTextField* OnboardingImportantDatesPage::noteField() const
{
    return m_noteField;
}

OnboardingChoiceStepPage::View OnboardingImportantDatesPage::view() const
{
    if (m_controller->isLoading()) {
        return View::loading;
    }
    const bool nothing =
        m_controller->proposals().isEmpty() && m_controller->customDates().isEmpty();
    if (m_controller->loadError() && nothing) {
        return View::loadFailed;
    }
    return nothing && !m_formOpen ? View::empty : View::ready;
}

// ---- helpers ----------------------------------------------------------------------------------

std::pair<QDate, QDate> OnboardingImportantDatesPage::pickerRange(const QDate& today)
{
    return {QDate(today.year() - 1, 1, 1), QDate(today.year() + 20, 1, 1)};
}

QString OnboardingImportantDatesPage::formatDate(const QDate& day)
{
    return QLocale().toString(day, QStringLiteral("d MMM yyyy"));
}

QString OnboardingImportantDatesPage::categoryLabel(const QString& category)
{
    if (category == QLatin1String("formation")) {
        return QStringLiteral("Company milestone");
    }
    return category.isEmpty() ? category : category.left(1).toUpper() + category.mid(1);
}

QString OnboardingImportantDatesPage::recurrenceCopy(const QString& wire)
{
    if (wire == QLatin1String("annual")) {
        return QStringLiteral("repeats yearly");
    }
    if (wire == QLatin1String("monthly")) {
        return QStringLiteral("repeats monthly");
    }
    if (wire == QLatin1String("quarterly")) {
        return QStringLiteral("repeats quarterly");
    }
    return wire;
}

QString OnboardingImportantDatesPage::recurrenceLabel(DateRecurrence recurrence)
{
    switch (recurrence) {
    case DateRecurrence::oneTime:
        return QStringLiteral("One time");
    case DateRecurrence::annual:
        return QStringLiteral("Every year");
    case DateRecurrence::monthly:
        return QStringLiteral("Every month");
    case DateRecurrence::quarterly:
        return QStringLiteral("Every quarter");
    }
    return QStringLiteral("Every year");
}

// ---- loading ----------------------------------------------------------------------------------

void OnboardingImportantDatesPage::bootstrap()
{
    m_controller->bootstrap();
}

// ---- keeping and the form ---------------------------------------------------------------------

void OnboardingImportantDatesPage::toggleKept(const QString& id)
{
    m_controller->toggleKept(id);
    render();
}

void OnboardingImportantDatesPage::openAddForm()
{
    m_formOpen = true;
    m_titleField->setText(QString());
    m_noteField->setText(QString());
    m_formDate.reset();
    m_formRecurrence = DateRecurrence::annual;
    render();
    if (m_titleField->editor()) {
        m_titleField->editor()->setFocus();
    }
}

void OnboardingImportantDatesPage::cancelAddForm()
{
    m_formOpen = false;
    render();
}

void OnboardingImportantDatesPage::pickFormDate()
{
    if (m_picking) {
        return;
    }
    AsyncErrors::detach(runPickDate());
}

QCoro::Task<void> OnboardingImportantDatesPage::runPickDate()
{
    QPointer<OnboardingImportantDatesPage> self(this);
    m_picking = true;
    const QDate today = QDate::currentDate();
    const auto [first, last] = pickerRange(today);
    const QDate initial = m_formDate.value_or(today);
    QCoro::Task<std::optional<QDateTime>> picker =
        showElegantDatePicker(this, QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(0, 0)),
                              QDateTime(initial, QTime(0, 0)));
    const std::optional<QDateTime> picked = co_await std::move(picker);
    if (!self) {
        co_return;
    }
    m_picking = false;
    if (picked) {
        setFormDate(picked->date());
    }
}

void OnboardingImportantDatesPage::setFormDate(const QDate& day)
{
    m_formDate = day;
    render();
}

void OnboardingImportantDatesPage::setFormRecurrence(DateRecurrence recurrence)
{
    if (recurrence == m_formRecurrence) {
        return;
    }
    m_formRecurrence = recurrence;
    render();
}

void OnboardingImportantDatesPage::onRecurrenceTap()
{
    if (!m_recurrenceAnchor) {
        return;
    }
    QList<ElegantPopupItem> items;
    for (DateRecurrence recurrence : kRecurrences) {
        ElegantPopupItem item;
        item.value = static_cast<int>(recurrence);
        item.label = recurrenceLabel(recurrence);
        item.icon = AppIcons::calendar;
        item.selected = recurrence == m_formRecurrence;
        items.append(item);
    }
    ElegantPopupOptions options;
    options.menuWidth = 200;
    options.align = PopupAlign::start;
    (void)showElegantPopup(
        m_recurrenceAnchor, std::move(items), this,
        [this](const QVariant& value) {
            setFormRecurrence(static_cast<DateRecurrence>(value.toInt()));
        },
        options);
}

void OnboardingImportantDatesPage::submitAddForm()
{
    const QString title = m_titleField->text().trimmed();
    if (title.isEmpty() || !m_formDate) {
        ContextUtils::safeShowSnackBar(this, QString::fromUtf8(kFormIncomplete));
        return;
    }
    CustomDateEntry entry;
    entry.title = title;
    entry.date = *m_formDate;
    entry.recurrence = m_formRecurrence;
    if (const QString note = m_noteField->text().trimmed(); !note.isEmpty()) {
        entry.notes = note;
    }
    m_controller->addCustomDate(std::move(entry));
    m_formOpen = false;
    render();
}

void OnboardingImportantDatesPage::removeCustomDate(const QString& id)
{
    m_controller->removeCustomDate(id);
    render();
}

// ---- committing -------------------------------------------------------------------------------

Json OnboardingImportantDatesPage::continueOutputs() const
{
    return m_controller->continueOutputs();
}

void OnboardingImportantDatesPage::onContinue()
{
    m_controller->onContinue();
}

void OnboardingImportantDatesPage::onSkip()
{
    m_controller->onSkip();
}

// ---- drawing ----------------------------------------------------------------------------------

QWidget* OnboardingImportantDatesPage::proposalCard(const DateProposalEntry& proposal, int position)
{
    auto* content = new QWidget;
    auto* column = vbox(content, 4);
    auto* title = OnboardingPlanParts::text(proposal.title, TextStyles::rowTitle);
    title->setObjectName(QStringLiteral("date-proposal-title"));
    column->addWidget(title);
    const bool urgent = proposal.priority == QLatin1String("urgent");
    const bool high = proposal.priority == QLatin1String("high");
    if (proposal.date || urgent || high) {
        auto* line = new QWidget;
        auto* row = hbox(line, 8);
        if (proposal.date) {
            auto* day = OnboardingPlanParts::text(formatDate(*proposal.date), TextStyles::cardText,
                                                  Ink::secondary);
            day->setObjectName(QStringLiteral("date-proposal-day"));
            day->setWordWrap(false);
            row->addWidget(day);
        }
        if (urgent || high) {
            auto* chip =
                new ElegantToneChip(urgent ? QStringLiteral("Urgent") : QStringLiteral("High"),
                                    urgent ? ElegantTone::critical : ElegantTone::warning);
            chip->setObjectName(QStringLiteral("date-proposal-priority"));
            row->addWidget(chip);
        }
        row->addStretch(1);
        column->addWidget(line);
    }
    QStringList meta;
    if (!proposal.category.isEmpty()) {
        meta.append(categoryLabel(proposal.category));
    }
    if (!proposal.recurrence.isEmpty()) {
        meta.append(recurrenceCopy(proposal.recurrence));
    }
    if (!meta.isEmpty()) {
        auto* small = OnboardingPlanParts::text(meta.join(QStringLiteral(" · ")), TextStyles::note,
                                                Ink::tertiary);
        small->setObjectName(QStringLiteral("date-proposal-meta"));
        column->addWidget(small);
    }
    if (proposal.notes) {
        column->addWidget(
            OnboardingPlanParts::text(*proposal.notes, TextStyles::cardText, Ink::secondary));
    }
    TickCard card;
    card.ticked = m_controller->kept().contains(proposal.id);
    card.striped = position % 2 == 1;
    card.accessibleName = proposal.title;
    card.objectName = QStringLiteral("date-proposal-card");
    card.onTick = [this, id = proposal.id] { toggleKept(id); };
    card.onTap = card.onTick;
    return tickCard(card, content);
}

QWidget* OnboardingImportantDatesPage::customCard(const CustomDateEntry& entry)
{
    auto* inner = new QWidget;
    auto* row = hbox(inner, 12);
    row->addWidget(new LineIconView(AppIcons::calendar, 20, &AppTheme::txtSecondary), 0,
                   Qt::AlignTop);
    auto* texts = new QWidget;
    auto* column = vbox(texts, 4);
    auto* head = new QWidget;
    auto* headRow = hbox(head, 8);
    auto* title = new ClampedTextLabel(entry.title, TextStyles::rowTitle, &AppTheme::txtPrimary, 1);
    title->setObjectName(QStringLiteral("date-custom-title"));
    headRow->addWidget(title, 1);
    headRow->addWidget(new ElegantToneChip(QStringLiteral("Added by you"), ElegantTone::info));
    column->addWidget(head);
    column->addWidget(
        OnboardingPlanParts::text(formatDate(entry.date) + QStringLiteral(" · ") +
                                      recurrenceCopy(recurrenceWire(entry.recurrence)),
                                  TextStyles::cardText, Ink::secondary));
    if (entry.notes) {
        column->addWidget(OnboardingPlanParts::text(*entry.notes, TextStyles::note, Ink::tertiary));
    }
    row->addWidget(texts, 1);
    auto* remove =
        new TextActionButton(new LineIconView(AppIcons::trash2, 16, &AppTheme::txtTertiary),
                             [this, id = entry.id] { removeCustomDate(id); });
    remove->setObjectName(QStringLiteral("date-custom-remove"));
    remove->setAccessibleName(QStringLiteral("Remove"));
    remove->setToolTip(QStringLiteral("Remove"));
    row->addWidget(remove, 0, Qt::AlignTop);
    auto* card = new ElegantCard(inner);
    card->setObjectName(QStringLiteral("date-custom-card"));
    card->setElevation(ElegantElevation::flat);
    card->setAccent(AppTheme::tokens(card).accent);
    return card;
}

QWidget* OnboardingImportantDatesPage::addForm()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("dates-add-form"));
    auto* column = vbox(content, 10);
    column->addWidget(m_titleField);
    m_titleField->show();
    auto* pickers = new QWidget;
    auto* pickerRow = hbox(pickers, 10);
    auto* dayLabel = OnboardingPlanParts::text(
        m_formDate ? formatDate(*m_formDate) : QStringLiteral("Pick a date"), TextStyles::cardText,
        m_formDate ? Ink::primary : Ink::tertiary);
    dayLabel->setObjectName(QStringLiteral("dates-form-day"));
    ElegantCard* day = box(iconRow(AppIcons::calendar, dayLabel), [this] { pickFormDate(); });
    day->setObjectName(QStringLiteral("dates-form-day-field"));
    day->setAccessibleName(QStringLiteral("Date"));
    pickerRow->addWidget(day, 1);
    auto* recurrenceLabelText =
        OnboardingPlanParts::text(recurrenceLabel(m_formRecurrence), TextStyles::cardText);
    recurrenceLabelText->setObjectName(QStringLiteral("dates-form-recurrence"));
    ElegantCard* recurrence =
        box(iconRow(AppIcons::calendar, recurrenceLabelText, AppIcons::chevronDown),
            [this] { onRecurrenceTap(); });
    recurrence->setObjectName(QStringLiteral("dates-form-recurrence-field"));
    recurrence->setAccessibleName(QStringLiteral("Repeats"));
    m_recurrenceAnchor = recurrence;
    pickerRow->addWidget(recurrence, 1);
    column->addWidget(pickers);
    column->addWidget(m_noteField);
    m_noteField->show();
    column->addWidget(endRow({textButton(
                                  QStringLiteral("Cancel"), [this] { cancelAddForm(); },
                                  QStringLiteral("dates-form-cancel")),
                              textButton(
                                  QStringLiteral("Add"), [this] { submitAddForm(); },
                                  QStringLiteral("dates-form-add"))}));
    return box(content);
}

void OnboardingImportantDatesPage::detachFormFields()
{
    for (ElegantTextField* field : {m_titleField.data(), m_noteField.data()}) {
        if (field && field->parent()) {
            field->hide();
            field->setParent(nullptr);
        }
    }
}

QWidget* OnboardingImportantDatesPage::addButton()
{
    ElegantCard* add =
        box(iconRow(AppIcons::plus, OnboardingPlanParts::text(QStringLiteral("Add your own date"),
                                                              TextStyles::cardText)),
            [this] { openAddForm(); });
    add->setObjectName(QStringLiteral("dates-add-button"));
    add->setAccessibleName(QStringLiteral("Add your own date"));
    return add;
}

void OnboardingImportantDatesPage::render()
{
    const bool saving = m_controller->isCommitting();
    detachFormFields();
    OnboardingPlanParts::clear(m_column);
    std::function<void()> skip;
    if (!saving) {
        skip = [this] { onSkip(); };
    }
    switch (view()) {
    case View::loading:
        m_column->addWidget(onboardingSkeleton());
        break;
    case View::loadFailed:
        m_column->addWidget(errorView(QStringLiteral("We couldn't load your important dates yet."),
                                      [this] { bootstrap(); }));
        break;
    case View::empty:
        m_column->addWidget(emptyView(
            QStringLiteral("dates-empty"),
            QStringLiteral("We didn't find any important dates to suggest yet."),
            QStringLiteral("You can add your own dates to get reminders for, or skip for now."),
            {addButton(), primary(saving ? QStringLiteral("Saving...") : QStringLiteral("Continue"),
                                  skip, QStringLiteral("dates-empty-continue"))}));
        break;
    case View::ready: {
        auto* heading = OnboardingPlanParts::text(m_controller->title(), TextStyles::headlineSmall);
        heading->setObjectName(QStringLiteral("dates-title"));
        m_column->addWidget(heading);
        m_column->addWidget(OnboardingPlanParts::text(
            QStringLiteral(
                "We'll remind you before these dates come up. Keep the ones that matter and add "
                "any we missed."),
            TextStyles::cardText, Ink::secondary));
        for (int i = 0; i < m_controller->proposals().size(); ++i) {
            m_column->addWidget(proposalCard(m_controller->proposals().at(i), i));
        }
        for (const CustomDateEntry& entry : m_controller->customDates()) {
            m_column->addWidget(customCard(entry));
        }
        if (m_formOpen) {
            m_column->addWidget(addForm());
        } else {
            m_column->addWidget(addButton());
        }
        std::function<void()> next;
        if (!saving && !m_controller->isLoading()) {
            next = [this] { onContinue(); };
        }
        m_column->addWidget(
            skipAndContinue(QStringLiteral("dates"), saving, skip, std::move(next)));
        break;
    }
    }
    m_column->addStretch(1);
}
