#include "pages/onboarding/onboarding_watch_plan_page.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/delayed_tooltip.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_pressable.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_picker.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"
#include "widgets/onboarding/connection_plan_rows.h"
#include "widgets/onboarding/row_edit_affordance.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using OnboardingPlanParts::Ink;

// One row of a section: a tap anywhere (or Space / Enter) ticks or unticks it; ticked rows are
// tinted, unticked odd rows striped.
class WatchPlanRowLine final : public ElegantPressable {
public:
    WatchPlanRowLine(bool selected, bool odd)
        : m_selected(selected)
        , m_odd(odd)
    {
        setObjectName(QStringLiteral("watch-row"));
        setAccessibleDescription(selected ? QStringLiteral("Ticked")
                                          : QStringLiteral("Not ticked"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0, 1, 0, -1);
        QPainterPath path;
        path.addRoundedRect(box, 6, 6);
        if (m_selected) {
            painter.fillPath(path, AppTheme::withOpacity(AppTheme::tokens(this).brand, 0.05));
        } else if (m_odd) {
            painter.fillPath(path, AppTheme::withOpacity(AppTheme::bgSecondary(this), 0.04));
        }
        paintPressable(painter, box, 6);
    }

private:
    bool m_selected;
    bool m_odd;
};

ElegantCard* watchPlanCard(QWidget* child, double padding)
{
    auto* card = new ElegantCard(child);
    card->bodyLayout()->setContentsMargins(int(padding), int(padding), int(padding), int(padding));
    return card;
}

} // namespace

const QList<OnboardingWatchPlanPage::TimeZone>& OnboardingWatchPlanPage::timeZones()
{
    static const QList<TimeZone> zones{
        {QStringLiteral("Asia/Kolkata"), QStringLiteral("India (IST)")},
        {QStringLiteral("America/Los_Angeles"), QStringLiteral("US Pacific (PST/PDT)")},
        {QStringLiteral("America/New_York"), QStringLiteral("US Eastern (EST/EDT)")},
        {QStringLiteral("Europe/London"), QStringLiteral("UK (GMT/BST)")},
        {QStringLiteral("Europe/Berlin"), QStringLiteral("Central Europe (CET/CEST)")},
        {QStringLiteral("Asia/Dubai"), QStringLiteral("UAE (GST)")},
        {QStringLiteral("Asia/Singapore"), QStringLiteral("Singapore (SGT)")},
        {QStringLiteral("Australia/Sydney"), QStringLiteral("Australia Eastern (AEST/AEDT)")},
        {QStringLiteral("UTC"), QStringLiteral("UTC")},
    };
    return zones;
}

OnboardingWatchPlanPage::OnboardingWatchPlanPage(Params params, QWidget* parent)
    : OnboardingPlanStepPage(std::move(params), params.controller.get(), parent)
    , m_controller(params.controller.release())
{
    setObjectName(QStringLiteral("OnboardingWatchPlanPage"));
    installFrame(true, QStringLiteral("What I'll watch"));
    connect(m_controller, &OnboardingStepController::changed, this,
            &OnboardingWatchPlanPage::render);
    connect(m_controller, &WatchPlanController::goalNamesChanged, this, [this] {
        if (m_controller->isReady() && !m_controller->isConfirmed()) {
            renderLater();
        }
    });
    connect(m_controller, &WatchPlanController::timezoneFailed, this,
            [this](const QString& message) { showError(this, message); });
    bootstrap();
}

OnboardingWatchPlanPage::~OnboardingWatchPlanPage() = default;

OnboardingWatchPlanPage::View OnboardingWatchPlanPage::view() const
{
    if (m_controller->isLoading()) {
        return View::loading;
    }
    if (m_controller->loadError()) {
        return View::loadFailed;
    }
    if (m_controller->isConfirmed()) {
        return View::confirmed;
    }
    return m_controller->isWarming() ? View::warming : View::ready;
}

QString OnboardingWatchPlanPage::commitLabel(int ticked)
{
    return ticked > 0 ? QStringLiteral("Watch these for me (") + QString::number(ticked) + u')'
                      : QStringLiteral("Watch these for me");
}

void OnboardingWatchPlanPage::bootstrap()
{
    m_controller->bootstrap();
}

// ---- edits ----------------------------------------------------------------------------------

void OnboardingWatchPlanPage::toggleRow(int section, int row)
{
    if (m_controller->toggleRow(section, row)) {
        renderLater();
    }
}

