#include "pages/updates/update_detail_page.h"

#include "pages/reports/report_parts.h"
#include "state/navigation_sink.h"
#include "state/router_state.h"
#include "state/updates/update_rules.h"
#include "theme/control_styles.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme//app_icons.h"
#include "theme/app_theme.h"
#include "theme/provider_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/ui/update_thumbnail.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"
#include "utils/external_link_policy.h"
#include "utils/relative_time.h"
#include "widgets/mixins/single_entity_screen_context.h"
#include "widgets/unified_markdown_widget.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kUpdateFallbackIcon = u"assets/icons/website.svg"_s;

ReportParts::ColorSource updateAccent()
{
    return [](const QWidget* w) { return AppTheme::accentAdapted(w, AppTheme::infoClr(w)); };
}

// A card with its heading.
ElegantCard* updateHeadedCard(const QString& heading, const char* objectName)
{
    auto* card = new ElegantCard(CardStyles::report);
    card->setObjectName(QLatin1String(objectName));
    if (!heading.isEmpty()) {
        card->layout()->addWidget(
            ReportParts::text(heading, TextStyles::sectionLabel, ReportParts::secondary()));
    }
    return card;
}

QWidget* updateMarkdown(const QString& body)
{
    return new UnifiedMarkdownWidget(body, QMarginsF(), MarkdownWidgetVariant::conversation);
}

// A text toggle ("More on this", "Read the full post") that flips `expanded` and rebuilds.
TextActionButton* updateToggle(const QString& label, std::function<void()> onPressed)
{
    auto* button =
        new TextActionButton(label, TextStyles::labelStrong, updateAccent(), std::move(onPressed));
    button->setAccessibleName(label);
    return button;
}

// A toggle that opens and closes more text: an optional leading glyph, its label and a chevron,
// down while closed and up while open, all in the accent colour. setUpdateExpander() shows the
// other state.
TextActionButton* updateExpander(const QString& label, std::optional<AppIcon> leading = {})
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (leading) {
        row->addWidget(new LineIconView(*leading, 16, updateAccent()));
        row->addSpacing(2);
    }
    auto* text = new StyledTextLabel(label, TextStyles::labelStrong, updateAccent());
    text->setObjectName(u"expanderLabel"_s);
    row->addWidget(text);
    auto* chevron = new LineIconView(AppIcons::chevronDown, 16, updateAccent());
    chevron->setObjectName(u"expanderChevron"_s);
    row->addWidget(chevron);
    auto* button = new TextActionButton(content);
    button->setText(label);
    button->setAccessibleName(label);
    return button;
}

void setUpdateExpander(TextActionButton* button, const QString& label, bool expanded)
{
    button->setText(label);
    button->setAccessibleName(label);
    if (auto* text = button->findChild<StyledTextLabel*>(u"expanderLabel"_s)) {
        text->setText(label);
    }
    if (auto* chevron = button->findChild<LineIconView*>(u"expanderChevron"_s)) {
        chevron->setIcon(expanded ? AppIcons::chevronUp : AppIcons::chevronDown, updateAccent());
    }
}

} // namespace

StoryTimelineSection::StoryTimelineSection(std::unique_ptr<StoryTimelineController> controller,
                                           QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
{
    setObjectName(u"storyTimeline"_s);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_controller.get(), &StoryTimelineController::changed, this,
            &StoryTimelineSection::rebuild);
    rebuild();
    AsyncErrors::detach(m_controller->start());
}

StoryTimelineSection::~StoryTimelineSection()
{
    m_controller.reset();
}

