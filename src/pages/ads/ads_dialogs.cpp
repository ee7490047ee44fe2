#include "pages/ads/ads_dialogs.h"

#include "pages/ads/ads_parts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant_picker.h"
#include "theme/ui/elegant_time_picker.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor kDialogCritical = elegantToneColor(ElegantTone::critical);

StyledTextLabel* dialogLabel(const QString& text, const TextStyle& style,
                             StyledTextLabel::ColorSource colour, const char* name = nullptr)
{
    auto* l = new StyledTextLabel(text, style, std::move(colour));
    l->setWordWrap(true);
    if (name) {
        l->setObjectName(QString::fromLatin1(name));
    }
    return l;
}

QVBoxLayout* dialogColumnOf(QWidget* widget, int spacing)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A small spinner-free busy label: the button reads "Saving…" while a save runs.
void setDialogBusy(PrimaryButton* button, bool busy, const QString& idle)
{
    if (!button) {
        return;
    }
    button->setText(busy ? u"Saving\u2026"_s : idle);
    button->setEnabled(!busy);
}

QCoro::Task<void> runAdsDialog(QWidget* context, ElegantDialogSurface* surface)
{
    auto running = ElegantDialogSurface::run(context, surface, {});
    co_await std::move(running);
}

// The surface around `make`'s content; the finish closes it and shows the notice on `context`.
template <class Dialog>
QCoro::Task<void> showAdsDialog(QWidget* context, AdCampaignMetrics campaign, AdsChanges changes,
                                double maxWidth)
{
    auto* surface = new ElegantDialogSurface(nullptr, maxWidth);
    const QPointer<ElegantDialogSurface> guard(surface);
    const QPointer<QWidget> page(context);
    auto* dialog = new Dialog(std::move(campaign), changes, [guard, page](const AdsNotice& notice) {
        ElegantDialogSurface::popWith(guard);
        if (page) {
            AdsParts::showNotice(page, notice);
        }
    });
    surface->setContent(dialog);
    co_await runAdsDialog(context, surface);
}

} // namespace

// ---- Budget -------------------------------------------------------------------------------

BudgetDialog::BudgetDialog(AdCampaignMetrics campaign, AdsChanges changes, AdsDialogFinish finish,
                           QWidget* parent)
    : QWidget(parent)
    , m_campaign(std::move(campaign))
    , m_changes(changes)
    , m_finish(std::move(finish))
{
    setObjectName(u"budgetDialog"_s);
    QVBoxLayout* layout = dialogColumnOf(this, 0);
    layout->addWidget(ElegantDialogSurface::makeTitle(u"Adjust budget"_s));
    layout->addSpacing(8);
    layout->addWidget(ElegantDialogSurface::makeBody(AdsRules::budgetIntro(m_campaign)));
    layout->addSpacing(16);
    layout->addWidget(dialogLabel(u"Amount"_s, TextStyles::rowTitle, AppTheme::txtSecondary));
    layout->addSpacing(6);
    m_amount = new ElegantTextField;
    m_amount->setObjectName(u"budgetAmount"_s);
    m_amount->setAccessibleName(u"Amount"_s);
    m_amount->setHintText(u"0"_s);
    m_amount->setAutofocus(true);
    m_amount->setKeyboardType(ElegantTextField::KeyboardType::number);
    m_amount->setInputFormatters(
        {[](const QString&, const QString& after) { return AdsRules::amountCharacters(after); }});
    m_amount->setPrefix(dialogLabel(AdsRules::currencyHint(m_campaign.metrics.currency),
                                    TextStyles::bodyMedium, AppTheme::txtSecondary,
                                    "budgetPrefix"));
    connect(m_amount, &ElegantTextField::submitted, this, [this] {
        if (!m_saving) {
            save();
        }
    });
    layout->addWidget(m_amount);
    layout->addSpacing(16);
    layout->addWidget(dialogLabel(u"Cadence"_s, TextStyles::rowTitle, AppTheme::txtSecondary));
    layout->addSpacing(6);
    m_toggle = new ElegantSegmentedControl(
        {{u"DAILY"_s, u"Daily"_s}, {u"LIFETIME"_s, u"Lifetime cap"_s}}, m_cadence);
    m_toggle->setObjectName(u"budgetCadence"_s);
    m_toggle->setAccessibleName(u"Cadence"_s);
    m_toggle->setTiming(ElegantSegmentedTiming::quick());
    connect(m_toggle, &ElegantSegmentedControl::changed, this,
            [this](const QVariant& value) { setCadence(value.toString()); });
    layout->addWidget(m_toggle, 0, Qt::AlignLeft);
    layout->addSpacing(20);
    m_cancel = ElegantDialogSurface::makeSecondaryButton(u"Cancel"_s, [this] {
        if (!m_saving) {
            m_finish(AdsNotice::none());
        }
    });
    m_cancel->setObjectName(u"budgetCancel"_s);
    m_save = ElegantDialogSurface::makePrimaryButton(u"Save"_s, [this] { save(); });
    m_save->setObjectName(u"budgetSave"_s);
    layout->addWidget(ElegantDialogSurface::makeButtonRow({m_cancel, m_save}, {12}));
}

