#include "widgets/onboarding/tracking_section_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/elegant_tick_box.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_picker.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"
#include "widgets/onboarding/plan_card_text.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Removes and deletes (later: a callback may be running inside) every item of `layout`.
void trackingCardClear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

QWidget* trackingCardSpinner(const QString& name)
{
    auto* spinner = new IndeterminateSpinner(16, 2);
    spinner->setAccessibleName(name);
    return spinner;
}

// A row's fill: ticked rows tinted with the accent, unticked ones alternating.
DecoratedTapSurface::DecorationSource trackingRowFill(bool ticked, bool odd)
{
    return [ticked, odd](const QWidget* context) {
        BoxDecoration box;
        box.radius = CornerRadii::all(6);
        if (ticked) {
            box.fill = AppTheme::withAlpha(AppTheme::tokens(context).accent.rgba(), 13);
        } else if (odd) {
            QColor tint = AppTheme::bgSecondary(context);
            tint.setAlphaF(0.04);
            box.fill = tint;
        } else {
            box.fill = Qt::transparent;
        }
        return box;
    };
}

} // namespace

TrackingSectionCard::TrackingSectionCard(TrackingSectionDraft draft,
                                         std::optional<QString> connectingProvider,
                                         Callbacks callbacks, QWidget* parent)
    : ElegantCard(nullptr, parent)
    , m_draft(std::move(draft))
    , m_connecting(std::move(connectingProvider))
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("tracking-section-") + m_draft.key);
    setAccessibleName(m_draft.title);
    auto* topBox = new QWidget;
    m_top = new QVBoxLayout(topBox);
    m_top->setContentsMargins(0, 0, 0, 0);
    m_top->setSpacing(8);
    bodyLayout()->addWidget(topBox);
    auto* bottomBox = new QWidget;
    m_bottom = new QVBoxLayout(bottomBox);
    m_bottom->setContentsMargins(0, 8, 0, 0);
    m_bottom->setSpacing(8);
    bodyLayout()->addWidget(bottomBox);
    if (m_draft.isDates()) {
        rebuildAddDate();
    } else {
        m_bottom->addWidget(buildAddRow());
    }
    rebuild();
}

TrackingSectionCard::~TrackingSectionCard() = default;

ElegantTextField* TrackingSectionCard::addRowField() const
{
    return m_addField;
}

ElegantTextField* TrackingSectionCard::addDateTitleField() const
{
    return m_dateTitle;
}

void TrackingSectionCard::setDraft(TrackingSectionDraft draft,
                                   std::optional<QString> connectingProvider)
{
    m_draft = std::move(draft);
    m_connecting = std::move(connectingProvider);
    rebuild();
}

QString TrackingSectionCard::cadenceLabel(const TrackingRowDraft& row)
{
    if (row.automatic) {
        return QStringLiteral("automatic");
    }
    if (!row.cadenceMinutes) {
        return QStringLiteral("as it happens");
    }
    for (const CadenceChoice& option : row.cadenceOptions) {
        if (option.value == *row.cadenceMinutes) {
            return option.label;
        }
    }
    return QString::number(*row.cadenceMinutes) + u'm';
}

int TrackingSectionCard::shownRowCount() const
{
    const int total = int(m_draft.rows.size());
    return m_showAll ? total : std::min(total, kCollapsedRows);
}

QString TrackingSectionCard::moreRowsText() const
{
    const int hidden = int(m_draft.rows.size()) - shownRowCount();
    if (hidden <= 0) {
        return {};
    }
    return QString::number(hidden) + QStringLiteral(" more row") +
           (hidden == 1 ? QString() : QStringLiteral("s"));
}

void TrackingSectionCard::showAllRows()
{
    if (m_showAll) {
        return;
    }
    m_showAll = true;
    rebuild();
}

void TrackingSectionCard::rebuild()
{
    trackingCardClear(m_top);
    m_top->addWidget(buildHeader());
    if (m_draft.rows.isEmpty()) {
        m_top->addWidget(planCardText(QStringLiteral("Nothing here yet — add your own below."),
                                      TextStyles::cardText, &AppTheme::txtTertiary));
        return;
    }
    m_top->addWidget(new ElegantDivider);
    for (int i = 0; i < shownRowCount(); ++i) {
        m_top->addWidget(buildRow(i));
    }
    const QString more = moreRowsText();
    if (!more.isEmpty()) {
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(planCardText(more, TextStyles::smallAction, [](const QWidget* w) {
            return AppTheme::tokens(w).brandAdapted;
        }));
        row->addWidget(new LineIconView(AppIcons::chevronDown, 14, [](const QWidget* w) {
            return AppTheme::tokens(w).brandAdapted;
        }));
        auto* link = new TextActionButton(line, [this] { showAllRows(); });
        link->setObjectName(QStringLiteral("tracking-more-rows"));
        link->setAccessibleName(more);
        link->setPadding({4, 4, 4, 4});
        m_top->addWidget(link, 0, Qt::AlignLeft);
    }
}