void StoryTimelineSection::rebuild()
{
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    StoryTimelineController& c = *m_controller;
    const QString heading = u"How this developed"_s;
    if (c.isLoading()) {
        ElegantCard* card = updateHeadedCard(heading, "timelineSkeleton");
        for (double width : {0.0, 220.0, 140.0}) {
            card->layout()->addWidget(new SkeletonLine(width, 12, SkeletonStyles::reportBar));
        }
        m_layout->addWidget(card);
        return;
    }
    if (c.isUnavailable()) {
        ElegantCard* card = updateHeadedCard(heading, "timelineUnavailable");
        card->layout()->addWidget(
            ReportParts::text(u"I couldn't load the rest of this story right now."_s,
                              TextStyles::bodyMedium, ReportParts::secondary()));
        m_layout->addWidget(card);
        return;
    }
    const UpdateRules::Timeline view = c.view();
    if (view.total == 0) {
        setVisible(false);
        return;
    }
    setVisible(true);
    ElegantCard* card = updateHeadedCard(QString(), "timelineCard");
    QBoxLayout* header = nullptr;
    QWidget* headerRow = ReportParts::row(&header, 12);
    QBoxLayout* titles = nullptr;
    QWidget* titleBox = ReportParts::column(&titles, 2);
    titles->addWidget(
        ReportParts::text(heading, TextStyles::sectionLabel, ReportParts::secondary()));
    titles->addWidget(ReportParts::text(UpdateRules::timelineHeader(view.total),
                                        TextStyles::bodySmall, ReportParts::tertiary(),
                                        "timelineCount"));
    header->addWidget(titleBox, 1);
    auto* order =
        new ElegantSegmentedControl({{true, u"Newest"_s}, {false, u"Oldest"_s}}, c.isNewestFirst());
    order->setObjectName(u"timelineOrder"_s);
    order->setAccessibleName(u"Order of the timeline"_s);
    connect(order, &ElegantSegmentedControl::changed, this,
            [this](const QVariant& value) { m_controller->setNewestFirst(value.toBool()); });
    header->addWidget(order, 0, Qt::AlignTop);
    card->layout()->addWidget(headerRow);
    for (const StoryDevelopment& development : view.rows) {
        const bool open = m_expanded.contains(development.id);
        const StoryTimelineController::Row row = c.row(development.id);
        auto* item = new ElegantCard(CardStyles::reportCompact);
        item->setOnTap([this, id = development.id] {
            if (m_expanded.removeOne(id)) {
                rebuild();
                return;
            }
            m_expanded.append(id);
            rebuild();
            AsyncErrors::detach(m_controller->open(id));
        });
        item->setAccessibleName(development.displayTitle());
        item->setObjectName(u"timelineRow"_s);
        item->setToolTip(UpdateRules::publishedTooltip(development));
        QString first = (development.publishedAt ? formatRelativeTime(*development.publishedAt)
                                                 : u"Undated"_s) +
                        u"  ·  "_s + development.platformLabel();
        if (UpdateRules::isNewer(development, c.publishedAt())) {
            first += u"  newer"_s;
        }
        item->layout()->addWidget(
            ReportParts::text(first, TextStyles::labelStrong, ReportParts::secondary()));
        StyledTextLabel* title = ReportParts::text(
            development.displayTitle(), TextStyles::bodyMedium, ReportParts::primary(), nullptr, 2);
        item->layout()->addWidget(title);
        if (open) {
            if (row.loading) {
                item->layout()->addWidget(ReportParts::text(
                    u"Opening this one…"_s, TextStyles::bodySmall, ReportParts::tertiary()));
            } else if (row.failed) {
                item->layout()->addWidget(
                    ReportParts::text(u"I couldn't load this one right now."_s,
                                      TextStyles::bodySmall, ReportParts::tertiary()));
            } else if (row.update) {
                item->layout()->addWidget(ReportParts::text(
                    UpdateRules::developmentBody(*row.update), TextStyles::bodySmall,
                    ReportParts::secondary(), "timelineBody"));
                if (development.source && !development.source->isEmpty()) {
                    item->layout()->addWidget(ReportParts::text(u"↗ "_s + *development.source,
                                                                TextStyles::caption,
                                                                ReportParts::tertiary()));
                }
            }
        }
        card->layout()->addWidget(item);
    }
    if (view.offerShowAll) {
        TextActionButton* all = updateToggle(u"Show all "_s + QString::number(view.total),
                                             [this] { m_controller->showAll(); });
        all->setObjectName(u"timelineShowAll"_s);
        card->layout()->addWidget(all);
    }
    if (view.notShown > 0) {
        card->layout()->addWidget(ReportParts::text(UpdateRules::notShownLine(view.notShown),
                                                    TextStyles::bodySmall, ReportParts::tertiary(),
                                                    "timelineNotShown"));
    }
    m_layout->addWidget(card);
}

