#include "pages/settings/desktop_context_settings_page.h"

#include "pages/settings/desktop_context_check_row.h"
#include "pages/settings/desktop_context_exclusion_row.h"
#include "pages/settings/desktop_context_locked_exclusion_row.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/setup_list_page.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/desktop_context/desktop_context_consent_dialog.h"

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <array>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using Fields = DesktopContextSettings::Fields;
using EntryList = DesktopContextSettingsPage::EntryList;

constexpr double kCardGap = 16;
const QString kManual = u"_manual"_s;
const QString& kLoadError = DesktopContextSettingsController::kLoadError;

QColor contextPrimaryText(const QWidget* context)
{
    return AppTheme::txtPrimary(context);
}

QColor contextSecondaryText(const QWidget* context)
{
    return AppTheme::txtSecondary(context);
}

QColor tertiaryText(const QWidget* context)
{
    return AppTheme::txtTertiary(context);
}

QColor warningText(const QWidget* context)
{
    return AppTheme::warningClr(context);
}

StyledTextLabel* label(const QString& text, const TextStyle& style,
                       StyledTextLabel::ColorSource color)
{
    return new StyledTextLabel(text, style, std::move(color));
}

StyledTextLabel* cardTitle(const QString& text)
{
    return label(text, AppTheme::labelLarge.withWeight(600), contextPrimaryText);
}

ElegantCard* cardAround(QWidget* content, const QString& name)
{
    auto* card = new ElegantCard(content);
    card->setObjectName(name);
    return card;
}

QWidget* column(QList<QWidget*> children, double gap)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ZoomScope::pxi(widget, gap));
    for (QWidget* child : children) {
        layout->addWidget(child);
    }
    return widget;
}

// The control at its own width at the start of a row.
QWidget* leftAligned(QWidget* control)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control);
    layout->addStretch(1);
    return row;
}

// The "Add" text button of a list card: an add icon and the word. The button itself is the
// anchor a picker opens under.
TextActionButton* makeAddButton(const QString& accessibleName,
                                std::function<void(QWidget* anchor)> onPressed)
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ZoomScope::pxi(content, 6));
    row->addWidget(new LineIconView(AppIcons::plus, 16, contextPrimaryText), 0, Qt::AlignVCenter);
    row->addWidget(label(u"Add"_s, AppTheme::labelMedium.withWeight(600), contextPrimaryText), 0,
                   Qt::AlignVCenter);
    auto* button = new TextActionButton(content);
    button->setPadding(QMarginsF(10, 6, 10, 6));
    button->setText(u"Add"_s);
    button->setAccessibleName(accessibleName);
    button->setCursor(Qt::PointingHandCursor);
    const QPointer<TextActionButton> guard(button);
    button->setOnPressed([guard, onPressed = std::move(onPressed)] {
        if (guard) {
            onPressed(guard);
        }
    });
    return button;
}

// The manual entry: the typed text (untrimmed, possibly empty) on "Add" or Enter; nothing on
// "Cancel", Escape or a tap outside.
QCoro::Task<std::optional<QString>> promptManualEntry(QWidget* context, QString hint, QString title)
{
    auto* surface = new ElegantDialogSurface(nullptr, 380);
    const QPointer<ElegantDialogSurface> guard(surface);
    auto* field = new ElegantTextField;
    field->setHintText(hint);
    field->setAutofocus(true);
    field->setAccessibleName(title);
    field->setTextInputAction(ElegantTextField::InputAction::done);
    const QPointer<ElegantTextField> fieldGuard(field);
    const auto add = [guard, fieldGuard] {
        if (fieldGuard) {
            ElegantDialogSurface::popWith(guard, fieldGuard->text());
        }
    };
    QWidget* cancel = ElegantDialogSurface::makeSecondaryButton(
        u"Cancel"_s, [guard] { ElegantDialogSurface::popWith(guard); });
    cancel->setObjectName(u"dialogCancel"_s);
    PrimaryButton* confirm = ElegantDialogSurface::makePrimaryButton(u"Add"_s, add);
    confirm->setObjectName(u"dialogConfirm"_s);
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(cancel);
    row->addStretch(1);
    row->addWidget(confirm);
    QObject::connect(field, &ElegantTextField::submitted, surface, add);
    surface->setContent(ElegantDialogSurface::makeColumn(
        {ElegantDialogSurface::makeTitle(title), field, buttons}, {16, 20}));
    surface->setMainAction(add, field->editor());
    const std::optional<QVariant> value = co_await ElegantDialogSurface::run(context, surface, {});
    co_return elegantRouteValue<QString>(value);
}