void BudgetDialog::setCadence(const QString& cadence)
{
    if (m_saving) {
        return;
    }
    m_cadence = cadence;
    m_toggle->setValue(cadence);
}

QString BudgetDialog::errorText() const
{
    return m_amount->errorText();
}

void BudgetDialog::save()
{
    if (m_saving) {
        return;
    }
    const auto amount = AdsRules::parseAmount(m_amount->text());
    if (!amount) {
        const QString text = u"Enter an amount greater than zero."_s;
        m_amount->setErrorText(text);
        return;
    }
    m_amount->setErrorText({});
    m_saving = true;
    applySaving();
    if (auto missing = AdsChanges::missingAccount(m_campaign, u"update the budget"_s)) {
        m_saving = false;
        m_finish(*missing);
        return;
    }
    AsyncErrors::detach(runSave(*amount));
}

QCoro::Task<void> BudgetDialog::runSave(double amount)
{
    QPointer<BudgetDialog> self(this);
    auto change = m_changes.setBudget(m_campaign, m_cadence, amount);
    const AdsNotice notice = co_await std::move(change);
    if (self) {
        self->m_finish(notice);
    }
}

void BudgetDialog::applySaving()
{
    m_amount->setEnabled(!m_saving);
    m_toggle->setEnabled(!m_saving);
    m_cancel->setEnabled(!m_saving);
    setDialogBusy(m_save, m_saving, u"Save"_s);
}

// ---- Schedule -----------------------------------------------------------------------------

ScheduleDialog::ScheduleDialog(AdCampaignMetrics campaign, AdsChanges changes,
                               AdsDialogFinish finish, QWidget* parent)
    : QWidget(parent)
    , m_campaign(std::move(campaign))
    , m_changes(changes)
    , m_finish(std::move(finish))
{
    setObjectName(u"scheduleDialog"_s);
    QVBoxLayout* layout = dialogColumnOf(this, 0);
    layout->addWidget(ElegantDialogSurface::makeTitle(u"Change schedule"_s));
    layout->addSpacing(8);
    layout->addWidget(ElegantDialogSurface::makeBody(AdsRules::scheduleIntro(m_campaign)));
    layout->addSpacing(16);
    auto* fields = new QWidget;
    m_fields = dialogColumnOf(fields, 12);
    layout->addWidget(fields);
    layout->addSpacing(8);
    m_errorLabel = dialogLabel(
        {}, TextStyles::cardText, [](const QWidget*) { return kDialogCritical; }, "scheduleError");
    layout->addWidget(m_errorLabel);
    layout->addSpacing(12);
    m_cancel = ElegantDialogSurface::makeSecondaryButton(u"Cancel"_s, [this] {
        if (!m_saving) {
            m_finish(AdsNotice::none());
        }
    });
    m_cancel->setObjectName(u"scheduleCancel"_s);
    m_save = ElegantDialogSurface::makePrimaryButton(u"Save"_s, [this] { save(); });
    m_save->setObjectName(u"scheduleSave"_s);
    layout->addWidget(ElegantDialogSurface::makeButtonRow({m_cancel, m_save}, {12}));
    rebuild();
}

void ScheduleDialog::pickStart(const QDate& date)
{
    m_start = date;
    m_end = AdsRules::endAfterNewStart(date, m_end);
    m_error.clear();
    rebuild();
}

void ScheduleDialog::pickEnd(const QDate& date)
{
    m_end = date;
    m_error.clear();
    rebuild();
}

void ScheduleDialog::clearStart()
{
    m_start.reset();
    rebuild();
}

void ScheduleDialog::clearEnd()
{
    m_end.reset();
    rebuild();
}