UpdateDetailPage::UpdateDetailPage(SocialUpdate update, Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_update(std::move(update))
    , m_env(std::move(environment))
{
    setObjectName(u"UpdateDetailPage"_s);
    if (!m_env.push) {
        m_env.push = [](const QString& location) { NavigationSink::instance().push(location); };
    }
    if (!m_env.openExternal) {
        m_env.openExternal = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    }
    QWidget* body = buildBody();
    QList<ScreenAction> actions;
    if (!m_update.url().isEmpty()) {
        actions.append({.icon = AppIcons::externalLink,
                        .tooltip = u"Open source"_s,
                        .accessibleName = u"Open source"_s,
                        .onPressed = [this] { openLink(m_update.url()); },
                        .objectName = u"updateOpenSource"_s});
    }
    ScreenFrame* frame =
        ScreenFrame::install(this, {.title = m_update.platformDisplayName(),
                                    .showBack = true,
                                    .fullWidth = true,
                                    .actions = std::move(actions),
                                    .states = {.content = [body] { return body; }}});
    frame->states()->showContent();
    connect(m_env.feedback.get(), &OffTargetFeedbackController::changed, this,
            &UpdateDetailPage::syncOffTarget);
}

UpdateDetailPage::~UpdateDetailPage() = default;

void UpdateDetailPage::openLink(const QString& url)
{
    // Only web addresses leave the app: a file, a script or a custom scheme is ignored.
    if (const std::optional<QString> web = ExternalLinkPolicy::webAddress(url)) {
        m_env.openExternal(QUrl(*web, QUrl::StrictMode));
    }
}

QWidget* UpdateDetailPage::buildBody()
{
    QBoxLayout* layout = nullptr;
    QWidget* column = ReportParts::column(&layout, 16, QMargins(0, 16, 0, 32));
    layout->addWidget(buildHeader());
    if (m_update.cardPersonalSummary() || m_update.cardBriefSummary()) {
        layout->addWidget(buildSeeing());
    }
    if (!m_update.cardSuggestedPrompts().isEmpty()) {
        layout->addWidget(buildNext());
    }
    if ((!m_update.siblings().isEmpty() || m_update.developmentCount() > 1) && m_env.timeline) {
        if (auto controller = m_env.timeline(m_update)) {
            layout->addWidget(new StoryTimelineSection(std::move(controller)));
        }
    }
    if (m_update.imageUrl() && !m_update.imageUrl()->isEmpty()) {
        auto* picture = new UpdateThumbnail(*m_update.imageUrl(), false, nullptr,
                                            UpdateThumbnail::Look::picture);
        picture->setObjectName(u"updatePicture"_s);
        layout->addWidget(picture);
    }
    if (m_update.hasQuotedContext()) {
        layout->addWidget(buildQuoted());
    }
    if (!m_update.cardKeyMoments().isEmpty() || !m_update.cardSpokenClaims().isEmpty()) {
        layout->addWidget(buildTranscript());
    } else if (!m_update.story().trimmed().isEmpty()) {
        layout->addWidget(buildSaid());
    }
    if (!m_update.url().isEmpty()) {
        layout->addWidget(buildSource());
    }
    if (m_update.engagement() && !m_update.engagement()->isEmpty()) {
        layout->addWidget(buildEngagement());
    }
    layout->addWidget(buildOffTarget());
    layout->addStretch(1);
    return ReportParts::scrolling(column, 800, 24);
}

QWidget* UpdateDetailPage::buildHeader()
{
    ElegantCard* card = updateHeadedCard(QString(), "updateHeader");
    // The platform's icon in an accent-tinted square, the meta line and the date beside it.
    QBoxLayout* top = nullptr;
    QWidget* topRow = ReportParts::row(&top, 12);
    const QString asset = providerIconAsset(m_update.platformIconSlug(), kUpdateFallbackIcon)
                              .value_or(kUpdateFallbackIcon);
    auto* tile = new DecoratedTapSurface(Qt::Vertical, QMarginsF(8, 8, 8, 8), [](const QWidget* w) {
        BoxDecoration decoration;
        decoration.fill = AppTheme::withOpacity(updateAccent()(w), 0.12);
        decoration.radius = CornerRadii::all(8);
        return decoration;
    });
    tile->setObjectName(u"updatePlatformTile"_s);
    tile->box()->addWidget(new AssetIconView(asset, 20, updateAccent()), 0, Qt::AlignCenter);
    top->addWidget(tile, 0, Qt::AlignTop);
    QBoxLayout* lines = nullptr;
    QWidget* lineBox = ReportParts::column(&lines, 2);
    StyledTextLabel* meta =
        ReportParts::text(UpdateRules::metaLine(m_update), TextStyles::labelStrong,
                          ReportParts::secondary(), "updateMeta");
    meta->setWordWrap(false);
    lines->addWidget(meta);
    lines->addWidget(
        ReportParts::text(m_update.formattedDate(), TextStyles::caption, ReportParts::tertiary()));
    top->addWidget(lineBox, 1);
    card->layout()->addWidget(topRow);
    card->layout()->addWidget(ReportParts::text(m_update.displayTitle(), TextStyles::headlineSmall,
                                                ReportParts::primary(), "updateTitle"));
    return card;
}

QWidget* UpdateDetailPage::buildSeeing()
{
    ElegantCard* card = updateHeadedCard(u"What I am seeing"_s, "updateSeeing");
    const std::optional<QString> personal = m_update.cardPersonalSummary();
    const std::optional<QString> brief = m_update.cardBriefSummary();
    card->layout()->addWidget(updateMarkdown(personal ? *personal : *brief));
    if (personal && brief) {
        QWidget* more = updateMarkdown(*brief);
        more->setVisible(false);
        auto* divider = new ElegantDivider;
        divider->setVisible(false);
        TextActionButton* button = updateExpander(u"More on this"_s);
        button->setObjectName(u"updateMoreOnThis"_s);
        QPointer<TextActionButton> guard(button);
        button->setOnPressed([more, divider, guard] {
            const bool expand = !more->isVisible();
            more->setVisible(expand);
            divider->setVisible(expand);
            if (guard) {
                setUpdateExpander(guard, u"More on this"_s, expand);
            }
        });
        card->layout()->addWidget(button);
        card->layout()->addWidget(divider);
        card->layout()->addWidget(more);
    }
    return card;
}

QWidget* UpdateDetailPage::buildNext()
{
    ElegantCard* card = updateHeadedCard(u"What I would do next"_s, "updateNext");
    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(chips, 8, 8);
    for (const QString& prompt : m_update.cardSuggestedPrompts()) {
        auto* chip = new ElegantToneChip(prompt, ChipStyles::report);
        chip->setObjectName(u"updatePrompt"_s);
        chip->setOnTap([this, prompt] { m_env.push(UpdateRules::promptLocation(prompt)); });
        wrap->addWidget(chip);
    }
    card->layout()->addWidget(chips);
    return card;
}

QWidget* UpdateDetailPage::buildQuoted()
{
    ElegantCard* card = updateHeadedCard(QString(), "updateQuoted");
    const QString quoted = m_update.quotedText().value_or(QString());
    StyledTextLabel* body =
        quoted.trimmed().isEmpty()
            ? ReportParts::text(
                  u"I couldn't load the original post — it may have been deleted or made private."_s,
                  TextStyles::bodyMedium.withItalic(), ReportParts::tertiary())
            : ReportParts::text(quoted, TextStyles::bodyMedium, ReportParts::primary());
    body->setVisible(false);
    auto* divider = new ElegantDivider;
    divider->setVisible(false);
    const QString line = UpdateRules::quotingLine(m_update);
    TextActionButton* header = updateExpander(line, AppIcons::messageSquareText);
    header->setObjectName(u"updateQuotedToggle"_s);
    QPointer<TextActionButton> guard(header);
    header->setOnPressed([body, divider, guard, line] {
        const bool expand = !body->isVisible();
        body->setVisible(expand);
        divider->setVisible(expand);
        if (guard) {
            setUpdateExpander(guard, line, expand);
        }
    });
    card->layout()->addWidget(header);
    card->layout()->addWidget(divider);
    card->layout()->addWidget(body);
    return card;
}

QWidget* UpdateDetailPage::buildTranscript()
{
    ElegantCard* card = updateHeadedCard(u"What was said"_s, "updateTranscript");
    const QList<KeyMoment> moments = m_update.cardKeyMoments();
    for (const KeyMoment& moment : moments) {
        QString heading = moment.title;
        if (moment.speaker && !moment.title.isEmpty()) {
            heading = *moment.speaker + u" — "_s + moment.title;
        }
        // The time in an accent pill, the heading and the summary beside it.
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(10);
        auto* pill =
            new DecoratedTapSurface(Qt::Vertical, QMarginsF(8, 2, 8, 2), [](const QWidget* w) {
                BoxDecoration decoration;
                decoration.fill = AppTheme::withOpacity(updateAccent()(w), 0.12);
                decoration.radius = CornerRadii::all(10);
                return decoration;
            });
        pill->setObjectName(u"updateMomentTime"_s);
        pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        StyledTextLabel* time = ReportParts::text(moment.timestampLabel(),
                                                  TextStyles::labelSmallStrong.withTabularFigures(),
                                                  updateAccent(), "updateMomentClock");
        time->setWordWrap(false);
        pill->box()->addWidget(time);
        rowLayout->addWidget(pill, 0, Qt::AlignTop);
        QBoxLayout* texts = nullptr;
        QWidget* textBox = ReportParts::column(&texts, 2);
        if (!heading.isEmpty()) {
            texts->addWidget(ReportParts::text(heading, TextStyles::bodyMedium.withWeight(600)));
        }
        if (!moment.summary.isEmpty()) {
            texts->addWidget(
                ReportParts::text(moment.summary, TextStyles::bodySmall, ReportParts::secondary()));
        }
        rowLayout->addWidget(textBox, 1);
        const QString spoken = moment.timestampLabel() + u" "_s + heading;
        if (m_update.url().isEmpty()) {
            row->setAccessibleName(spoken);
            card->layout()->addWidget(row);
        } else {
            const QString link = moment.deepLink(m_update.url());
            auto* button = new TextActionButton(row, [this, link] { openLink(link); });
            button->setPadding(QMarginsF(0, 4, 0, 4));
            button->setAccessibleName(spoken);
            card->layout()->addWidget(button);
        }
    }
    if (moments.isEmpty()) {
        for (const SpokenClaim& claim : m_update.cardSpokenClaims()) {
            StyledTextLabel* row = ReportParts::text({}, TextStyles::bodyMedium);
            row->setRuns({{claim.speaker + u": "_s, true}, {claim.text, false}});
            card->layout()->addWidget(row);
        }
    }
    return card;
}

QWidget* UpdateDetailPage::buildSaid()
{
    ElegantCard* card = updateHeadedCard(u"What was said"_s, "updateSaid");
    if (UpdateRules::isVideo(m_update) && m_update.cardHasTranscript() == std::optional(false)) {
        card->layout()->addWidget(
            ReportParts::text(u"I could not get a transcript for this video, so I have "
                              "not heard it. Below is the description the channel "
                              "wrote, not what was said."_s,
                              TextStyles::bodySmall.withItalic(), ReportParts::tertiary()));
    }
    const QString story = m_update.story().trimmed();
    if (!UpdateRules::isLongStory(story)) {
        card->layout()->addWidget(updateMarkdown(story));
        return card;
    }
    QWidget* lead = updateMarkdown(UpdateRules::storyLead(story));
    lead->setObjectName(u"updateLead"_s);
    QWidget* whole = updateMarkdown(story);
    whole->setVisible(false);
    TextActionButton* button = updateExpander(u"Read the full post"_s);
    button->setObjectName(u"updateReadAll"_s);
    QPointer<TextActionButton> guard(button);
    button->setOnPressed([lead, whole, guard] {
        const bool expand = !whole->isVisible();
        whole->setVisible(expand);
        lead->setVisible(!expand);
        if (guard) {
            setUpdateExpander(guard, expand ? u"Show less"_s : u"Read the full post"_s, expand);
        }
    });
    card->layout()->addWidget(lead);
    card->layout()->addWidget(whole);
    card->layout()->addWidget(button);
    return card;
}

QWidget* UpdateDetailPage::buildSource()
{
    auto* card = new ElegantCard(CardStyles::reportRow);
    card->setOnTap([this] { openLink(m_update.url()); });
    card->setAccessibleName(u"Open source"_s);
    card->setObjectName(u"updateSource"_s);
    auto* row = static_cast<QBoxLayout*>(card->layout());
    row->setSpacing(8);
    row->addWidget(new LineIconView(AppIcons::link, 16, updateAccent()), 0, Qt::AlignVCenter);
    StyledTextLabel* url =
        ReportParts::text(m_update.url(), TextStyles::bodySmall, ReportParts::secondary());
    url->setObjectName(u"updateSourceUrl"_s);
    url->setWordWrap(false);
    row->addWidget(url, 1);
    row->addWidget(new LineIconView(AppIcons::externalLink, 16, ReportParts::tertiary()), 0,
                   Qt::AlignVCenter);
    return card;
}

QWidget* UpdateDetailPage::buildEngagement()
{
    ElegantCard* card = updateHeadedCard(u"How it travelled"_s, "updateEngagement");
    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(chips, 8, 8);
    const nlohmann::ordered_json& map = m_update.engagement()->json();
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QString value = it->is_string() ? QString::fromStdString(it->get<std::string>())
                                              : QString::fromStdString(it->dump());
        auto* chip = new ElegantToneChip(QString::fromStdString(it.key()) + u": "_s + value,
                                         ChipStyles::report);
        chip->setObjectName(u"updateEngagementChip"_s);
        wrap->addWidget(chip);
    }
    card->layout()->addWidget(chips);
    return card;
}

