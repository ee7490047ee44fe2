#include "pages/analytics/campaigns_analytics_page.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

CampaignsAnalyticsPage::CampaignsAnalyticsPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"CampaignsAnalyticsPage"_s);
    auto* body = new QWidget;
    auto* outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 32, 0, 32);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* badge = new DecoratedTapSurface(Qt::Vertical, {16, 16, 16, 16}, [](const QWidget* w) {
        BoxDecoration decoration;
        decoration.fill = AppTheme::bgSecondary(w);
        decoration.radius = CornerRadii::all(28);
        return decoration;
    });
    badge->setFixedSize(56, 56);
    badge->box()->addWidget(new LineIconView(AppIcons::megaphone, 24, AppTheme::txtSecondary), 0,
                            Qt::AlignCenter);
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    auto* heading =
        new StyledTextLabel(u"Campaign reporting is on the way"_s,
                            TextStyles::nameTitle.withWeight(700), AppTheme::txtPrimary);
    heading->setObjectName(u"campaignsAnalyticsHeading"_s);
    heading->setAlignment(Qt::AlignHCenter);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    auto* note = new StyledTextLabel(
        u"Performance for your email, WhatsApp, SMS, and in-app broadcasts will surface here. The "
        u"backend is mid-overhaul; this page activates as soon as the per-channel reporting "
        u"pipeline lands."_s,
        TextStyles::cardText, AppTheme::txtSecondary);
    note->setAlignment(Qt::AlignHCenter);
    note->setWordWrap(true);
    layout->addWidget(note);
    column->setMaximumWidth(520);
    auto* band = new QHBoxLayout;
    band->addStretch(1);
    band->addWidget(column, 100);
    band->addStretch(1);
    outer->addLayout(band);
    outer->addStretch(1);

    ScreenFrame* frame = ScreenFrame::install(
        this,
        {.title = u"Campaigns Analytics"_s,
         .intro =
             PageIntroCard::Params{
                 .pageId = u"analytics.campaigns"_s,
                 .title = u"Campaigns"_s,
                 .description =
                     u"Performance for the email / WhatsApp / SMS / in-app campaigns I've run."_s,
                 .eyebrow = u"What are your"_s,
                 .example = u"the Diwali outreach SMS hit 88% delivery, 14% click-through."_s,
             },
         .showBack = true,
         .scrollable = true,
         .states = {.content = [body] { return body; }}});
    frame->states()->showContent();
}