QWidget* TrackingSectionCard::buildHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* title = planCardText(m_draft.title, TextStyles::cardHeading, &AppTheme::txtPrimary);
    title->setObjectName(QStringLiteral("tracking-section-title"));
    column->addWidget(title);
    if (!m_draft.line.isEmpty()) {
        column->addWidget(
            planCardText(m_draft.line, TextStyles::cardText, &AppTheme::txtSecondary));
    }
    row->addWidget(texts, 1);
    if (m_draft.mode && !m_draft.providers.isEmpty()) {
        row->addWidget(buildConnect(), 0, Qt::AlignTop);
    }
    return header;
}

QWidget* TrackingSectionCard::buildConnect()
{
    const bool anyConnecting = m_connecting.has_value();
    if (*m_draft.mode != QLatin1String("choice")) {
        const TrackingConnectProviderDraft& first = m_draft.providers.first();
        if (first.connected) {
            return new ElegantToneChip(QStringLiteral("Connected"), ElegantTone::success);
        }
        if (m_connecting == first.provider) {
            return trackingCardSpinner(QStringLiteral("Connecting"));
        }
        const QString provider = first.provider;
        auto* button = PrimaryButton::topBar(QStringLiteral("Connect"), {});
        button->setObjectName(QStringLiteral("tracking-connect"));
        button->setAccessibleName(QStringLiteral("Connect ") + first.displayName);
        if (!anyConnecting) {
            button->setOnPressed([this, provider] {
                if (m_callbacks.connectProvider) {
                    m_callbacks.connectProvider(provider);
                }
            });
        }
        return button;
    }
    auto* box = new QWidget;
    auto* wrap = new WrapLayout(box, 6, 6);
    for (const TrackingConnectProviderDraft& provider : m_draft.providers) {
        if (provider.connected) {
            wrap->addWidget(new ElegantToneChip(provider.displayName, ElegantTone::success));
            continue;
        }
        if (m_connecting == provider.provider) {
            wrap->addWidget(
                trackingCardSpinner(QStringLiteral("Connecting ") + provider.displayName));
            continue;
        }
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        line->addWidget(new LineIconView(AppIcons::link, 12, &AppTheme::infoClr));
        line->addWidget(
            planCardText(provider.displayName, TextStyles::smallAction, &AppTheme::infoClr));
        auto* chip = new TextActionButton(content, {});
        chip->setObjectName(QStringLiteral("tracking-connect-chip"));
        chip->setAccessibleName(QStringLiteral("Connect ") + provider.displayName);
        chip->setPadding({10, 4, 10, 4});
        chip->setHoverColor(AppTheme::withAlpha(AppTheme::tokens(chip).toneInfo.rgba(), 0x22));
        if (!anyConnecting) {
            const QString key = provider.provider;
            chip->setOnPressed([this, key] {
                if (m_callbacks.connectProvider) {
                    m_callbacks.connectProvider(key);
                }
            });
        }
        wrap->addWidget(chip);
    }
    return box;
}