QWidget* UpdateDetailPage::buildOffTarget()
{
    auto* slot = new QWidget;
    slot->setObjectName(u"updateOffTarget"_s);
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    m_offTargetSlot = slot;
    syncOffTarget();
    return slot;
}

void UpdateDetailPage::syncOffTarget()
{
    if (!m_offTargetSlot) {
        return;
    }
    QLayout* layout = m_offTargetSlot->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (m_env.feedback->isSent()) {
        layout->addWidget(ReportParts::text(u"Thanks — noted."_s, TextStyles::bodyMedium,
                                            ReportParts::secondary(), "offTargetDone"));
        return;
    }
    auto* button = new TextActionButton(u"This was not what I needed"_s,
                                        TextStyles::bodyMedium.withUnderline(),
                                        ReportParts::secondary(), [this] { openOffTarget(); });
    button->setObjectName(u"offTargetOpen"_s);
    button->setAccessibleName(u"This was not what I needed"_s);
    layout->addWidget(button);
}

void UpdateDetailPage::openOffTarget()
{
    QPointer<UpdateDetailPage> self(this);
    const QString title = m_update.title();
    auto send = [self, title](QString text) -> QCoro::Task<bool> {
        if (!self) {
            co_return true;
        }
        auto sending = self->m_env.feedback->send(title, text);
        const OffTargetFeedbackController::Result result = co_await std::move(sending);
        using Result = OffTargetFeedbackController::Result;
        if (result == Result::sent && self) {
            showSuccess(self, u"Noted. I will factor this in."_s);
        }
        if (result == Result::failed && self) {
            // The sheet stays open with the text, so it can be sent again.
            showError(self, u"I couldn't send that just now."_s);
            co_return false;
        }
        co_return result != Result::ignored;
    };
    if (m_env.askOffTarget) {
        m_env.askOffTarget(this, send);
        return;
    }
    auto* form = new QWidget;
    form->setObjectName(u"offTargetForm"_s);
    auto* layout = new QVBoxLayout(form);
    layout->setSpacing(12);
    layout->addWidget(
        ReportParts::text(u"A line is enough. It shapes what reaches you next time."_s,
                          TextStyles::bodyMedium, ReportParts::secondary()));
    auto* field = new ElegantTextField;
    field->setObjectName(u"offTargetText"_s);
    field->setHintText(u"Wrong angle, wrong business, already knew it..."_s);
    field->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    field->setMinLines(2);
    field->setMaxLines(3);
    field->setAccessibleName(u"What was off"_s);
    layout->addWidget(field);
    QBoxLayout* actions = nullptr;
    QWidget* row = ReportParts::row(&actions, 8);
    actions->addStretch(1);
    auto* cancel = new TextActionButton(u"Cancel"_s, TextStyles::labelStrong,
                                        ReportParts::secondary(), [form] {
                                            if (ElegantRoute* route = ElegantRoute::of(form)) {
                                                route->pop(false);
                                            }
                                        });
    cancel->setAccessibleName(u"Cancel"_s);
    auto* sendButton = new PrimaryButton(u"Send"_s);
    sendButton->setObjectName(u"offTargetSend"_s);
    QPointer<QWidget> guard(form);
    sendButton->setOnPressed([guard, field, sendButton, cancel, send] {
        if (!guard || field->text().trimmed().isEmpty()) {
            return;
        }
        auto run = [](QPointer<QWidget> form, ElegantTextField* field, PrimaryButton* button,
                      TextActionButton* cancel,
                      std::function<QCoro::Task<bool>(QString)> send) -> QCoro::Task<void> {
            field->setEnabled(false);
            button->setEnabled(false);
            button->setText(u"Sending..."_s);
            cancel->setEnabled(false);
            auto sending = send(field->text());
            const bool close = co_await std::move(sending);
            if (!form) {
                co_return;
            }
            if (close) {
                if (ElegantRoute* route = ElegantRoute::of(form)) {
                    route->pop(true);
                }
                co_return;
            }
            field->setEnabled(true);
            button->setEnabled(true);
            button->setText(u"Send"_s);
            cancel->setEnabled(true);
        };
        AsyncErrors::detach(run(guard, field, sendButton, cancel, send));
    });
    actions->addWidget(cancel);
    actions->addWidget(sendButton);
    layout->addWidget(row);
    auto showing = [](QWidget* context, QWidget* form) -> QCoro::Task<void> {
        auto sheet = showElegantSheet<bool>(
            context, form, {.title = u"What was off about this?"_s, .scrollable = true});
        co_await std::move(sheet);
    };
    AsyncErrors::detach(showing(this, form));
}

