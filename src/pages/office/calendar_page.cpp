#include "pages/office/calendar_page.h"

#include "pages/office/office_loading_indicator.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/kit/list_host.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

CalendarPage::CalendarPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"CalendarPage"_s);
    Q_ASSERT(m_controller);
    const QPointer<CalendarPage> self(this);
    auto* pullHost = new ListHost({
        .loading = [] { return OfficePages::loadingIndicator(); },
        .empty = {},
        .error = [this](const QString& message,
                        std::function<void()> retry) { return buildError(message, retry); },
        .content =
            [this, self] {
                auto* section = new CalendarSection(m_controller->events(), day(),
                                                    [self](const QDateTime& date) {
                                                        if (self) {
                                                            self->controller()->selectDate(date);
                                                        }
                                                    });
                m_section = section;
                return section;
            },
    });
    m_states = pullHost->states();
    // A pull loads the events again.
    pullHost->setOnRefresh(
        PullToRefresh::whileAlive(self, [self] { return self->m_controller->load(); }));
    AppScaffold::Params params;
    params.title = u"Calendar"_s;
    params.body = pullHost;
    params.showBack = true;
    params.fullWidth = true;
    params.scrollable = true;
    params.maxContentWidth = AppScaffold::kNoWidthLimit;
    params.intro = PageIntroCard::Params{
        .pageId = u"calendar"_s,
        .title = u"Calendar"_s,
        .description = u"What's coming up across your work and personal life — events, meetings, "
                       "deadlines I'm tracking."_s,
        .eyebrow = u"What is on your"_s,
        .example = u"the constituency rally on Saturday, the supplier call Tuesday morning."_s,
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(std::move(params)));
    connect(m_controller.get(), &CalendarController::changed, this, &CalendarPage::refresh);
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

void CalendarPage::refresh()
{
    const CalendarController::Phase phase = m_controller->phase();
    const bool sameContent = phase == CalendarController::Phase::content &&
                             m_shown == CalendarController::Phase::content && m_section;
    m_shown = phase;
    switch (phase) {
    case CalendarController::Phase::loading:
        m_states->showLoading();
        break;
    case CalendarController::Phase::error: {
        const QPointer<CalendarController> controller = m_controller.get();
        m_states->showError(m_controller->errorText(), [controller] {
            if (controller) {
                AsyncErrors::detach(controller->load());
            }
        });
        break;
    }
    case CalendarController::Phase::content:
        if (sameContent) {
            m_section->setDay(day());
        } else {
            m_states->showContent(true);
        }
        break;
    }
}

QWidget* CalendarPage::buildError(const QString& message, std::function<void()> retry)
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
