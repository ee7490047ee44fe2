#include "widgets/settings/calendar_sync_section.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/rebuilt_part.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace CalendarSyncSectionDetail {

constexpr double kRowGap = 12;
constexpr double kBarHeight = 14;
constexpr double kSwitchWidth = 40;
constexpr double kSwitchHeight = 22;

QVBoxLayout* bareColumn(QWidget* owner)
{
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    return column;
}

} // namespace CalendarSyncSectionDetail

CalendarSyncSection::CalendarSyncSection(std::unique_ptr<CalendarSyncController> controller,
                                         QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("CalendarSyncSection"));
    auto* outer = CalendarSyncSectionDetail::bareColumn(this);
    auto* card = new ElegantCard(nullptr, this);
    m_column = card->bodyLayout();
    m_column->setSpacing(ZoomScope::pxi(this, 12));
    outer->addWidget(card);
    connect(m_controller.get(), &CalendarSyncController::changed, this,
            &CalendarSyncSection::rebuild);
    rebuild();
}

CalendarSyncSection::~CalendarSyncSection() = default;

void CalendarSyncSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        AsyncErrors::detach(load());
    }
}

ElegantSwitch* CalendarSyncSection::switchFor(const QString& vendorCalendarId) const
{
    return findChild<ElegantSwitch*>(QStringLiteral("calendar-switch-") + vendorCalendarId);
}

void CalendarSyncSection::setOn(const QString& vendorCalendarId, bool on)
{
    m_controller->setOn(vendorCalendarId, on);
}

QCoro::Task<void> CalendarSyncSection::load()
{
    return m_controller->load();
}

QCoro::Task<void> CalendarSyncSection::save()
{
    return m_controller->save();
}

void CalendarSyncSection::rebuild()
{
    using namespace CalendarSyncSectionDetail;
    auto* parts = new QWidget;
    auto* column = bareColumn(parts);
    column->setSpacing(ZoomScope::pxi(this, 12));
    auto* heading = new QWidget(parts);
    auto* texts = bareColumn(heading);
    texts->setSpacing(ZoomScope::pxi(this, 4));
    texts->addWidget(new ElegantSectionLabel(QStringLiteral("Calendars I watch")));
    texts->addWidget(new StyledTextLabel(
        QStringLiteral("Pick the calendars you want me to keep up with. Anything you leave off "
                       "stays private to your calendar account."),
        TextStyles::rowSubtitle, LabelStyles::muted));
    column->addWidget(heading);

    const CalendarSyncController& c = *m_controller;
    const bool saving = c.isSaving();
    QPointer<CalendarSyncSection> self(this);
    if (c.isLoading()) {
        for (int i = 0; i < 3; ++i) {
            auto* line = new QWidget(parts);
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(ZoomScope::pxi(this, 16));
            row->addWidget(new ShimmerLoader(std::nullopt, kBarHeight, 4), 1);
            row->addWidget(new ShimmerLoader(kSwitchWidth, kSwitchHeight, kSwitchHeight / 2));
            column->addWidget(line);
        }
    } else if (c.error()) {
        auto* error = new StyledTextLabel(*c.error(), TextStyles::rowSubtitle, LabelStyles::danger);
        error->setObjectName(QStringLiteral("calendar-error"));
        column->addWidget(error);
        auto* retry = new TextActionButton(
            QStringLiteral("Try again"), TextStyles::actionLabel,
            [](const QWidget* w) { return AppTheme::tokens(w).accent; },
            [self] {
                if (self) {
                    AsyncErrors::detach(self->load());
                }
            },
            parts);
        retry->setObjectName(QStringLiteral("calendar-retry"));
        retry->setAccessibleName(QStringLiteral("Try again"));
        column->addWidget(retry, 0, Qt::AlignLeft);
    } else if (c.calendars().isEmpty()) {
        auto* empty =
            new StyledTextLabel(QStringLiteral("This account has no calendars I can see."),
                                TextStyles::rowSubtitle, LabelStyles::muted);
        empty->setObjectName(QStringLiteral("calendar-empty"));
        column->addWidget(empty);
    } else {
        auto* rows = new QWidget(parts);
        auto* list = bareColumn(rows);
        list->setSpacing(ZoomScope::pxi(this, kRowGap));
        const QList<SelectableCalendar>& calendars = c.calendars();
        for (int i = 0; i < calendars.size(); ++i) {
            list->addWidget(buildRow(calendars.at(i), i + 1 == calendars.size()));
        }
        column->addWidget(rows);
    }
    if (!c.isLoading() && !c.error() && c.isDirty()) {
        auto* saveButton = new PrimaryButton(
            saving ? QStringLiteral("Setting up\u2026") : QStringLiteral("Save calendars"),
            saving ? std::function<void()>() : std::function<void()>([self] {
                if (self) {
                    AsyncErrors::detach(self->save());
                }
            }),
            parts);
        saveButton->setObjectName(QStringLiteral("calendar-save"));
        column->addWidget(saveButton, 0, Qt::AlignLeft);
        if (saving) {
            column->addWidget(new StyledTextLabel(
                QStringLiteral("Turning a calendar on takes a moment \u2014 I fetch what is "
                               "already on it."),
                TextStyles::note, LabelStyles::muted));
        }
    }
    swapRebuiltPart(m_parts, parts, m_column);
}

QWidget* CalendarSyncSection::buildRow(const SelectableCalendar& calendar, bool)
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("calendar-row-") + calendar.vendorCalendarId);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ZoomScope::pxi(this, 12));
    auto* texts = new QWidget(line);
    auto* column = CalendarSyncSectionDetail::bareColumn(texts);
    column->setSpacing(ZoomScope::pxi(this, 2));
    auto* name =
        new StyledTextLabel(calendar.displayName, TextStyles::rowTitle, LabelStyles::primary);
    name->setWordWrap(false);
    column->addWidget(name);
    if (const std::optional<QString> status = statusLine(calendar)) {
        const bool trouble = m_controller->isInTrouble(calendar);
        auto* line2 = new StyledTextLabel(*status, TextStyles::note,
                                          trouble ? LabelStyles::accent : LabelStyles::muted);
        line2->setObjectName(QStringLiteral("calendar-status"));
        column->addWidget(line2);
    }
    row->addWidget(texts, 1);
    const QString id = calendar.vendorCalendarId;
    auto* toggle = new ElegantSwitch(m_controller->workingSelection().contains(id), {}, line);
    toggle->setObjectName(QStringLiteral("calendar-switch-") + id);
    toggle->setAccessibleName(calendar.displayName);
    toggle->setEnabled(!m_controller->isSaving());
    QPointer<CalendarSyncSection> self(this);
    connect(toggle, &ElegantSwitch::toggled, this, [self, id](bool on) {
        if (self) {
            self->setOn(id, on);
        }
    });
    row->addWidget(toggle);
    return line;
}