UpdateDetailByIdPage::UpdateDetailByIdPage(const RouterState& state, Environment environment,
                                           ScreenContextRegistrar::Lookup lookup, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"UpdateDetailByIdPage"_s);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    const QString source = u"updates.detail"_s;
    SingleEntityScreenContext::SerializeEntity entity = [this]() -> std::optional<JsonObject> {
        if (!m_controller->update()) {
            return std::nullopt;
        }
        return UpdateRules::detailEntity(*m_controller->update());
    };
    m_context =
        lookup ? std::make_unique<SingleEntityScreenContext>(this, std::move(lookup), state.path,
                                                             source, std::move(entity),
                                                             u"This update"_s)
               : std::make_unique<SingleEntityScreenContext>(this, state, source, std::move(entity),
                                                             u"This update"_s);
    UpdateByIdController* controller = m_controller.get();
    m_phases.phase = [controller] {
        return controller->isLoading() ? PageStates::Phase::loading : PageStates::Phase::error;
    };
    m_phases.errorText = [controller] { return controller->errorMessage().value_or(QString()); };
    connect(m_controller.get(), &UpdateByIdController::changed, this, &UpdateDetailByIdPage::sync);
    sync();
    AsyncErrors::detach(m_controller->load());
}

UpdateDetailByIdPage::~UpdateDetailByIdPage()
{
    m_context.reset();
    m_controller.reset();
}