// The delete confirmation: whether to delete the daily summaries too when the user confirmed,
// nothing otherwise.
QCoro::Task<std::optional<bool>> confirmDeleteAll(QWidget* context)
{
    auto* surface = new ElegantDialogSurface(nullptr, 420);
    const QPointer<ElegantDialogSurface> guard(surface);
    auto* check =
        new DesktopContextCheckRow(u"Also delete the daily summaries I wrote from what I saw?"_s);
    check->setObjectName(u"deleteSummariesCheck"_s);
    auto includeSummaries = std::make_shared<bool>(false);
    const QPointer<DesktopContextCheckRow> checkGuard(check);
    const auto confirm = [guard, checkGuard, includeSummaries] {
        *includeSummaries = checkGuard && checkGuard->isChecked();
        ElegantDialogSurface::popWith(guard, true);
    };
    const auto dismiss = [guard] { ElegantDialogSurface::popWith(guard, false); };
    QWidget* cancel = ElegantDialogSurface::makeSecondaryButton(u"Cancel"_s, dismiss);
    cancel->setObjectName(u"dialogCancel"_s);
    PrimaryButton* confirmButton =
        ElegantDialogSurface::makePrimaryButton(u"Delete everything"_s, confirm);
    confirmButton->setObjectName(u"dialogConfirm"_s);
    // It cannot be undone: the danger colour, and Cancel is what Enter runs.
    confirmButton->setButtonStyle(ButtonStyles::danger);
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(cancel);
    row->addStretch(1);
    row->addWidget(confirmButton);
    surface->setContent(ElegantDialogSurface::makeColumn(
        {ElegantDialogSurface::makeTitle(u"Delete everything I've captured?"_s),
         ElegantDialogSurface::makeBody(
             u"This removes every screen I've read on this account. It can't be undone."_s),
         check, buttons},
        {12, 12, 20}));
    surface->setMainAction(dismiss, cancel);
    const std::optional<QVariant> value = co_await ElegantDialogSurface::run(context, surface, {});
    if (elegantRouteValue<bool>(value) != std::optional<bool>(true)) {
        co_return std::nullopt;
    }
    co_return *includeSummaries;
}

bool isWatchList(EntryList list)
{
    return list == EntryList::watchedApps || list == EntryList::watchedSites;
}

bool isAppList(EntryList list)
{
    return list == EntryList::offLimitsApps || list == EntryList::watchedApps;
}

QString addFailure(EntryList list)
{
    switch (list) {
    case EntryList::offLimitsApps:
        return u"Couldn't add that to your off-limits list"_s;
    case EntryList::offLimitsSites:
        return u"Couldn't add that website to your off-limits list"_s;
    case EntryList::watchedApps:
        return u"Couldn't add that to your watch list"_s;
    case EntryList::watchedSites:
        return u"Couldn't add that website to your watch list"_s;
    }
    return {};
}

QCoro::Task<void> nothingToDo()
{
    co_return;
}

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

DesktopContextSettingsPage::DesktopContextSettingsPage(
    std::unique_ptr<DesktopContextSettingsController> controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
{
    setObjectName(u"DesktopContextSettingsPage"_s);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_controller.get(), &DesktopContextSettingsController::captureChanged, this,
            &DesktopContextSettingsPage::onServiceStatusChanged);
    connect(m_controller.get(), &DesktopContextSettingsController::savingChanged, this,
            &DesktopContextSettingsPage::refreshCards);
    connect(m_controller.get(), &DesktopContextSettingsController::settingsAdopted, this,
            &DesktopContextSettingsPage::refreshCards);
    m_frame = buildFrame();
    m_layout->addWidget(m_frame);
    rebuild();
    AsyncErrors::detach(load());
}

DesktopContextSettingsPage::~DesktopContextSettingsPage()
{
    m_closing = true;
    m_controller.reset();
}

