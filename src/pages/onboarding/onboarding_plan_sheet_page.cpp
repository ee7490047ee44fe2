#include "pages/onboarding/onboarding_plan_sheet_page.h"

#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/question_card/question_option_pill.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "widgets/onboarding/row_edit_affordance.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;
using OnboardingPlanParts::Ink;

constexpr double kPlanSheetLabelColumn = 220;

// Keeps digits only: an edit that brings anything else is refused.
QString planSheetDigitsOnly(const QString& before, const QString& after)
{
    for (const QChar c : after) {
        if (!c.isDigit()) {
            return before;
        }
    }
    return after;
}

ElegantTextField* planSheetNumberField(const QString& text, const QString& accessibleName)
{
    auto* field = new ElegantTextField;
    field->setKeyboardType(ElegantTextField::KeyboardType::number);
    field->setInputFormatters({planSheetDigitsOnly});
    field->setText(text);
    field->setFixedWidth(120);
    field->setAccessibleName(accessibleName);
    return field;
}

QuestionOptionPill* planSheetChip(const QString& label, bool selected, std::function<void()> onTap)
{
    auto* chip = new QuestionOptionPill(QuestionCardOption(label, label),
                                        QuestionOptionPill::Look::radio, selected);
    chip->setAccessibleName(label);
    chip->setTappable(static_cast<bool>(onTap));
    if (onTap) {
        QObject::connect(chip, &QuestionOptionPill::tapped, chip, std::move(onTap));
    }
    return chip;
}

QWidget* planSheetHBox(QHBoxLayout** out, int spacing = 8)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    *out = layout;
    return box;
}

QWidget* planSheetVBox(QVBoxLayout** out, int spacing = 8)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    *out = layout;
    return box;
}

// A row's label beside (in a fixed column) or above its content.
QWidget* planSheetLabelled(const QString& label, QWidget* content, bool above)
{
    if (above) {
        QVBoxLayout* column = nullptr;
        QWidget* box = planSheetVBox(&column, 6);
        column->addWidget(OnboardingPlanParts::text(label, TextStyles::cardText, Ink::secondary));
        column->addWidget(content);
        return box;
    }
    QHBoxLayout* row = nullptr;
    QWidget* box = planSheetHBox(&row, 12);
    auto* caption = OnboardingPlanParts::text(label, TextStyles::cardText, Ink::secondary);
    caption->setFixedWidth(int(kPlanSheetLabelColumn));
    row->addWidget(caption, 0, Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(content, 1);
    return box;
}

} // namespace

OnboardingPlanSheetPage::OnboardingPlanSheetPage(Params params, QWidget* parent)
    : OnboardingPlanStepPage(std::move(params), params.controller.get(), parent)
    , m_controller(params.controller.release())
{
    setObjectName(QStringLiteral("OnboardingPlanSheetPage"));
    installFrame(true, QStringLiteral("My plans"));
    connect(m_controller, &OnboardingStepController::changed, this,
            &OnboardingPlanSheetPage::render);
    connect(m_controller, &PlanSheetController::goalNamesChanged, this, [this] {
        if (view() == View::ready) {
            render();
        }
    });
    bootstrap();
}

OnboardingPlanSheetPage::~OnboardingPlanSheetPage() = default;

OnboardingPlanSheetPage::View OnboardingPlanSheetPage::view() const
{
    if (m_controller->isLoading() || m_controller->isWarming()) {
        return View::loading;
    }
    if (m_controller->hasNoGoals()) {
        return View::noGoals;
    }
    if (m_controller->loadError()) {
        return View::loadFailed;
    }
    return View::ready;
}

// ---- helpers ----------------------------------------------------------------------------

QStringList OnboardingPlanSheetPage::choiceRowOptions(const QString& key)
{
    if (key == QLatin1String("channel")) {
        return {QStringLiteral("email"), QStringLiteral("WhatsApp"), QStringLiteral("LinkedIn")};
    }
    if (key == QLatin1String("primary_channel")) {
        return {QStringLiteral("organic social"), QStringLiteral("paid ads"),
                QStringLiteral("email")};
    }
    return {};
}