QWidget* TrackingSectionCard::buildRow(int index)
{
    const TrackingRowDraft& draft = m_draft.rows.at(index);
    auto* surface = new DecoratedTapSurface(Qt::Horizontal, {8, 8, 8, 8},
                                            trackingRowFill(draft.ticked, index % 2 == 1));
    surface->setObjectName(draft.isDate ? QStringLiteral("tracking-date-row")
                                        : QStringLiteral("tracking-row"));
    surface->setAccessibleName(draft.displayText());
    auto* row = surface->box();
    row->setSpacing(10);
    const auto toggle = [this, index] {
        if (m_callbacks.toggleRow) {
            m_callbacks.toggleRow(index);
        }
    };
    if (draft.automatic) {
        // As wide as a tick box, so the texts of all rows line up.
        auto* slot = new QWidget;
        slot->setFixedWidth(ElegantTickBox(false).sizeHint().width());
        auto* slotRow = new QHBoxLayout(slot);
        slotRow->setContentsMargins(0, 0, 0, 0);
        slotRow->addWidget(new LineIconView(AppIcons::refreshCw, 16, &AppTheme::txtTertiary), 0,
                           Qt::AlignCenter);
        row->addWidget(slot, 0, Qt::AlignTop);
    } else {
        auto* tick = new ElegantTickBox(draft.ticked);
        tick->setObjectName(QStringLiteral("tracking-tick"));
        tick->setAccessibleName(draft.displayText());
        connect(tick, &ElegantTickBox::toggled, surface, [toggle](bool) { toggle(); });
        row->addWidget(tick, 0, Qt::AlignTop);
        surface->setOnTap(toggle);
    }
    if (draft.isDate) {
        auto* date = planCardText(formatTrackingDate(draft.date), TextStyles::compactStrong,
                                  &AppTheme::txtSecondary);
        date->setObjectName(QStringLiteral("tracking-date"));
        date->setFixedWidth(96);
        row->addWidget(date, 0, Qt::AlignTop);
    }
    auto* texts = new QWidget;
    texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(
        planCardText(draft.displayText(), TextStyles::rowTitle,
                     draft.ticked ? std::function<QColor(const QWidget*)>(&AppTheme::txtPrimary)
                                  : std::function<QColor(const QWidget*)>(&AppTheme::txtTertiary)));
    if (!draft.why.isEmpty()) {
        column->addWidget(planCardText(draft.why, TextStyles::note, &AppTheme::txtTertiary));
    }
    row->addWidget(texts, 1);
    if (!draft.isDate) {
        row->addWidget(buildCadence(index, surface), 0, Qt::AlignTop);
    }
    return surface;
}

QWidget* TrackingSectionCard::buildCadence(int index, QWidget*)
{
    const TrackingRowDraft& draft = m_draft.rows.at(index);
    if (draft.automatic || draft.cadenceOptions.isEmpty()) {
        auto* text = planCardText(cadenceLabel(draft), TextStyles::note, &AppTheme::txtTertiary);
        text->setObjectName(QStringLiteral("tracking-cadence"));
        text->setWordWrap(false);
        return text;
    }
    auto* chip = new ElegantToneChip(cadenceLabel(draft), ElegantTone::neutral);
    chip->setObjectName(QStringLiteral("tracking-cadence"));
    auto* button = new TextActionButton(chip, {});
    button->setObjectName(QStringLiteral("tracking-cadence-button"));
    button->setAccessibleName(QStringLiteral("How often: ") + cadenceLabel(draft));
    button->setPadding({2, 2, 2, 2});
    QPointer<TextActionButton> anchor(button);
    button->setOnPressed([this, index, anchor] {
        if (!anchor || index >= m_draft.rows.size()) {
            return;
        }
        const TrackingRowDraft& row = m_draft.rows.at(index);
        QList<ElegantPopupItem> items;
        for (const CadenceChoice& option : row.cadenceOptions) {
            ElegantPopupItem item;
            item.value = QVariant::fromValue(option.value);
            item.label = option.label;
            item.selected = row.cadenceMinutes == option.value;
            items.append(item);
        }
        ElegantPopupOptions options;
        options.menuWidth = 200;
        showElegantPopup(
            anchor, std::move(items), this,
            [this, index](const QVariant& value) {
                if (m_callbacks.setCadence) {
                    m_callbacks.setCadence(index, value.toLongLong());
                }
            },
            options);
    });
    return button;
}

QWidget* TrackingSectionCard::buildAddRow()
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* add = new TopBarIconButton(AppIcons::plus, QStringLiteral("Add"), this,
                                     [this] { submitAddRow(); });
    add->setObjectName(QStringLiteral("tracking-add-row-button"));
    row->addWidget(add);
    m_addField = new ElegantTextField;
    m_addField->setObjectName(QStringLiteral("tracking-add-row"));
    m_addField->setHintText(trackingAddHintForSection(m_draft.key));
    m_addField->setAccessibleName(trackingAddHintForSection(m_draft.key));
    connect(m_addField, &ElegantTextField::submitted, this,
            [this](const QString&) { submitAddRow(); });
    row->addWidget(m_addField, 1);
    return line;
}

void TrackingSectionCard::submitAddRow()
{
    if (!m_addField) {
        return;
    }
    const QString text = m_addField->text().trimmed();
    if (text.isEmpty()) {
        return;
    }
    m_addField->setText(QString());
    m_showAll = true;
    QPointer<TrackingSectionCard> self(this);
    if (m_callbacks.addRow) {
        m_callbacks.addRow(text);
    }
    if (self) {
        rebuild();
    }
}