bool DesktopContextSettingsPage::isGone(const QPointer<DesktopContextSettingsPage>& page)
{
    return !page || page->m_closing;
}

ElegantSwitch* DesktopContextSettingsPage::masterSwitch() const
{
    return m_cards.masterSwitch.data();
}

ElegantSegmentedControl* DesktopContextSettingsPage::watchModeControl() const
{
    return m_cards.watchMode.data();
}

ElegantSegmentedControl* DesktopContextSettingsPage::retentionControl() const
{
    return m_cards.retention.data();
}

QWidget* DesktopContextSettingsPage::addButton(EntryList list) const
{
    return m_cards.addButtons[int(list)].data();
}

QString DesktopContextSettingsPage::normalizeHost(const QString& answer)
{
    QString host = answer.trimmed().toLower();
    if (host.isEmpty()) {
        return host;
    }
    if (const qsizetype scheme = host.indexOf(u"://"_s); scheme >= 0) {
        host = host.mid(scheme + 3);
    }
    if (const qsizetype slash = host.indexOf(u'/'); slash >= 0) {
        host = host.left(slash);
    }
    if (const qsizetype query = host.indexOf(u'?'); query >= 0) {
        host = host.left(query);
    }
    if (host.startsWith(u"www."_s)) {
        host = host.mid(4);
    }
    return host;
}

QString DesktopContextSettingsPage::formatDate(const Timestamp& time)
{
    static const std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = time.toQDateTime().date();
    return QLatin1String(kMonths.at(std::size_t(date.month() - 1))) + u' ' +
           QString::number(date.day());
}

QList<DesktopContextTopApplication>
DesktopContextSettingsPage::pickerCandidates(const std::optional<DesktopContextSummary>& summary,
                                             const QList<DesktopContextExclusion>& list)
{
    QList<DesktopContextTopApplication> candidates;
    if (!summary) {
        return candidates;
    }
    for (const DesktopContextTopApplication& app : summary->topApplications()) {
        const bool listed = std::any_of(list.cbegin(), list.cend(), [&](const auto& entry) {
            const QString value = entry.value().toLower();
            return app.applicationId().toLower() == value || app.application().toLower() == value;
        });
        if (!listed) {
            candidates.append(app);
        }
    }
    return candidates;
}

QCoro::Task<void> DesktopContextSettingsPage::load(bool silent)
{
    QCoro::Task<bool> loading = m_controller->load(silent);
    if (!silent) {
        rebuild();
    }
    if (co_await std::move(loading)) {
        rebuild();
    }
}

void DesktopContextSettingsPage::rebuild()
{
    const FrameState state = isLoading()   ? FrameState::loading
                             : errorText() ? FrameState::error
                                           : FrameState::content;
    if (m_frameState == state) {
        if (state != FrameState::content) {
            return;
        }
        if (m_cards.content) {
            refreshCards();
            return;
        }
    }
    m_frameState = state;
    // The list may build its row at once.
    m_cards = {};
    m_frame->refresh();
}

SetupListPage* DesktopContextSettingsPage::buildFrame()
{
    const QPointer<DesktopContextSettingsPage> self(this);
    SetupListPage::Options options;
    options.title = u"What I can see"_s;
    options.pageId = u"settings.screen-awareness"_s;
    options.introTitle = u"What I can see"_s;
    options.description =
        u"Quobel can read the text on whatever app or page you have open, so you can ask about "
        u"it without pasting anything. You choose what's off-limits, how long anything is kept, "
        u"and you can turn it off any time."_s;
    options.onRefresh = [self] { return self ? self->load() : nothingToDo(); };
    options.skeletonCount = 4;
    options.rowCount = [this] { return settings() ? 1 : 0; };
    options.itemBuilder = [this](QWidget*, int) { return buildCards(); };
    auto* frame = new SetupListPage(options);
    PhaseSource source;
    source.phase = [this] {
        switch (m_frameState.value_or(FrameState::loading)) {
        case FrameState::loading:
            return PageStates::Phase::loading;
        case FrameState::error:
            return PageStates::Phase::error;
        case FrameState::content:
            break;
        }
        return PageStates::Phase::content;
    };
    source.errorText = [this] { return errorText().value_or(kLoadError); };
    // The page refreshes the frame only when the cards are to be built anew.
    source.rebuildContent = true;
    frame->follow(std::move(source));
    return frame;
}