void UpdateDetailByIdPage::sync()
{
    if (m_controller->update() && m_env.detailPage) {
        // The loaded update's own page takes the place of whatever is shown.
        clearLayout();
        m_layout->addWidget(m_env.detailPage(*m_controller->update()));
        return;
    }
    if (!m_loader) {
        clearLayout();
        m_loader = new QWidget;
        installLoader(m_loader);
        m_layout->addWidget(m_loader);
    }
    m_loaderFrame->setTitle(m_controller->isLoading() ? u"Loading…"_s : u"Update unavailable"_s);
    applyPhase(m_loaderFrame->states(), m_phases);
}

void UpdateDetailByIdPage::clearLayout()
{
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_loader = nullptr;
    m_loaderFrame = nullptr;
}

void UpdateDetailByIdPage::installLoader(QWidget* host)
{
    UpdateByIdController* controller = m_controller.get();
    m_loaderFrame = ScreenFrame::install(
        host,
        {.title = controller->isLoading() ? u"Loading…"_s : u"Update unavailable"_s,
         .fullWidth = true,
         .states = {
             .loading =
                 [] {
                     QBoxLayout* layout = nullptr;
                     QWidget* column = ReportParts::column(&layout, 12, QMargins(24, 16, 24, 16));
                     layout->addWidget(new SkeletonLine(0, 72, SkeletonStyles::reportBar));
                     layout->addWidget(new SkeletonLine(0, 200, SkeletonStyles::reportBar));
                     for (double width : {0.0, 0.0, 320.0}) {
                         layout->addWidget(new SkeletonLine(width, 14, SkeletonStyles::reportBar));
                     }
                     layout->addStretch(1);
                     QWidget* body = ReportParts::centred(column, 800);
                     body->setObjectName(u"updateSkeleton"_s);
                     return body;
                 },
             .error =
                 [](const QString& message, const std::function<void()>&) {
                     QBoxLayout* layout = nullptr;
                     QWidget* column = ReportParts::column(&layout, 0, QMargins(24, 24, 24, 24));
                     layout->addStretch(1);
                     layout->addWidget(ReportParts::text(message, TextStyles::bodyLarge,
                                                         ReportParts::secondary(), "updateError"),
                                       0, Qt::AlignHCenter);
                     layout->addStretch(1);
                     return column;
                 }}});
}