QString OnboardingPlanSheetPage::ladderStepTone(const QString& tone)
{
    const QString lower = tone.toLower();
    if (lower.isEmpty()) {
        return QStringLiteral("a reminder");
    }
    if (lower == QLatin1String("polite")) {
        return QStringLiteral("a friendly reminder");
    }
    if (lower == QLatin1String("firm")) {
        return QStringLiteral("a firmer nudge");
    }
    if (lower == QLatin1String("urgent")) {
        return QStringLiteral("an urgent follow-up");
    }
    return QStringLiteral("a ") + lower + QStringLiteral(" reminder");
}

QStringList OnboardingPlanSheetPage::ladderKeyOrder(QStringList keys)
{
    // Days as text would put "10" before "2".
    const auto day = [](const QString& key) {
        bool ok = false;
        const qlonglong value = key.toLongLong(&ok);
        return ok && value >= 0 ? std::optional<qlonglong>(value) : std::nullopt;
    };
    std::stable_sort(keys.begin(), keys.end(), [&day](const QString& a, const QString& b) {
        const std::optional<qlonglong> da = day(a);
        const std::optional<qlonglong> db = day(b);
        if (da.has_value() != db.has_value()) {
            return da.has_value();
        }
        if (da && *da != *db) {
            return *da < *db;
        }
        return a < b;
    });
    return keys;
}

std::optional<QString> OnboardingPlanSheetPage::ladderStepLine(const QString& step)
{
    const QStringList parts = step.split(QLatin1Char('|'));
    const QString day = parts.value(0).trimmed();
    if (day.isEmpty()) {
        return std::nullopt;
    }
    const QString channel = parts.value(1).trimmed();
    const QString tone = parts.value(2).trimmed().toLower();
    QString line = QStringLiteral("Day ") + day + QStringLiteral(": ") + ladderStepTone(tone);
    if (!channel.isEmpty()) {
        line += QStringLiteral(" by ") + channel;
    }
    return line;
}

QString OnboardingPlanSheetPage::lockedInLine(const std::optional<QString>& approvedAt)
{
    const std::optional<QString> day = OnboardingPlanParts::lockedInDay(approvedAt);
    return day ? QStringLiteral("Locked in on ") + *day + u'.' : QStringLiteral("Locked in.");
}

// ---- loading and approve ---------------------------------------------------------------

void OnboardingPlanSheetPage::bootstrap()
{
    m_controller->bootstrap();
}

void OnboardingPlanSheetPage::reload()
{
    m_controller->reload();
}

void OnboardingPlanSheetPage::approve(int index)
{
    m_controller->approve(index);
}

// ---- editing ----------------------------------------------------------------------------

void OnboardingPlanSheetPage::startEdit(int index, const QString& key)
{
    SheetState& state = *m_controller->editableSheet(index);
    for (const PlanSheetRow& row : state.sheet.rows) {
        if (row.key == key) {
            state.editingKey = key;
            state.valueText = row.valueText();
        }
    }
    render();
}

void OnboardingPlanSheetPage::commitEdit(int index)
{
    if (index < 0 || index >= m_controller->sheets().size()) {
        return;
    }
    SheetState& state = *m_controller->editableSheet(index);
    if (!state.editingKey) {
        return;
    }
    bool ok = false;
    const qint64 value = state.valueText.trimmed().toLongLong(&ok);
    if (ok && value >= 0) {
        for (PlanSheetRow& row : state.sheet.rows) {
            if (row.key == *state.editingKey) {
                row.value = Json(value);
            }
        }
    }
    state.editingKey.reset();
    render();
}

// ---- drawing ----------------------------------------------------------------------------

void OnboardingPlanSheetPage::render()
{
    OnboardingPlanParts::clear(m_column);
    switch (view()) {
    case View::loading:
        m_column->addWidget(skeletonColumn(
            OnboardingPlanParts::loadingColumn(
                2, m_controller->isWarming() ? QString::fromUtf8(kWarmingLine) : QString(), 2),
            SkeletonStyles::onboarding));
        break;
    case View::noGoals:
        m_column->addWidget(cardedStateCard(
            {.title = QStringLiteral("Pick your goals first"),
             .message = QStringLiteral("Once you have chosen your goals, I can show you how I "
                                       "plan to work each one.")},
            StateCardStyles::planMessage));
        break;
    case View::loadFailed:
        m_column->addWidget(
            cardedStateCard({.title = QStringLiteral("I had trouble loading your plans."),
                             .message = QStringLiteral("Check your connection and try again."),
                             .actionLabel = QStringLiteral("Try again"),
                             .action = [this] { bootstrap(); }},
                            StateCardStyles::planMessage));
        break;
    case View::ready:
        m_column->addWidget(buildReady());
        break;
    }
    m_column->addStretch(1);
}