QWidget* DesktopContextSettingsPage::buildCards()
{
    m_cards = {};
    m_renderedLists = {};
    m_renderedSummary.reset();
    m_renderedSummaryValid = false;
    auto* content = new QWidget;
    content->setObjectName(u"desktopContextCards"_s);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, ZoomScope::pxi(content, kCardGap));
    layout->setSpacing(ZoomScope::pxi(content, kCardGap));
    m_cards.content = content;
    layout->addWidget(buildMasterToggleCard());
    layout->addWidget(buildWatchModeCard());
    layout->addWidget(buildWhatIveSeenCard());
    m_cards.allowedAppsCard =
        buildListCard(EntryList::watchedApps, u"Apps I'll watch"_s, {}, m_cards.allowedAppsRows);
    layout->addWidget(m_cards.allowedAppsCard);
    m_cards.allowedSitesCard =
        buildListCard(EntryList::watchedSites, u"Sites I'll watch"_s, {}, m_cards.allowedSitesRows);
    layout->addWidget(m_cards.allowedSitesCard);
    layout->addWidget(buildListCard(
        EntryList::offLimitsApps, u"Apps I should never look at"_s,
        {u"Password managers (1Password, Bitwarden, KeePass, LastPass, Dashlane, NordPass, Enpass, "
         u"Keeper)"_s,
         u"Windows and Mac sign-in and credential screens"_s},
        m_cards.excludedAppsRows));
    layout->addWidget(
        buildListCard(EntryList::offLimitsSites, u"Websites I should never look at"_s,
                      {u"Known sign-in pages (Google, Microsoft, Okta, Auth0, AWS, and similar)"_s},
                      m_cards.excludedSitesRows));
    layout->addWidget(buildRetentionCard());
    layout->addWidget(buildDangerRow());
    refreshCards();
    return content;
}

QWidget* DesktopContextSettingsPage::buildMasterToggleCard()
{
    const QString title = u"Let me see your screen"_s;
    m_cards.masterSubtitle = label({}, AppTheme::labelMedium, contextSecondaryText);
    QWidget* texts = column({cardTitle(title), m_cards.masterSubtitle}, 4);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ZoomScope::pxi(row, 16));
    layout->addWidget(texts, 1);
    auto* toggle = new ElegantSwitch(m_controller->captureRunning());
    toggle->setAccessibleName(title);
    toggle->setObjectName(u"desktopContextMasterSwitch"_s);
    const QPointer<DesktopContextSettingsPage> self(this);
    connect(toggle, &ElegantSwitch::toggled, this, [self](bool value) {
        if (!isGone(self) && !self->isSaving()) {
            AsyncErrors::detach(self->handleMasterToggle(value));
        }
    });
    m_cards.masterSwitch = toggle;
    layout->addWidget(toggle, 0, Qt::AlignVCenter);
    return cardAround(row, u"desktopContextMasterCard"_s);
}

QWidget* DesktopContextSettingsPage::buildWatchModeCard()
{
    ElegantSegmentedControl* control =
        buildSavingSegments({{DesktopContextSettings::kEverything, u"Everything"_s},
                             {DesktopContextSettings::kSelected, u"Only what I pick"_s}},
                            u"What I watch"_s, [this](const QVariant& value) {
                                return handleWatchModeChange(value.toString());
                            });
    m_cards.watchMode = control;
    m_cards.watchModeNote = label({}, AppTheme::labelMedium, contextSecondaryText);
    m_cards.watchModeWarning =
        label(u"Pick at least one app or site — right now I'm not watching anything."_s,
              AppTheme::labelMedium.withWeight(600), warningText);
    QWidget* content = column({new ElegantSectionLabel(u"What I watch"_s), leftAligned(control),
                               m_cards.watchModeNote, m_cards.watchModeWarning},
                              10);
    return cardAround(content, u"desktopContextWatchModeCard"_s);
}