void ScheduleDialog::save()
{
    if (m_saving) {
        return;
    }
    if (auto problem = AdsRules::validateSchedule(m_start, m_end)) {
        m_error = *problem;
        rebuild();
        return;
    }
    m_error.clear();
    m_saving = true;
    rebuild();
    if (auto missing = AdsChanges::missingAccount(m_campaign, u"change the schedule"_s)) {
        m_saving = false;
        m_finish(*missing);
        return;
    }
    AsyncErrors::detach(runSave());
}

QCoro::Task<void> ScheduleDialog::runSave()
{
    QPointer<ScheduleDialog> self(this);
    auto change = m_changes.setSchedule(m_campaign, m_start, m_end);
    const AdsNotice notice = co_await std::move(change);
    if (self) {
        self->m_finish(notice);
    }
}

QCoro::Task<void> ScheduleDialog::openPicker(bool forStart)
{
    QPointer<ScheduleDialog> self(this);
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime last = now.addDays(1825);
    QDateTime first;
    QDateTime initial;
    if (forStart) {
        first = now.addDays(-365);
        initial = m_start ? QDateTime(*m_start, now.time()) : now;
    } else {
        first = m_start ? QDateTime(*m_start, QTime(0, 0)) : now;
        initial = m_end ? QDateTime(*m_end, now.time())
                        : (m_start ? QDateTime(*m_start, now.time()) : now);
        if (initial < first) {
            initial = first;
        }
    }
    auto picking = showElegantDatePicker(this, first, last, initial);
    const auto picked = co_await std::move(picking);
    if (!self || !picked) {
        co_return;
    }
    if (forStart) {
        self->pickStart(picked->date());
    } else {
        self->pickEnd(picked->date());
    }
}