QWidget* OnboardingPlanSheetPage::buildReady()
{
    QVBoxLayout* column = nullptr;
    QWidget* box = planSheetVBox(&column, 16);
    column->addWidget(OnboardingPlanParts::text(QStringLiteral("My plans"), TextStyles::hero));
    column->addWidget(OnboardingPlanParts::text(
        QStringLiteral("Some of your goals need me to act, not just watch. Here's how I plan to "
                       "work each one. Change any number, then approve."),
        TextStyles::bodyMedium, Ink::secondary));
    if (m_controller->isDegraded()) {
        column->addWidget(new ElegantAdvisoryCard(
            QStringLiteral("Note"),
            QStringLiteral("I could not fully personalize these plans just now; the numbers are "
                           "sensible defaults you can edit."),
            ElegantTone::warning));
    }
    if (m_controller->sheets().isEmpty()) {
        column->addWidget(cardedStateCard(
            {.title = QStringLiteral("Nothing needs a plan from me right now."),
             .message = QStringLiteral("Your goals are covered by the watching you have already "
                                       "set up. You can keep going.")},
            StateCardStyles::planMessage));
        return box;
    }
    for (int i = 0; i < m_controller->sheets().size(); ++i) {
        column->addWidget(buildSheetCard(i));
    }
    if (allApproved()) {
        column->addWidget(cardedStateCard(
            {.icon = AppIcons::circleCheck,
             .title = QStringLiteral(
                 "All plans approved. Everything starts working when you finish setup.")},
            StateCardStyles::planSuccess));
    }
    return box;
}

QWidget* OnboardingPlanSheetPage::buildGoalChips(const QStringList& goalIds) const
{
    QStringList names;
    for (const QString& id : goalIds) {
        if (m_controller->goalNames().contains(id)) {
            names.append(m_controller->goalNames().value(id));
        }
    }
    if (names.isEmpty()) {
        return nullptr;
    }
    auto* box = new QWidget;
    auto* wrap = new WrapLayout(box, 6, 6);
    for (const QString& name : names) {
        wrap->addWidget(new ElegantToneChip(name, ElegantTone::neutral));
    }
    return box;
}

QWidget* OnboardingPlanSheetPage::buildApprovedCard(const SheetState& state)
{
    const QString detail = state.alreadyApproved ? QString::fromUtf8(kAlreadyApproved)
                                                 : lockedInLine(state.sheet.approvedAt);
    QWidget* card = cardedStateCard(
        {.icon = AppIcons::circleCheck, .title = state.sheet.title, .message = detail},
        StateCardStyles::planSuccess);
    card->setObjectName(QStringLiteral("plan-sheet-approved"));
    card->setAccessibleName(state.sheet.title + QStringLiteral(". ") + detail);
    return card;
}