ElegantSegmentedControl* DesktopContextSettingsPage::buildSavingSegments(
    QList<ElegantSegmentedOption> options, const QString& accessibleName,
    std::function<QCoro::Task<void>(const QVariant&)> onChoice)
{
    auto* control = new ElegantSegmentedControl(std::move(options));
    control->setAccessibleName(accessibleName);
    const QPointer<DesktopContextSettingsPage> self(this);
    // Inert while a save or a watch-mode change is in flight.
    connect(control, &ElegantSegmentedControl::changed, this,
            [self, onChoice = std::move(onChoice)](const QVariant& value) {
                if (!isGone(self) && !self->isSaving()) {
                    AsyncErrors::detach(onChoice(value));
                }
            });
    return control;
}

QWidget* DesktopContextSettingsPage::buildWhatIveSeenCard()
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ZoomScope::pxi(content, 10));
    layout->addWidget(new ElegantSectionLabel(u"What I've seen lately"_s));
    auto* body = new QWidget;
    body->setObjectName(u"desktopContextSeenBody"_s);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(ZoomScope::pxi(body, 12));
    layout->addWidget(body);
    m_cards.seenCard = body;
    return cardAround(content, u"desktopContextSeenCard"_s);
}

QWidget* DesktopContextSettingsPage::buildListCard(EntryList list, const QString& title,
                                                   const QStringList& lockedRows,
                                                   QPointer<QVBoxLayout>& rows)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ZoomScope::pxi(content, 8));
    auto* header = new QWidget;
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(cardTitle(title), 1, Qt::AlignVCenter);
    const QPointer<DesktopContextSettingsPage> self(this);
    TextActionButton* add = makeAddButton(u"Add to "_s + title, [self, list](QWidget* anchor) {
        if (isGone(self)) {
            return;
        }
        if (isAppList(list)) {
            self->openAppPicker(list, anchor);
        } else {
            AsyncErrors::detach(self->promptAndAddSite(list));
        }
    });
    m_cards.addButtons[int(list)] = add;
    headerLayout->addWidget(add, 0, Qt::AlignVCenter);
    layout->addWidget(header);
    for (const QString& locked : lockedRows) {
        layout->addWidget(new DesktopContextLockedExclusionRow(locked));
    }
    auto* entries = new QWidget;
    rows = new QVBoxLayout(entries);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    layout->addWidget(entries);
    static const std::array<const char*, 4> kNames{
        "desktopContextExcludedAppsCard", "desktopContextExcludedSitesCard",
        "desktopContextAllowedAppsCard", "desktopContextAllowedSitesCard"};
    return cardAround(content, QLatin1String(kNames.at(std::size_t(list))));
}

QWidget* DesktopContextSettingsPage::buildRetentionCard()
{
    ElegantSegmentedControl* control =
        buildSavingSegments({{QVariant(qlonglong(1)), u"1 day"_s},
                             {QVariant(qlonglong(7)), u"7 days"_s},
                             {QVariant(qlonglong(30)), u"30 days"_s}},
                            u"How long I keep it"_s, [this](const QVariant& value) {
                                return handleRetention(value.toLongLong());
                            });
    m_cards.retention = control;
    return cardAround(
        column({new ElegantSectionLabel(u"How long I keep it"_s), leftAligned(control)}, 12),
        u"desktopContextRetentionCard"_s);
}

QWidget* DesktopContextSettingsPage::buildDangerRow()
{
    const QString text = u"Delete everything I've captured"_s;
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label(text, AppTheme::labelMedium, contextPrimaryText), 1, Qt::AlignVCenter);
    const QPointer<DesktopContextSettingsPage> self(this);
    auto* button = new TextActionButton(u"Delete"_s, AppTheme::labelMedium.withWeight(600),
                                        warningText, [self] {
                                            if (!isGone(self)) {
                                                AsyncErrors::detach(self->handleDeleteAll());
                                            }
                                        });
    button->setObjectName(u"desktopContextDeleteAll"_s);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    layout->addWidget(button, 0, Qt::AlignVCenter);
    return cardAround(row, u"desktopContextDangerCard"_s);
}

