#include "pages/office/calendar_page.h"

#include "pages/office/office_loading_indicator.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"

#include <QVBoxLayout>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The error phase: the calendar's icon over the message, and a "Retry" text button.
QWidget* errorCard(const QString& message, std::function<void()> retry)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 48, 24, 48);
    layout->setSpacing(12);
    layout->addWidget(new LineIconView(AppIcons::calendar, 48, AppTheme::txtSecondary), 0,
                      Qt::AlignHCenter);
    auto* text = new StyledTextLabel(message, TextStyles::bodyMedium, AppTheme::txtSecondary);
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* button = new TextActionButton(
        u"Retry"_s, TextStyles::labelLarge.withWeight(700),
        [](const QWidget* w) { return AppTheme::tokens(w).brand; }, std::move(retry));
    button->setAccessibleName(u"Retry"_s);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return box;
}

} // namespace

CalendarPage::CalendarPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"CalendarPage"_s);
    Q_ASSERT(m_controller);
    const QPointer<CalendarPage> self(this);
    m_frame = ScreenFrame::install(
        this,
        {.title = u"Calendar"_s,
         .intro =
             PageIntroCard::Params{
                 .pageId = u"calendar"_s,
                 .title = u"Calendar"_s,
                 .description = u"What's coming up across your work and personal life — events, "
                                "meetings, deadlines I'm tracking."_s,
                 .eyebrow = u"What is on your"_s,
                 .example =
                     u"the constituency rally on Saturday, the supplier call Tuesday morning."_s,
             },
         .showBack = true,
         .maxContentWidth = AppScaffold::kNoWidthLimit,
         .scrollable = true,
         .fullWidth = true,
         .states = {
             .loading = [] { return OfficePages::loadingIndicator(); },
             .empty = {},
             .error = [](const QString& message,
                         std::function<void()> retry) { return errorCard(message, retry); },
             .content =
                 [this, self] {
                     auto* section = new CalendarSection(
                         m_controller->events(), day(), [self](const QDateTime& date) {
                             if (self) {
                                 self->controller()->selectDate(date);
                             }
                         });
                     m_section = section;
                     m_sectionFresh = true;
                     return section;
                 },
         },
         // A pull loads the events again.
         .onRefresh =
             PullToRefresh::whileAlive(self, [self] { return self->m_controller->load(); })});
    m_states = m_frame->states();
    PhaseSource phases = phasesOf(m_controller.get());
    phases.retry = [controller = QPointer<CalendarController>(m_controller.get())] {
        if (controller) {
            AsyncErrors::detach(controller->load());
        }
    };
    // A change within the content shows the picked day in the section built already.
    phases.contentShown = [this] {
        if (!std::exchange(m_sectionFresh, false) && m_section) {
            m_section->setDay(day());
        }
    };
    m_frame->bind(m_controller.get(), std::move(phases));
    if (m_env.screenContext) {
        m_screenContext = std::make_unique<ScreenContextRegistrar>(
            this, m_env.screenContext, m_env.path, [self]() -> std::optional<ScreenSnapshot> {
                if (!self) {
                    return std::nullopt;
                }
                return self->controller()->buildScreenSnapshot();
            });
    }
    m_controller->start();
}

CalendarPage::~CalendarPage()
{
    m_screenContext.reset();
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

std::optional<ScreenSnapshot> CalendarPage::publishedSnapshot() const
{
    return m_screenContext ? m_screenContext->build() : std::nullopt;
}

CalendarSection::Day CalendarPage::day() const
{
    return {.selected = m_controller->selectedDate(),
            .heading = m_controller->heading(),
            .events = m_controller->eventsForSelectedDate(),
            .emptyText = m_controller->emptyText()};
}