QWidget* OnboardingPlanSheetPage::buildSheetCard(int index)
{
    const SheetState& state = m_controller->sheets().at(index);
    if (state.sheet.approved) {
        return buildApprovedCard(state);
    }
    const PlanSheet& sheet = state.sheet;
    QVBoxLayout* column = nullptr;
    QWidget* inner = planSheetVBox(&column, 0);

    // Title, with the content-plan icon, and the goals it serves.
    QHBoxLayout* titleRow = nullptr;
    QWidget* titleBox = planSheetHBox(&titleRow, 8);
    if (sheet.isContentPlan()) {
        titleRow->addWidget(new LineIconView(
            AppIcons::calendar, 18, [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    }
    auto* title = OnboardingPlanParts::text(sheet.title, TextStyles::cardHeading);
    title->setObjectName(QStringLiteral("plan-sheet-title"));
    titleRow->addWidget(title, 1);
    column->addWidget(titleBox);
    QStringList chipIds;
    const QString titleKey = sheet.title.trimmed().toLower();
    for (const QString& id : sheet.goalIds) {
        const QHash<QString, QString>& names = m_controller->goalNames();
        if (names.contains(id) && names.value(id).trimmed().toLower() != titleKey) {
            chipIds.append(id);
        }
    }
    if (QWidget* chips = buildGoalChips(chipIds)) {
        column->addSpacing(6);
        column->addWidget(chips);
    }

    for (int r = 0; r < sheet.rows.size(); ++r) {
        if (r > 0) {
            column->addWidget(new ElegantDivider);
        }
        column->addWidget(buildRow(index, sheet.rows.at(r)));
    }

    if (!sheet.questions.isEmpty()) {
        column->addSpacing(12);
        column->addWidget(new ElegantSectionLabel(sheet.questions.size() == 1
                                                      ? QStringLiteral("One quick question")
                                                      : QStringLiteral("A couple of questions")));
        for (const PlanSheetQuestion& question : sheet.questions) {
            column->addSpacing(8);
            column->addWidget(buildQuestion(index, question));
        }
    }
    if (state.error) {
        column->addSpacing(12);
        auto* advisory =
            new ElegantAdvisoryCard(QStringLiteral("Error"), *state.error, ElegantTone::critical);
        advisory->setObjectName(QStringLiteral("plan-sheet-error"));
        column->addWidget(advisory);
    }
    column->addSpacing(16);
    if (state.busy) {
        auto* spinner = new IndeterminateSpinner(20, 2);
        spinner->setAccessibleName(QStringLiteral("Approving"));
        column->addWidget(spinner, 0, Qt::AlignRight);
    } else {
        auto* button = new PrimaryButton(QStringLiteral("Approve plan"));
        button->setObjectName(QStringLiteral("plan-sheet-approve"));
        button->setAccessibleName(QStringLiteral("Approve plan: ") + sheet.title);
        if (allQuestionsAnswered(state)) {
            button->setOnPressed([this, index] { approve(index); });
        }
        column->addWidget(button, 0, Qt::AlignRight);
    }
    auto* card = new ElegantCard(inner);
    card->setObjectName(QStringLiteral("plan-sheet-card"));
    card->setAccessibleName(sheet.title);
    return card;
}

QWidget* OnboardingPlanSheetPage::buildRow(int index, const PlanSheetRow& row)
{
    const SheetState& state = m_controller->sheets().at(index);
    RowEditAffordance::Params params;
    params.child = buildRowContent(index, row);
    params.surface = QString::fromUtf8(RowEditAffordance::kSurfacePlanSheet);
    params.sheetId = state.sheet.sheetId;
    params.rowKey = row.key;
    params.locked = state.sheet.approved;
    params.patches = &m_controller->rowPatches();
    params.onConflict = [this] { reload(); };
    auto holder = std::make_shared<QPointer<RowEditAffordance>>();
    const QString sheetId = state.sheet.sheetId;
    const QString key = row.key;
    params.onPatched = [this, index, sheetId, key, holder](const RowPatchResult& result) {
        const QList<SheetState>& sheets = m_controller->sheets();
        if (index >= sheets.size() || sheets.at(index).sheet.sheetId != sheetId) {
            return;
        }
        QList<PlanSheetRow>& rows = m_controller->editableSheet(index)->sheet.rows;
        for (PlanSheetRow& existing : rows) {
            if (existing.key != key) {
                continue;
            }
            try {
                existing = PlanSheetRow::fromJson(result.patched);
            } catch (...) {
                return;
            }
            if (*holder) {
                (*holder)->setChild(buildRowContent(index, existing));
            }
            return;
        }
    };
    auto* affordance = new RowEditAffordance(std::move(params));
    *holder = affordance;
    affordance->setContentsMargins(0, 16, 0, 16);
    if (state.sheet.isContentPlan() && row.key == QLatin1String("voice")) {
        QVBoxLayout* column = nullptr;
        QWidget* box = planSheetVBox(&column, 4);
        column->addWidget(affordance);
        column->addWidget(OnboardingPlanParts::text(
            QStringLiteral("Add your brand kit later in setup for tighter drafts."),
            TextStyles::compactText, Ink::tertiary));
        return box;
    }
    return affordance;
}

QWidget* OnboardingPlanSheetPage::buildRowContent(int index, const PlanSheetRow& row)
{
    const SheetState& state = m_controller->sheets().at(index);
    const PlanSheet& sheet = state.sheet;
    const QString valueText = row.valueText();
    const QString& type = row.type;

    if (type == QLatin1String("threshold")) {
        if (state.editingKey == row.key) {
            ElegantTextField* field = planSheetNumberField(state.valueText, row.label);
            field->setObjectName(QStringLiteral("plan-threshold-field"));
            connect(field, &ElegantTextField::textEdited, this, [this, index](const QString& text) {
                if (index < m_controller->sheets().size()) {
                    m_controller->editableSheet(index)->valueText = text;
                }
            });
            connect(field, &ElegantTextField::submitted, this,
                    [this, index](const QString&) { commitEdit(index); });
            if (auto* edit = qobject_cast<QLineEdit*>(field->editor())) {
                connect(edit, &QLineEdit::editingFinished, this, [this, index] {
                    QTimer::singleShot(0, this, [this, index] { commitEdit(index); });
                });
                QTimer::singleShot(0, edit, [edit] { edit->setFocus(Qt::OtherFocusReason); });
            }
            // The field stands where the value stood, the rest of the row left empty.
            QHBoxLayout* line = nullptr;
            QWidget* box = planSheetHBox(&line, 4);
            line->addWidget(field);
            line->addStretch(1);
            return planSheetLabelled(row.label, box, false);
        }
        QHBoxLayout* line = nullptr;
        QWidget* box = planSheetHBox(&line, 4);
        auto* value = OnboardingPlanParts::text(
            valueText.isEmpty() ? QStringLiteral("0") : valueText, TextStyles::labelStrong);
        value->setObjectName(QStringLiteral("plan-threshold-value"));
        value->setWordWrap(false);
        line->addWidget(value);
        if (row.valueEditable()) {
            const QString key = row.key;
            auto* edit =
                new TopBarIconButton(AppIcons::pencil, QStringLiteral("Change ") + row.label, this,
                                     [this, index, key] { startEdit(index, key); });
            edit->setObjectName(QStringLiteral("plan-threshold-edit"));
            line->addWidget(edit);
        }
        line->addStretch(1);
        return planSheetLabelled(row.label, box, false);
    }

    if (type == QLatin1String("ladder")) {
        QVBoxLayout* column = nullptr;
        QWidget* box = planSheetVBox(&column, 4);
        if (row.params && row.params->is_object()) {
            QStringList keys;
            for (auto it = row.params->begin(); it != row.params->end(); ++it) {
                keys.append(QString::fromStdString(it.key()));
            }
            for (const QString& key : ladderKeyOrder(keys)) {
                const Json& entry = (*row.params)[key.toStdString()];
                const QString text = entry.is_null()
                                         ? QString()
                                         : JsonRead::boundedTextForm(entry).value_or(QString());
                if (const std::optional<QString> line = ladderStepLine(text)) {
                    auto* label = OnboardingPlanParts::text(*line, TextStyles::cardText);
                    label->setObjectName(QStringLiteral("plan-ladder-step"));
                    column->addWidget(label);
                }
            }
        }
        column->addWidget(
            OnboardingPlanParts::text(QStringLiteral("Nothing goes out without your approval."),
                                      TextStyles::compactText, Ink::tertiary));
        return planSheetLabelled(row.label, box, true);
    }

    if (type == QLatin1String("choice")) {
        auto* box = new QWidget;
        auto* wrap = new WrapLayout(box, 8, 8);
        QStringList chips;
        if (!valueText.isEmpty()) {
            chips.append(valueText);
        }
        for (const QString& option : choiceRowOptions(row.key)) {
            if (option.toLower() != valueText.toLower()) {
                chips.append(option);
            }
        }
        const QString key = row.key;
        for (const QString& chip : chips) {
            const bool selected = chip == valueText;
            std::function<void()> onTap;
            if (row.valueEditable() && !selected) {
                onTap = [this, index, key, chip] {
                    for (PlanSheetRow& r : m_controller->editableSheet(index)->sheet.rows) {
                        if (r.key == key) {
                            r.value = Json(chip.toStdString());
                        }
                    }
                    render();
                };
            }
            wrap->addWidget(planSheetChip(chip, selected, std::move(onTap)));
        }
        return planSheetLabelled(row.label, box, true);
    }

    if (type == QLatin1String("binding")) {
        const bool bound =
            !valueText.trimmed().isEmpty() && !valueText.contains(QLatin1String(" or "));
        QHBoxLayout* line = nullptr;
        QWidget* box = planSheetHBox(&line, 6);
        if (bound) {
            auto* check = new LineIconView(
                AppIcons::check, 16, [](const QWidget* w) { return AppTheme::successClr(w); });
            check->setObjectName(QStringLiteral("plan-binding-bound"));
            line->addWidget(check);
        }
        line->addWidget(OnboardingPlanParts::text(valueText, TextStyles::cardText,
                                                  bound ? Ink::primary : Ink::secondary),
                        1);
        return planSheetLabelled(row.label, box, false);
    }

    QString shown = valueText;
    QWidget* chipsUnder = nullptr;
    if (type == QLatin1String("routine")) {
        const QStringList parts = valueText.split(QLatin1Char('|'));
        if (sheet.isContentPlan() && valueText.contains(QLatin1Char('|'))) {
            if (parts.size() >= 3) {
                shown = QStringLiteral("On ") + parts.at(1).trimmed() + QStringLiteral(": ") +
                        parts.at(2).trimmed();
            }
        } else if (!shown.isEmpty()) {
            shown = shown.left(1).toUpper() + shown.mid(1);
        }
    } else if (sheet.isContentPlan() && row.key.startsWith(QLatin1String("pillar")) &&
               valueText.contains(QLatin1Char('|'))) {
        const QStringList parts = valueText.split(QLatin1Char('|'));
        shown = parts.at(0).trimmed();
        QStringList ids;
        for (const QString& id : parts.value(1).split(QLatin1Char(','))) {
            const QString trimmed = id.trimmed();
            if (!trimmed.isEmpty() && !sheet.goalIds.contains(trimmed)) {
                ids.append(trimmed);
            }
        }
        chipsUnder = buildGoalChips(ids);
    }
    auto* label = OnboardingPlanParts::text(shown, TextStyles::cardText);
    label->setObjectName(QStringLiteral("plan-row-text"));
    if (!chipsUnder) {
        return planSheetLabelled(row.label, label, false);
    }
    QVBoxLayout* column = nullptr;
    QWidget* box = planSheetVBox(&column, 6);
    column->addWidget(label);
    column->addWidget(chipsUnder);
    return planSheetLabelled(row.label, box, false);
}

QWidget* OnboardingPlanSheetPage::buildQuestion(int index, const PlanSheetQuestion& question)
{
    const SheetState& state = m_controller->sheets().at(index);
    QVBoxLayout* column = nullptr;
    QWidget* box = planSheetVBox(&column, 6);
    column->addWidget(OnboardingPlanParts::text(question.label, TextStyles::cardText));
    const QString key = question.key;
    if (!question.isBudget()) {
        auto* chips = new QWidget;
        auto* wrap = new WrapLayout(chips, 8, 8);
        for (const QString& option : question.options) {
            wrap->addWidget(
                planSheetChip(option, question.answer == option, [this, index, key, option] {
                    for (PlanSheetQuestion& q :
                         m_controller->editableSheet(index)->sheet.questions) {
                        if (q.key == key) {
                            q.answer = option;
                        }
                    }
                    render();
                }));
        }
        column->addWidget(chips);
        return box;
    }
    QHBoxLayout* line = nullptr;
    QWidget* lineBox = planSheetHBox(&line, 8);
    const std::optional<bool> choice = state.budgetChoice.contains(key)
                                           ? std::optional<bool>(state.budgetChoice.value(key))
                                           : std::nullopt;
    auto choose = [this, index, key](bool yes) {
        m_controller->editableSheet(index)->budgetChoice.insert(key, yes);
        render();
    };
    auto* yes = planSheetChip(QStringLiteral("Yes"), choice == true, [choose] { choose(true); });
    yes->setObjectName(QStringLiteral("plan-budget-yes"));
    line->addWidget(yes);
    auto* no =
        planSheetChip(QStringLiteral("Not for now"), choice == false, [choose] { choose(false); });
    no->setObjectName(QStringLiteral("plan-budget-no"));
    line->addWidget(no);
    if (choice == true) {
        line->addWidget(OnboardingPlanParts::text(QStringLiteral("₹"), TextStyles::cardText));
        ElegantTextField* amount = planSheetNumberField(state.budgetAmount.value(key),
                                                        question.label + QStringLiteral(" amount"));
        amount->setObjectName(QStringLiteral("plan-budget-amount"));
        amount->setHintText(QStringLiteral("amount"));
        connect(amount, &ElegantTextField::textEdited, this,
                [this, index, key](const QString& text) {
                    if (index < m_controller->sheets().size()) {
                        m_controller->editableSheet(index)->budgetAmount.insert(key, text);
                    }
                });
        line->addWidget(amount);
        line->addWidget(OnboardingPlanParts::text(QStringLiteral("per month"), TextStyles::cardText,
                                                  Ink::secondary));
    }
    line->addStretch(1);
    column->addWidget(lineBox);
    return box;
}