void DesktopContextSettingsPage::refreshCards()
{
    if (!m_cards.content || !settings()) {
        return;
    }
    const DesktopContextSettings& settings = *m_controller->settings();
    if (m_cards.masterSwitch) {
        m_cards.masterSwitch->setValue(m_controller->captureRunning());
        m_cards.masterSwitch->setEnabled(!isSaving());
    }
    if (m_cards.masterSubtitle) {
        m_cards.masterSubtitle->setText(
            settings.enabled() ? u"I'm reading the text on whatever app or page you have open."_s
                               : u"I'm not watching your screen right now."_s);
    }
    const bool selected = settings.watchMode() == DesktopContextSettings::kSelected;
    if (m_cards.watchMode) {
        m_cards.watchMode->setValue(settings.watchMode());
    }
    if (m_cards.watchModeNote) {
        m_cards.watchModeNote->setText(
            selected ? u"I'll only look at the apps and sites you pick."_s
                     : u"I'll watch everything except your off-limits list below."_s);
    }
    if (m_cards.watchModeWarning) {
        m_cards.watchModeWarning->setVisible(selected && settings.allowedApps().isEmpty() &&
                                             settings.allowedDomains().isEmpty());
    }
    if (m_cards.allowedAppsCard) {
        m_cards.allowedAppsCard->setVisible(selected);
    }
    if (m_cards.allowedSitesCard) {
        m_cards.allowedSitesCard->setVisible(selected);
    }
    if (m_cards.retention) {
        m_cards.retention->setValue(QVariant(qlonglong(settings.retentionDays())));
    }
    for (EntryList list : {EntryList::offLimitsApps, EntryList::offLimitsSites,
                           EntryList::watchedApps, EntryList::watchedSites}) {
        refreshList(list);
    }
    refreshSeenCard();
}

void DesktopContextSettingsPage::refreshSeenCard()
{
    if (!m_cards.seenCard) {
        return;
    }
    if (m_renderedSummaryValid && m_renderedSummary == summary()) {
        return;
    }
    m_renderedSummary = summary();
    m_renderedSummaryValid = true;
    QLayout* layout = m_cards.seenCard->layout();
    clearLayout(layout);
    if (!summary() || summary()->eventsStored() == 0) {
        layout->addWidget(label(u"Nothing captured yet."_s, AppTheme::labelMedium, tertiaryText));
        return;
    }
    QString text = QString::number(summary()->eventsStored()) + u" screens captured"_s;
    if (summary()->oldestAt()) {
        text += u", since "_s + formatDate(*summary()->oldestAt());
    }
    text += u'.';
    layout->addWidget(label(text, AppTheme::labelMedium, contextPrimaryText));
    const QList<DesktopContextTopApplication>& apps = summary()->topApplications();
    if (apps.isEmpty()) {
        return;
    }
    auto* chips = new QWidget;
    chips->setObjectName(u"desktopContextTopApps"_s);
    auto* wrap = new WrapLayout(chips, 8, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < std::min<qsizetype>(6, apps.size()); ++i) {
        const DesktopContextTopApplication& app = apps.at(i);
        wrap->addWidget(
            new ElegantToneChip(app.application() + u" ("_s + QString::number(app.count()) + u')'));
    }
    layout->addWidget(chips);
}

void DesktopContextSettingsPage::refreshList(EntryList list)
{
    QVBoxLayout* rows = nullptr;
    switch (list) {
    case EntryList::offLimitsApps:
        rows = m_cards.excludedAppsRows;
        break;
    case EntryList::offLimitsSites:
        rows = m_cards.excludedSitesRows;
        break;
    case EntryList::watchedApps:
        rows = m_cards.allowedAppsRows;
        break;
    case EntryList::watchedSites:
        rows = m_cards.allowedSitesRows;
        break;
    }
    if (!rows) {
        return;
    }
    const QList<DesktopContextExclusion>& entries = entriesOf(list);
    std::optional<QList<DesktopContextExclusion>>& rendered = m_renderedLists.at(std::size_t(list));
    if (rendered == entries) {
        return;
    }
    rendered = entries;
    clearLayout(rows);
    if (entries.isEmpty() && isWatchList(list)) {
        rows->addWidget(label(u"Nothing picked yet."_s, AppTheme::labelMedium, tertiaryText));
        return;
    }
    const QPointer<DesktopContextSettingsPage> self(this);
    for (const DesktopContextExclusion& entry : entries) {
        const QString value = entry.value();
        rows->addWidget(new DesktopContextExclusionRow(entry.label(), [self, list, value] {
            if (!isGone(self)) {
                AsyncErrors::detach(self->removeEntry(list, value));
            }
        }));
    }
}