void OnboardingWatchPlanPage::setCadence(int section, int row, qint64 minutes)
{
    if (m_controller->setCadence(section, row, minutes)) {
        renderLater();
    }
}

void OnboardingWatchPlanPage::addCustomRow(int section, const QString& text)
{
    if (!m_controller->addToSection(section, text)) {
        return;
    }
    const QString key = m_controller->sections().at(section).key;
    m_addTexts.remove(key);
    m_focusKey = key;
    renderLater();
}

void OnboardingWatchPlanPage::setEmptyKind(const QString& kind)
{
    m_emptyKind = kind;
    renderLater();
}

void OnboardingWatchPlanPage::addEmptyRow(const QString& text)
{
    if (!m_controller->addToKind(m_emptyKind, text)) {
        return;
    }
    m_addTexts.remove(QString::fromLatin1(kEmptyKey));
    renderLater();
}

void OnboardingWatchPlanPage::applyRowPatch(int section, int row, const RowPatchResult& result)
{
    if (m_controller->applyRowPatch(section, row, result)) {
        renderLater();
    }
}

// ---- time zone ------------------------------------------------------------------------------

void OnboardingWatchPlanPage::changeTimezone()
{
    if (m_controller->isSavingTimezone()) {
        return;
    }
    AsyncErrors::detach(runPicker());
}

QCoro::Task<void> OnboardingWatchPlanPage::runPicker()
{
    QPointer<OnboardingWatchPlanPage> self(this);
    QList<ElegantPickerItem<QString>> items;
    for (const TimeZone& zone : timeZones()) {
        items.append({zone.id, zone.label});
    }
    const std::optional<ElegantPickerChoice<QString>> choice =
        co_await showElegantPicker<QString>(this, m_controller->timezone().value_or(QString()),
                                            std::move(items), QStringLiteral("Time zone"));
    if (!self || !choice) {
        co_return;
    }
    chooseTimezone(choice->value);
}

void OnboardingWatchPlanPage::chooseTimezone(const QString& zone)
{
    m_controller->chooseTimezone(zone);
}

void OnboardingWatchPlanPage::commit()
{
    m_controller->commit();
}

// ---- drawing --------------------------------------------------------------------------------

void OnboardingWatchPlanPage::renderLater()
{
    // Edits arrive from the controls that a redraw replaces: redraw after they returned.
    if (m_renderQueued) {
        return;
    }
    m_renderQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_renderQueued = false;
        render();
    });
}

void OnboardingWatchPlanPage::render()
{
    OnboardingPlanParts::clear(m_column);
    switch (view()) {
    case View::loading: {
        m_column->addWidget(skeletonColumn(
            OnboardingPlanParts::loadingColumn(2, QString::fromUtf8(kWarmingLine), 2),
            SkeletonStyles::onboarding));
        break;
    }
    case View::loadFailed: {
        m_column->addWidget(cardedStateCard(
            {.title = QStringLiteral("I had trouble loading your watch suggestions."),
             .message = QStringLiteral("Check your connection and try again."),
             .actionLabel = QStringLiteral("Try again"),
             .action = [this] { QTimer::singleShot(0, this, [this] { bootstrap(); }); }},
            StateCardStyles::planAccentMessage));
        break;
    }
    case View::confirmed:
        m_column->addWidget(cardedStateCard(
            {.icon = AppIcons::circleCheck,
             .title =
                 QString::fromUtf8(m_controller->isAlreadyLocked() ? kAlreadyLocked : kLockedIn)},
            StateCardStyles::planSuccess));
        break;
    case View::warming:
    case View::ready:
        m_column->addWidget(buildReady());
        break;
    }
    m_column->addStretch(1);
    if (m_focusKey) {
        const QString key = *m_focusKey;
        m_focusKey.reset();
        for (ElegantTextField* field : findChildren<ElegantTextField*>()) {
            if (field->property("watchAddKey").toString() == key && field->editor()) {
                field->editor()->setFocus();
            }
        }
    }
}