void TrackingSectionCard::openAddDate()
{
    m_dateOpen = true;
    rebuildAddDate();
}

void TrackingSectionCard::cancelAddDate()
{
    m_dateOpen = false;
    m_day.reset();
    m_dateTitleText.clear();
    rebuildAddDate();
}

void TrackingSectionCard::chooseDay(const QDate& day)
{
    if (!day.isValid()) {
        return;
    }
    if (m_dateTitle) {
        m_dateTitleText = m_dateTitle->text();
    }
    m_day = day;
    rebuildAddDate();
}

void TrackingSectionCard::submitAddDate()
{
    const QString title = (m_dateTitle ? m_dateTitle->text() : m_dateTitleText).trimmed();
    if (title.isEmpty() || !m_day) {
        return;
    }
    const QDate day = *m_day;
    m_dateOpen = false;
    m_day.reset();
    m_dateTitleText.clear();
    m_showAll = true;
    QPointer<TrackingSectionCard> self(this);
    if (m_callbacks.addDate) {
        m_callbacks.addDate(title, day);
    }
    if (self) {
        rebuildAddDate();
        rebuild();
    }
}

QCoro::Task<void> TrackingSectionCard::pickDay()
{
    QPointer<TrackingSectionCard> self(this);
    const QDate today = QDate::currentDate();
    const QDateTime first(QDate(today.year() - 1, 1, 1), QTime(0, 0));
    const QDateTime last(QDate(today.year() + 5, 1, 1), QTime(0, 0));
    const QDateTime initial(m_day.value_or(today), QTime(0, 0));
    const std::optional<QDateTime> picked =
        co_await showElegantDatePicker(this, first, last, initial);
    if (self && picked) {
        chooseDay(picked->date());
    }
}

void TrackingSectionCard::rebuildAddDate()
{
    if (m_dateTitle) {
        m_dateTitleText = m_dateTitle->text();
    }
    trackingCardClear(m_bottom);
    m_dateTitle = nullptr;
    if (!m_dateOpen) {
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new LineIconView(AppIcons::plus, 16, &AppTheme::txtSecondary));
        row->addWidget(planCardText(QStringLiteral("Add a date"), TextStyles::actionLabel,
                                    &AppTheme::txtSecondary));
        auto* open = new TextActionButton(content, [this] { openAddDate(); });
        open->setObjectName(QStringLiteral("tracking-add-date-open"));
        open->setAccessibleName(QStringLiteral("Add a date"));
        open->setPadding({6, 6, 6, 6});
        m_bottom->addWidget(open, 0, Qt::AlignLeft);
        return;
    }
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_dateTitle = new ElegantTextField;
    m_dateTitle->setObjectName(QStringLiteral("tracking-add-date-title"));
    m_dateTitle->setHintText(QStringLiteral("What is it?"));
    m_dateTitle->setAccessibleName(QStringLiteral("What is it?"));
    m_dateTitle->setText(m_dateTitleText);
    row->addWidget(m_dateTitle, 1);
    const QString dayText = m_day ? formatTrackingDay(*m_day) : QStringLiteral("Pick a date");
    auto* dayContent = new QWidget;
    auto* dayRow = new QHBoxLayout(dayContent);
    dayRow->setContentsMargins(0, 0, 0, 0);
    dayRow->setSpacing(6);
    dayRow->addWidget(new LineIconView(AppIcons::calendar, 16, &AppTheme::txtSecondary));
    dayRow->addWidget(planCardText(dayText, TextStyles::actionLabel, &AppTheme::txtPrimary));
    auto* pick = new TextActionButton(dayContent, [this] { AsyncErrors::detach(pickDay()); });
    pick->setObjectName(QStringLiteral("tracking-add-date-day"));
    pick->setAccessibleName(dayText);
    row->addWidget(pick);
    m_bottom->addWidget(line);
    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(8);
    actionRow->addStretch(1);
    auto* cancel = new TextActionButton(QStringLiteral("Cancel"), TextStyles::actionLabel,
                                        &AppTheme::txtSecondary, [this] { cancelAddDate(); });
    cancel->setObjectName(QStringLiteral("tracking-add-date-cancel"));
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    actionRow->addWidget(cancel);
    auto* add = PrimaryButton::topBar(QStringLiteral("Add"), [this] { submitAddDate(); });
    add->setObjectName(QStringLiteral("tracking-add-date-submit"));
    add->setAccessibleName(QStringLiteral("Add"));
    actionRow->addWidget(add);
    m_bottom->addWidget(actions);
}