void DesktopContextSettingsPage::onServiceStatusChanged()
{
    refreshCards();
}

const QList<DesktopContextExclusion>& DesktopContextSettingsPage::entriesOf(EntryList list) const
{
    static const QList<DesktopContextExclusion> kNone;
    if (!settings()) {
        return kNone;
    }
    switch (list) {
    case EntryList::offLimitsApps:
        return settings()->excludedApps();
    case EntryList::offLimitsSites:
        return settings()->excludedDomains();
    case EntryList::watchedApps:
        return settings()->allowedApps();
    case EntryList::watchedSites:
        return settings()->allowedDomains();
    }
    return kNone;
}

QCoro::Task<bool>
DesktopContextSettingsPage::persist(std::function<void(DesktopContextSettings::Fields&)> change)
{
    QCoro::Task<std::optional<bool>> saving = m_controller->persist(std::move(change));
    refreshCards();
    const std::optional<bool> saved = co_await std::move(saving);
    if (!saved) {
        co_return false;
    }
    refreshCards();
    if (!*saved) {
        showError(this, u"Couldn't save that change"_s);
    }
    co_return *saved;
}

QCoro::Task<void> DesktopContextSettingsPage::handleMasterToggle(bool value)
{
    if (!settings()) {
        co_return;
    }
    if (!value) {
        const std::optional<bool> saved = co_await m_controller->turnCaptureOff();
        if (saved && !*saved) {
            showError(this, u"Couldn't save that change"_s);
        }
        co_return;
    }
    const QPointer<DesktopContextSettingsPage> self(this);
    const bool consented = co_await DesktopContextConsentDialog::hasConsented();
    if (isGone(self)) {
        co_return;
    }
    if (!consented) {
        bool accepted = false;
        try {
            accepted = co_await DesktopContextConsentDialog::show(this);
        } catch (const std::exception&) {
            accepted = false;
        }
        if (isGone(self) || !accepted) {
            co_return;
        }
    }
    using StartOutcome = DesktopContextSettingsController::StartOutcome;
    const std::optional<StartOutcome> started = co_await m_controller->turnCaptureOn();
    if (!started || isGone(self)) {
        co_return;
    }
    switch (*started) {
    case StartOutcome::started:
        break;
    case StartOutcome::notSaved:
        showError(this, u"Couldn't save that change"_s);
        break;
    case StartOutcome::unavailableNotReverted:
        showError(this, u"Couldn't save that change"_s);
        [[fallthrough]];
    case StartOutcome::unavailable:
        showError(this, u"I couldn't start watching your screen"_s,
                  u"Something stopped me from attaching. Please try again."_s);
        break;
    }
    refreshCards();
}

QCoro::Task<void> DesktopContextSettingsPage::handleWatchModeChange(QString mode)
{
    if (!settings() || mode == settings()->watchMode()) {
        co_return;
    }
    QCoro::Task<std::optional<bool>> changing = m_controller->setWatchMode(std::move(mode));
    refreshCards();
    const std::optional<bool> changed = co_await std::move(changing);
    if (!changed) {
        co_return;
    }
    refreshCards();
    if (!*changed) {
        showError(this, u"Couldn't change what I watch"_s);
    }
}

QCoro::Task<void> DesktopContextSettingsPage::handleRetention(qint64 days)
{
    if (!settings()) {
        co_return;
    }
    std::function<void(Fields&)> change = [days](Fields& fields) { fields.retentionDays = days; };
    co_await persist(std::move(change));
}

QCoro::Task<void> DesktopContextSettingsPage::handleDeleteAll()
{
    const QPointer<DesktopContextSettingsPage> self(this);
    const std::optional<bool> includeSummaries = co_await confirmDeleteAll(this);
    if (isGone(self) || !includeSummaries) {
        co_return;
    }
    QCoro::Task<std::optional<std::optional<qint64>>> deleting =
        m_controller->deleteAll(*includeSummaries);
    const std::optional<std::optional<qint64>> deleted = co_await std::move(deleting);
    if (!deleted) {
        co_return;
    }
    if (!*deleted) {
        showError(this, u"Couldn't delete everything — please try again."_s);
        co_return;
    }
    showSuccess(this, u"Deleted "_s + QString::number(**deleted) + u" captured screens."_s);
    co_await load(true);
}