QWidget* OnboardingWatchPlanPage::buildTimezoneStrip()
{
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("watch-timezone-strip"));
    auto* line = new QHBoxLayout(strip);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(new LineIconView(AppIcons::clock, 16,
                                     [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
    auto* text = OnboardingPlanParts::text(QStringLiteral("Times shown in ") +
                                               m_controller->timezoneRegionLabel().value_or(
                                                   m_controller->timezone().value_or(QString())) +
                                               QStringLiteral(" time"),
                                           TextStyles::cardText, Ink::secondary);
    text->setWordWrap(false);
    text->setObjectName(QStringLiteral("watch-timezone-text"));
    line->addWidget(text);
    line->addWidget(
        OnboardingPlanParts::text(QStringLiteral("·"), TextStyles::cardText, Ink::tertiary));
    if (m_controller->isSavingTimezone()) {
        auto* spinner = new IndeterminateSpinner(14, 2);
        spinner->setAccessibleName(QStringLiteral("Saving your time zone"));
        line->addWidget(spinner);
    } else {
        auto* change = new ElegantDropdownButton(QStringLiteral("change"));
        change->setObjectName(QStringLiteral("watch-timezone-change"));
        change->setAccessibleName(QStringLiteral("Change the time zone"));
        change->setPillHeight(28);
        connect(change, &ElegantPressable::tapped, this, [this] { changeTimezone(); });
        line->addWidget(change);
    }
    line->addStretch(1);
    return strip;
}

QWidget* OnboardingWatchPlanPage::buildGoalChips(const QStringList& ids) const
{
    return ConnectionPlanRows::goalChips(ids, m_controller->goalNames(), {});
}

QWidget* OnboardingWatchPlanPage::buildCadenceChip(int section, int row)
{
    const WatchDraftRow& draft = m_controller->sections().at(section).rows.at(row);
    if (draft.cadenceOptions.isEmpty()) {
        auto* label = OnboardingPlanParts::text(QStringLiteral("as it happens"),
                                                TextStyles::caption, Ink::tertiary);
        label->setWordWrap(false);
        label->setObjectName(QStringLiteral("watch-cadence"));
        return label;
    }
    auto* chip = new ElegantDropdownButton(draft.cadenceLabel());
    chip->setObjectName(QStringLiteral("watch-cadence"));
    chip->setAccessibleName(QStringLiteral("How often: ") + draft.cadenceLabel());
    chip->setPillHeight(30);
    const QList<CadenceOption> options = draft.cadenceOptions;
    const qint64 current = draft.cadenceMinutes;
    const quint64 serial = m_controller->rowsVersion();
    QPointer<ElegantDropdownButton> anchor(chip);
    connect(chip, &ElegantPressable::tapped, this,
            [this, anchor, options, current, section, row, serial] {
                if (!anchor) {
                    return;
                }
                QList<ElegantPopupItem> items;
                for (const CadenceOption& option : options) {
                    ElegantPopupItem item;
                    item.value = option.value;
                    item.label = option.label;
                    item.icon = AppIcons::clock;
                    item.selected = option.value == current;
                    items.append(item);
                }
                ElegantPopupOptions popup;
                popup.menuWidth = 200;
                showElegantPopup(
                    anchor, std::move(items), this,
                    [this, section, row, serial](const QVariant& value) {
                        if (serial == m_controller->rowsVersion()) {
                            setCadence(section, row, value.toLongLong());
                        }
                    },
                    popup);
            });
    return chip;
}

QWidget* OnboardingWatchPlanPage::buildRow(int section, int row)
{
    const WatchDraftRow& draft = m_controller->sections().at(section).rows.at(row);
    auto* line = new WatchPlanRowLine(draft.selected, row % 2 == 1);
    line->setAccessibleName(draft.title());
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(8, 10, 8, 10);
    layout->setSpacing(12);
    auto* box = new LineIconView(draft.selected ? AppIcons::squareCheckBig : AppIcons::square, 18,
                                 [](const QWidget* w) { return AppTheme::tokens(w).accent; });
    box->setObjectName(QStringLiteral("watch-row-check"));
    layout->addWidget(box, 0, Qt::AlignTop);

    auto* texts = new QWidget;
    texts->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto* title = OnboardingPlanParts::text(draft.title(), TextStyles::rowTitle);
    title->setObjectName(QStringLiteral("watch-row-title"));
    column->addWidget(title);
    if (!draft.rationale.isEmpty()) {
        auto* rationale =
            OnboardingPlanParts::text(draft.rationale, TextStyles::cardText, Ink::secondary);
        column->addWidget(rationale);
    }
    if (!draft.label.isEmpty() && draft.identifier != draft.label) {
        auto* identifier =
            OnboardingPlanParts::text(draft.identifier, TextStyles::caption, Ink::tertiary);
        identifier->setWordWrap(false);
        identifier->setObjectName(QStringLiteral("watch-row-identifier"));
        identifier->setToolTip(draft.identifier);
        DelayedTooltip::install(identifier, 500);
        column->addWidget(identifier);
    }
    if (QWidget* chips = buildGoalChips(draft.forGoalIds)) {
        column->addWidget(chips);
    }
    layout->addWidget(texts, 1);
    layout->addWidget(buildCadenceChip(section, row), 0, Qt::AlignTop);
    const quint64 serial = m_controller->rowsVersion();
    connect(line, &ElegantPressable::tapped, this, [this, section, row, serial] {
        if (serial == m_controller->rowsVersion()) {
            toggleRow(section, row);
        }
    });

    RowEditAffordance::Params params;
    params.child = line;
    params.surface = QString::fromUtf8(RowEditAffordance::kSurfaceWatchRow);
    params.row = draft.editorValues();
    params.patches = &m_controller->rowPatches();
    params.onPatched = [this, section, row, serial](const RowPatchResult& result) {
        if (serial == m_controller->rowsVersion()) {
            applyRowPatch(section, row, result);
        }
    };
    return new RowEditAffordance(std::move(params));
}

QWidget* OnboardingWatchPlanPage::buildAddRow(int section)
{
    const WatchDraftSection& draft = m_controller->sections().at(section);
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(8, 8, 0, 0);
    line->setSpacing(8);
    line->addWidget(new LineIconView(AppIcons::plus, 16,
                                     [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
    auto* field = new ElegantTextField;
    field->setObjectName(QStringLiteral("watch-add-field"));
    field->setProperty("watchAddKey", draft.key);
    field->setHintText(WatchKinds::addHint(draft.kind));
    field->setAccessibleName(WatchKinds::addHint(draft.kind));
    field->setText(m_addTexts.value(draft.key));
    const QString key = draft.key;
    const quint64 serial = m_controller->rowsVersion();
    connect(field, &ElegantTextField::textEdited, this,
            [this, key](const QString& text) { m_addTexts.insert(key, text); });
    connect(field, &ElegantTextField::submitted, this,
            [this, section, serial](const QString& text) {
                if (serial == m_controller->rowsVersion()) {
                    addCustomRow(section, text);
                }
            });
    line->addWidget(field, 1);
    return box;
}

QWidget* OnboardingWatchPlanPage::buildSection(int index)
{
    const WatchDraftSection& section = m_controller->sections().at(index);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ElegantSectionLabel(section.title));
    for (int r = 0; r < section.rows.size(); ++r) {
        if (r > 0) {
            column->addWidget(new ElegantDivider(QMarginsF(), 0.04));
        }
        column->addWidget(buildRow(index, r));
    }
    column->addWidget(buildAddRow(index));
    auto* card = watchPlanCard(inner, 16);
    card->setObjectName(QStringLiteral("watch-section"));
    card->setAccessibleName(section.title);
    return card;
}

QWidget* OnboardingWatchPlanPage::buildFirstEntryCard()
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(OnboardingPlanParts::text(
        QStringLiteral("I did not find anything worth watching yet. Add anything you want me to "
                       "keep an eye on."),
        TextStyles::cardText));
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* kind = new ElegantDropdownButton(WatchKinds::singularOrNews(m_emptyKind));
    kind->setObjectName(QStringLiteral("watch-empty-kind"));
    kind->setAccessibleName(QStringLiteral("What to watch: ") +
                            WatchKinds::singularOrNews(m_emptyKind));
    kind->setPillHeight(40);
    QPointer<ElegantDropdownButton> anchor(kind);
    connect(kind, &ElegantPressable::tapped, this, [this, anchor] {
        if (!anchor) {
            return;
        }
        QList<ElegantPopupItem> items;
        for (const WatchKinds::Kind& entry : WatchKinds::all()) {
            ElegantPopupItem item;
            item.value = entry.kind;
            item.label = entry.singular;
            item.icon = AppIcons::eye;
            item.selected = entry.kind == m_emptyKind;
            items.append(item);
        }
        ElegantPopupOptions popup;
        popup.menuWidth = 220;
        showElegantPopup(
            anchor, std::move(items), this,
            [this](const QVariant& value) { setEmptyKind(value.toString()); }, popup);
    });
    row->addWidget(kind);
    auto* field = new ElegantTextField;
    field->setObjectName(QStringLiteral("watch-empty-field"));
    field->setProperty("watchAddKey", QString::fromLatin1(kEmptyKey));
    field->setHintText(QStringLiteral("+ add something to watch"));
    field->setAccessibleName(QStringLiteral("Add something to watch"));
    const QString key = QString::fromLatin1(kEmptyKey);
    field->setText(m_addTexts.value(key));
    connect(field, &ElegantTextField::textEdited, this,
            [this, key](const QString& text) { m_addTexts.insert(key, text); });
    connect(field, &ElegantTextField::submitted, this,
            [this](const QString& text) { addEmptyRow(text); });
    row->addWidget(field, 1);
    column->addWidget(line);
    auto* card = watchPlanCard(inner, 24);
    card->setObjectName(QStringLiteral("watch-empty-card"));
    return card;
}

QWidget* OnboardingWatchPlanPage::buildAutomaticFooter() const
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(
        new ElegantSectionLabel(QStringLiteral("Watched automatically, nothing to choose")));
    for (int i = 0; i < m_controller->automatic().size(); ++i) {
        if (i > 0) {
            column->addWidget(new ElegantDivider(QMarginsF(), 0.04));
        }
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(8);
        row->addWidget(new LineIconView(
            AppIcons::refreshCw, 14, [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
        row->addWidget(OnboardingPlanParts::text(m_controller->automatic().at(i).label,
                                                 TextStyles::cardText, Ink::secondary),
                       1);
        column->addWidget(line);
    }
    auto* card = watchPlanCard(inner, 16);
    card->setObjectName(QStringLiteral("watch-automatic"));
    return card;
}

QWidget* OnboardingWatchPlanPage::buildCommitArea()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (m_controller->hasCommitError()) {
        auto* advisory = new ElegantAdvisoryCard(
            QStringLiteral("Error"), QString::fromUtf8(kCommitFailed), ElegantTone::critical);
        advisory->setObjectName(QStringLiteral("watch-commit-error"));
        column->addWidget(advisory);
    }
    const int ticked = WatchPlanDraft::tickedCount(m_controller->sections());
    if (m_controller->isCommitting()) {
        auto* spinner = new IndeterminateSpinner(20, 2);
        spinner->setAccessibleName(QStringLiteral("Saving"));
        column->addWidget(spinner, 0, Qt::AlignRight);
        return box;
    }
    const QString label = commitLabel(ticked);
    auto* button = new PrimaryButton(label, ticked > 0 ? std::function<void()>([this] {
                                         QTimer::singleShot(0, this, [this] { commit(); });
                                     })
                                                       : std::function<void()>{});
    button->setObjectName(QStringLiteral("watch-commit"));
    button->setAccessibleName(label);
    column->addWidget(button, 0, Qt::AlignRight);
    return box;
}

QWidget* OnboardingWatchPlanPage::buildReady()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(
        OnboardingPlanParts::text(QStringLiteral("What I'll watch"), TextStyles::hero));
    column->addWidget(OnboardingPlanParts::text(
        QStringLiteral("I found these worth watching. Untick anything you don't want, add "
                       "anything I missed."),
        TextStyles::bodyMedium, Ink::secondary));
    if (m_controller->timezone()) {
        column->addWidget(buildTimezoneStrip());
    }
    if (!m_controller->failures().isEmpty()) {
        auto* note = new ElegantAdvisoryCard(QStringLiteral("Note"),
                                             WatchPlanDraft::failuresNote(m_controller->failures()),
                                             ElegantTone::warning);
        note->setObjectName(QStringLiteral("watch-failures"));
        column->addWidget(note);
    }
    if (m_controller->isWarming()) {
        column->addWidget(skeletonColumn(
            OnboardingPlanParts::loadingColumn(0, QString::fromUtf8(kWarmingLine), 3),
            SkeletonStyles::onboarding));
        return box;
    }
    if (m_controller->sections().isEmpty()) {
        column->addWidget(buildFirstEntryCard());
    } else {
        for (int i = 0; i < m_controller->sections().size(); ++i) {
            column->addWidget(buildSection(i));
        }
    }
    if (!m_controller->automatic().isEmpty()) {
        column->addWidget(buildAutomaticFooter());
    }
    column->addWidget(buildCommitArea());
    return box;
}