void ScheduleDialog::rebuild()
{
    while (QLayoutItem* item = m_fields->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const auto field = [this](const QString& title, const std::optional<QDate>& date,
                              bool forStart) {
        auto* box = new QWidget;
        QVBoxLayout* column = dialogColumnOf(box, 6);
        column->addWidget(dialogLabel(title, TextStyles::rowTitle, AppTheme::txtSecondary));
        DecoratedTapSurface* tap = AdsParts::tapBox(
            m_saving ? std::function<void()>() : std::function<void()>([this, forStart] {
                AsyncErrors::detach(openPicker(forStart));
            }),
            title + u": "_s + (date ? AdsRules::displayDate(*date) : u"Pick a date"_s));
        tap->setObjectName(forStart ? u"scheduleStart"_s : u"scheduleEnd"_s);
        auto* row = tap->box();
        row->setSpacing(10);
        row->addWidget(new LineIconView(AppIcons::calendar, 16, AppTheme::txtSecondary));
        row->addWidget(date
                           ? dialogLabel(AdsRules::displayDate(*date), TextStyles::cardText,
                                         AppTheme::txtPrimary)
                           : dialogLabel(u"Pick a date"_s, TextStyles::cardText, AdsParts::muted()),
                       1);
        if (date && !m_saving) {
            auto* clear = new TextActionButton(
                u"\u00D7"_s, TextStyles::labelLarge,
                [](const QWidget* w) { return AppTheme::txtTertiary(w); },
                [this, forStart] { forStart ? clearStart() : clearEnd(); });
            clear->setObjectName(forStart ? u"scheduleClearStart"_s : u"scheduleClearEnd"_s);
            clear->setAccessibleName(u"Clear "_s + title.toLower() + u" date"_s);
            row->addWidget(clear);
        }
        column->addWidget(tap);
        return box;
    };
    m_fields->addWidget(field(u"Starts"_s, m_start, true));
    m_fields->addWidget(field(u"Ends"_s, m_end, false));
    m_errorLabel->setText(m_error);
    m_errorLabel->setVisible(!m_error.isEmpty());
    m_cancel->setEnabled(!m_saving);
    setDialogBusy(m_save, m_saving, u"Save"_s);
}

// ---- Time-of-day windows ------------------------------------------------------------------

DaypartingDialog::DaypartingDialog(AdCampaignMetrics campaign, AdsChanges changes,
                                   AdsDialogFinish finish, QWidget* parent)
    : QWidget(parent)
    , m_campaign(std::move(campaign))
    , m_changes(changes)
    , m_finish(std::move(finish))
{
    setObjectName(u"daypartingDialog"_s);
    m_body = dialogColumnOf(this, 0);
    rebuild();
}

void DaypartingDialog::addWindow()
{
    if (m_saving || m_windows.size() >= AdsRules::kMaxWindows) {
        return;
    }
    m_windows.append(AdsRules::addedWindow());
    m_error.clear();
    rebuild();
}

void DaypartingDialog::removeWindow(int index)
{
    if (m_saving || m_windows.size() <= 1 || index < 0 || index >= m_windows.size()) {
        return;
    }
    m_windows.removeAt(index);
    m_error.clear();
    rebuild();
}

void DaypartingDialog::toggleDay(int index, int day)
{
    if (index < 0 || index >= m_windows.size()) {
        return;
    }
    QSet<int>& days = m_windows[index].days;
    if (!days.remove(day)) {
        days.insert(day);
    }
    m_error.clear();
    rebuild();
}

void DaypartingDialog::setStart(int index, int minutes)
{
    if (index >= 0 && index < m_windows.size()) {
        m_windows[index].startMinute = minutes;
        m_error.clear();
        rebuild();
    }
}

void DaypartingDialog::setEnd(int index, int minutes)
{
    if (index >= 0 && index < m_windows.size()) {
        m_windows[index].endMinute = minutes;
        m_error.clear();
        rebuild();
    }
}

void DaypartingDialog::save()
{
    if (m_saving) {
        return;
    }
    if (auto problem = AdsRules::validateWindows(m_windows)) {
        m_error = *problem;
        rebuild();
        return;
    }
    m_error.clear();
    m_saving = true;
    rebuild();
    if (auto missing = AdsChanges::missingAccount(m_campaign, u"set the dayparting"_s)) {
        m_saving = false;
        m_finish(*missing);
        return;
    }
    AsyncErrors::detach(runSave());
}

QCoro::Task<void> DaypartingDialog::runSave()
{
    QPointer<DaypartingDialog> self(this);
    auto change = m_changes.setWindows(m_campaign, m_windows);
    const AdsNotice notice = co_await std::move(change);
    if (self) {
        self->m_finish(notice);
    }
}

QCoro::Task<void> DaypartingDialog::pickTime(int index, bool start)
{
    QPointer<DaypartingDialog> self(this);
    const int minutes = start ? m_windows[index].startMinute : m_windows[index].endMinute;
    auto picking = showElegantTimePicker(this, QTime(minutes / 60, minutes % 60),
                                         start ? u"Window start"_s : u"Window end"_s);
    const auto picked = co_await std::move(picking);
    if (!self || !picked || index >= self->m_windows.size()) {
        co_return;
    }
    const int value = AdsRules::minutesOf(picked->hour(), picked->minute());
    start ? self->setStart(index, value) : self->setEnd(index, value);
}

QWidget* DaypartingDialog::windowCard(int index)
{
    const AdsRules::TimeWindow& window = m_windows[index];
    auto* card = new ElegantCard;
    card->setObjectName(u"daypartingWindow"_s);
    auto* content = new QWidget;
    QVBoxLayout* column = dialogColumnOf(content, 10);
    auto* head = new QHBoxLayout;
    head->addWidget(dialogLabel(u"Window "_s + QString::number(index + 1), TextStyles::rowTitle,
                                AppTheme::txtSecondary),
                    1);
    if (m_windows.size() > 1 && !m_saving) {
        DecoratedTapSurface* remove = AdsParts::tapBox(
            [this, index] { removeWindow(index); },
            u"Remove window "_s + QString::number(index + 1), {4, 4, 4, 4}, 4, false, false);
        remove->setObjectName(u"daypartingRemove"_s);
        remove->box()->addWidget(new LineIconView(AppIcons::close, 14, AppTheme::txtTertiary));
        head->addWidget(remove);
    }
    column->addLayout(head);
    static const QStringList letters{u"S"_s, u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s};
    static const QStringList names{u"Sun"_s, u"Mon"_s, u"Tue"_s, u"Wed"_s,
                                   u"Thu"_s, u"Fri"_s, u"Sat"_s};
    auto* days = new QHBoxLayout;
    days->setSpacing(6);
    for (int day = 0; day < 7; ++day) {
        const bool on = window.days.contains(day);
        DecoratedTapSurface* chip = AdsParts::tapBox([this, index, day] { toggleDay(index, day); },
                                                     names[day], {0, 0, 0, 0}, 17, on);
        chip->setObjectName(u"daypartingDay"_s + QString::number(day));
        chip->setToolTip(names[day]);
        chip->setProperty("selected", on);
        chip->setFixedSize(34, 34);
        TextStyle style = TextStyles::rowTitle;
        style.weight = on ? 700 : 500;
        auto* letter = new StyledTextLabel(letters[day], style,
                                           on ? StyledTextLabel::ColorSource([](const QWidget* w) {
                                               return AppTheme::tokens(w).accent;
                                           })
                                              : AdsParts::muted());
        letter->setAlignment(Qt::AlignCenter);
        chip->box()->addWidget(letter, 0, Qt::AlignCenter);
        days->addWidget(chip);
    }
    days->addStretch(1);
    column->addLayout(days);
    auto* times = new QHBoxLayout;
    times->setSpacing(12);
    for (const bool start : {true, false}) {
        const QString title = start ? u"From"_s : u"To"_s;
        const int minutes = start ? window.startMinute : window.endMinute;
        DecoratedTapSurface* field = AdsParts::tapBox(
            m_saving ? std::function<void()>() : std::function<void()>([this, index, start] {
                AsyncErrors::detach(pickTime(index, start));
            }),
            title + u" "_s + AdsRules::timeText(minutes), {10, 8, 10, 8});
        field->setObjectName(start ? u"daypartingFrom"_s : u"daypartingTo"_s);
        auto* row = field->box();
        row->setSpacing(8);
        row->addWidget(dialogLabel(title, TextStyles::caption, AppTheme::txtTertiary));
        row->addWidget(new LineIconView(AppIcons::clock, 14, AppTheme::txtSecondary));
        row->addWidget(
            dialogLabel(AdsRules::timeText(minutes), TextStyles::cardText, AppTheme::txtPrimary),
            1);
        times->addWidget(field, 1);
    }
    column->addLayout(times);
    card->setChild(content);
    return card;
}

void DaypartingDialog::rebuild()
{
    while (QLayoutItem* item = m_body->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const bool linkedIn = AdsRules::isLinkedIn(m_campaign);
    m_body->addWidget(ElegantDialogSurface::makeTitle(u"Set time-of-day scheduling"_s));
    m_body->addSpacing(8);
    m_body->addWidget(ElegantDialogSurface::makeBody(AdsRules::daypartingIntro(m_campaign)));
    m_body->addSpacing(16);
    if (!linkedIn) {
        for (int i = 0; i < m_windows.size(); ++i) {
            m_body->addWidget(windowCard(i));
            m_body->addSpacing(12);
        }
        if (m_windows.size() < AdsRules::kMaxWindows) {
            auto* add = new TextActionButton(
                u"+  Add another window"_s, TextStyles::labelLarge,
                [](const QWidget* w) { return AppTheme::tokens(w).accent; },
                [this] { addWindow(); });
            add->setObjectName(u"daypartingAdd"_s);
            add->setAccessibleName(u"Add another window"_s);
            add->setEnabled(!m_saving);
            m_body->addWidget(add, 0, Qt::AlignLeft);
        }
        if (!m_error.isEmpty()) {
            m_body->addSpacing(8);
            m_body->addWidget(dialogLabel(
                m_error, TextStyles::cardText, [](const QWidget*) { return kDialogCritical; },
                "daypartingError"));
        }
        m_body->addSpacing(16);
    }
    QWidget* close =
        ElegantDialogSurface::makeSecondaryButton(linkedIn ? u"Close"_s : u"Cancel"_s, [this] {
            if (!m_saving) {
                m_finish(AdsNotice::none());
            }
        });
    close->setObjectName(u"daypartingClose"_s);
    close->setEnabled(!m_saving);
    QList<QWidget*> buttons{close};
    if (!linkedIn) {
        PrimaryButton* saveButton =
            ElegantDialogSurface::makePrimaryButton(u"Save"_s, [this] { save(); });
        saveButton->setObjectName(u"daypartingSave"_s);
        setDialogBusy(saveButton, m_saving, u"Save"_s);
        buttons.append(saveButton);
    }
    m_body->addWidget(ElegantDialogSurface::makeButtonRow(buttons, {12}));
}

QCoro::Task<void> showBudgetDialog(QWidget* context, AdCampaignMetrics campaign, AdsChanges changes)
{
    auto showing = showAdsDialog<BudgetDialog>(context, std::move(campaign), changes, 420);
    co_await std::move(showing);
}

QCoro::Task<void> showScheduleDialog(QWidget* context, AdCampaignMetrics campaign,
                                     AdsChanges changes)
{
    auto showing = showAdsDialog<ScheduleDialog>(context, std::move(campaign), changes, 460);
    co_await std::move(showing);
}

QCoro::Task<void> showDaypartingDialog(QWidget* context, AdCampaignMetrics campaign,
                                       AdsChanges changes)
{
    auto showing = showAdsDialog<DaypartingDialog>(context, std::move(campaign), changes, 520);
    co_await std::move(showing);
}