QCoro::Task<void> DesktopContextSettingsPage::addEntry(EntryList list,
                                                       DesktopContextExclusion entry)
{
    DesktopContextSettingsController::ListEdit edit = [list, entry](DioDesktopContextApi& client) {
        return isWatchList(list) ? client.addAllowlistEntry(entry) : client.addExclusion(entry);
    };
    co_await writeListEdit(std::move(edit), addFailure(list));
}

QCoro::Task<void> DesktopContextSettingsPage::removeEntry(EntryList list, QString value)
{
    const QString matchType =
        isAppList(list) ? DesktopContextSettings::kApplication : DesktopContextSettings::kDomain;
    DesktopContextSettingsController::ListEdit edit = [list, matchType,
                                                       value](DioDesktopContextApi& client) {
        return isWatchList(list) ? client.removeAllowlistEntry(matchType, value)
                                 : client.removeExclusion(matchType, value);
    };
    co_await writeListEdit(std::move(edit), isWatchList(list)
                                                ? u"Couldn't update your watch list"_s
                                                : u"Couldn't update your off-limits list"_s);
}

QCoro::Task<void>
DesktopContextSettingsPage::writeListEdit(DesktopContextSettingsController::ListEdit edit,
                                          QString failure)
{
    QCoro::Task<std::optional<bool>> writing = m_controller->writeListEdit(std::move(edit));
    const std::optional<bool> written = co_await std::move(writing);
    if (written == false) {
        showError(this, failure);
    }
}

void DesktopContextSettingsPage::openAppPicker(EntryList list, QWidget* anchor)
{
    const QList<DesktopContextTopApplication> candidates =
        pickerCandidates(summary(), entriesOf(list));
    QList<ElegantPopupItem> items;
    for (const DesktopContextTopApplication& app : candidates) {
        items.append(
            {.value = app.applicationId(), .label = app.application(), .icon = AppIcons::square});
    }
    items.append({.value = kManual, .label = u"Enter an app name…"_s, .icon = AppIcons::plus});
    showElegantPopup(
        anchor, items, this,
        [this, list, candidates](const QVariant& value) {
            const QString chosen = value.toString();
            if (chosen == kManual) {
                AsyncErrors::detach(promptAndAddApp(list));
                return;
            }
            for (const DesktopContextTopApplication& app : candidates) {
                if (app.applicationId() == chosen) {
                    AsyncErrors::detach(addEntry(
                        list, DesktopContextExclusion::ofText(DesktopContextSettings::kApplication,
                                                              app.application())));
                    return;
                }
            }
        },
        {.menuWidth = 260});
}

QCoro::Task<void> DesktopContextSettingsPage::promptAndAddApp(EntryList list)
{
    const QPointer<DesktopContextSettingsPage> self(this);
    const bool watch = isWatchList(list);
    const std::optional<QString> answer = co_await promptManualEntry(
        this, watch ? u"App name"_s : u"App name or executable/bundle id"_s,
        watch ? u"Always watch this app"_s : u"Never look at this app"_s);
    if (isGone(self) || !answer) {
        co_return;
    }
    const QString text = answer->trimmed();
    if (text.isEmpty()) {
        co_return;
    }
    co_await addEntry(list,
                      DesktopContextExclusion::ofText(DesktopContextSettings::kApplication, text));
}

QCoro::Task<void> DesktopContextSettingsPage::promptAndAddSite(EntryList list)
{
    const QPointer<DesktopContextSettingsPage> self(this);
    const bool watch = isWatchList(list);
    const std::optional<QString> answer = co_await promptManualEntry(
        this, watch ? u"github.com"_s : u"e.g. mybank.com"_s,
        watch ? u"Always watch this website"_s : u"Never look at this website"_s);
    if (isGone(self) || !answer || answer->trimmed().isEmpty()) {
        co_return;
    }
    const QString host = normalizeHost(*answer);
    if (host.isEmpty()) {
        co_return;
    }
    co_await addEntry(list, DesktopContextExclusion::ofText(DesktopContextSettings::kDomain, host));
}
