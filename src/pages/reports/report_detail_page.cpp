#include "pages/reports/report_detail_page.h"

#include "pages/reports/report_parts.h"
#include "state/router_state.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/page_scaffold.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "widgets/mixins/single_entity_screen_context.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

ElegantTone elegantOf(ReportRules::Tone tone)
{
    switch (tone) {
    case ReportRules::Tone::success:
        return ElegantTone::success;
    case ReportRules::Tone::warning:
        return ElegantTone::warning;
    case ReportRules::Tone::critical:
        return ElegantTone::critical;
    case ReportRules::Tone::info:
        return ElegantTone::info;
    case ReportRules::Tone::neutral:
        break;
    }
    return ElegantTone::neutral;
}

// None for the neutral tone: a card given it draws no accent bar.
ReportParts::ColorSource accentOf(ReportRules::Tone tone)
{
    if (tone == ReportRules::Tone::neutral) {
        return {};
    }
    return ReportParts::tone(elegantOf(tone));
}

QWidget* detailSectionLabel(const QString& label)
{
    return ReportParts::text(label, TextStyles::sectionLabel, ReportParts::tertiary(),
                             "reportSectionLabel");
}

QWidget* detailMessageCard(const QString& title, const QString& body, const char* name)
{
    auto* panel = new ElegantCard(CardStyles::reportPanel);
    panel->setObjectName(QString::fromLatin1(name));
    panel->bodyLayout()->addWidget(ReportParts::text(title, ReportParts::sized(16, 600)));
    if (!body.isEmpty()) {
        panel->bodyLayout()->addWidget(
            ReportParts::text(body, TextStyles::bodyMedium, ReportParts::secondary()));
    }
    return panel;
}

} // namespace

ReportDetailPage::ReportDetailPage(const RouterState& state, Environment environment,
                                   ScreenContextRegistrar::Lookup lookup, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_open(std::move(environment.open))
{
    setObjectName(u"ReportDetailPage"_s);
    m_states = new PageStates({
        .loading =
            [] {
                QBoxLayout* layout = nullptr;
                QWidget* box = ReportParts::column(&layout, 20, QMargins(0, 24, 0, 24));
                for (int i = 0; i < 3; ++i) {
                    auto* placeholder = new ElegantCard(CardStyles::reportPlaceholder);
                    placeholder->bodyLayout()->addWidget(
                        new SkeletonLine(120, 12, SkeletonStyles::reportBar));
                    placeholder->bodyLayout()->addWidget(
                        new SkeletonLine(280, 18, SkeletonStyles::reportBar));
                    placeholder->bodyLayout()->addWidget(
                        new SkeletonLine(0, 14, SkeletonStyles::reportBar));
                    placeholder->bodyLayout()->addWidget(
                        new SkeletonLine(240, 14, SkeletonStyles::reportBar));
                    layout->addWidget(placeholder);
                }
                return ReportParts::scrolling(box, 1280, 24);
            },
        .error =
            [this](const QString&, std::function<void()>) {
                auto* panel = new ElegantCard(CardStyles::reportPanel);
                panel->setObjectName(u"reportError"_s);
                panel->bodyLayout()->addWidget(ReportParts::text(
                    u"I couldn't load this report."_s, ReportParts::sized(16, 600),
                    ReportParts::primary(), "reportErrorTitle"));
                panel->bodyLayout()->addWidget(
                    ReportParts::text(u"Try again in a moment, or check your connection."_s,
                                      TextStyles::bodyMedium, ReportParts::secondary()));
                auto* retry = new TextActionButton(
                    u"Try again"_s, TextStyles::labelLarge,
                    [](const QWidget* w) {
                        return AppTheme::accentAdapted(w, AppTheme::infoClr(w));
                    },
                    [this] { AsyncErrors::detach(m_controller->load()); });
                retry->setObjectName(u"reportRetry"_s);
                retry->setAccessibleName(u"Try again"_s);
                panel->bodyLayout()->addWidget(retry, 0, Qt::AlignLeft);
                QBoxLayout* layout = nullptr;
                QWidget* box = ReportParts::column(&layout, 0, QMargins(0, 24, 0, 24));
                layout->addWidget(panel);
                return ReportParts::scrolling(box, 1280, 24);
            },
        .content = [this] { return buildContent(); },
    });
    PageChrome chrome;
    chrome.title = m_controller->title();
    chrome.showBack = true;
    m_scaffold = new PageScaffold(m_states, chrome);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);

    ReportDetailController* controller = m_controller.get();
    SingleEntityScreenContext::SerializeEntity entity =
        [controller]() -> std::optional<JsonObject> {
        if (!controller->report()) {
            return std::nullopt;
        }
        return JsonObject(ReportDetailController::serialize(*controller->report()));
    };
    m_screenContext = ReportParts::detailContext(
        this, std::move(lookup), state, u"reports.detail"_s, std::move(entity), u"This report"_s);
    m_phases.phase = [controller] { return pagePhaseOf(controller->phase()); };
    m_phases.errorText = [] { return u"I couldn't load this report."_s; };
    m_phases.rebuildContent = true;
    connect(m_controller.get(), &ReportDetailController::changed, this, &ReportDetailPage::sync);
    sync();
    AsyncErrors::detach(m_controller->load());
}

ReportDetailPage::~ReportDetailPage()
{
    m_screenContext.reset();
    m_controller.reset();
}

void ReportDetailPage::sync()
{
    m_scaffold->setTitle(m_controller->title());
    applyPhase(m_states, m_phases);
}

void ReportDetailPage::open(const QString& location)
{
    if (!location.isEmpty() && m_open) {
        m_open(location);
    }
}

QWidget* ReportDetailPage::buildContent()
{
    const ReportDetail& report = *m_controller->report();
    QBoxLayout* layout = nullptr;
    QWidget* box = ReportParts::column(&layout, 0, QMargins(0, 24, 0, 0));
    box->setObjectName(u"reportBody"_s);
    if (!report.report()) {
        layout->addWidget(detailMessageCard(
            u"I couldn't read this report's body."_s,
            u"The metadata is here but the saved content didn't parse. The next scheduled run "
            "will fix this \u2014 nothing for you to do."_s,
            "reportContentMissing"));
    } else {
        const QList<QWidget*> sections = buildSections(report, *report.report());
        for (qsizetype i = 0; i < sections.size(); ++i) {
            if (i > 0) {
                layout->addSpacing(20);
            }
            layout->addWidget(sections.at(i));
        }
    }
    layout->addSpacing(24);
    StyledTextLabel* footer =
        ReportParts::text(u"Generated "_s + ReportRules::timeAgo(report.generatedAt()),
                          TextStyles::bodySmall, ReportParts::tertiary(), "reportGeneratedAt");
    footer->setAlignment(Qt::AlignHCenter);
    layout->addWidget(footer);
    layout->addSpacing(24);
    return ReportParts::scrolling(box, 1280, 24);
}

QList<QWidget*> ReportDetailPage::buildSections(const ReportDetail& report,
                                                const SubjectReport& body)
{
    QList<QWidget*> sections;
    for (ReportRules::Section section : ReportRules::shownSections(body)) {
        switch (section) {
        case ReportRules::Section::whatImSeeing:
            sections.append(buildSeeing(*body.whatImSeeing));
            break;
        case ReportRules::Section::whereYouStand:
            sections.append(buildStanding(*body.whereYouStand));
            break;
        case ReportRules::Section::whatMoved:
            sections.append(buildMoved(*body.whatMoved));
            break;
        case ReportRules::Section::whoElseMoved:
            sections.append(buildWhoElse(*body.whoElseMoved));
            break;
        case ReportRules::Section::whatIdDoNext:
            sections.append(buildNext(*body.whatIdDoNextWeek, report.period()));
            break;
        }
    }
    if (sections.isEmpty()) {
        sections.append(
            detailMessageCard(u"This period was quiet \u2014 no movement worth flagging."_s,
                              QString(), "reportQuiet"));
    }
    return sections;
}

QWidget* ReportDetailPage::buildSeeing(const WhatImSeeing& seeing)
{
    QBoxLayout* layout = nullptr;
    QWidget* section = ReportParts::column(&layout, 8);
    section->setObjectName(u"reportSeeing"_s);
    layout->addWidget(detailSectionLabel(u"What I am seeing"_s));
    auto* body = new ElegantCard(CardStyles::report);
    const QString headline = seeing.headline.value_or(QString()).trimmed();
    if (!headline.isEmpty()) {
        body->bodyLayout()->addWidget(ReportParts::text(headline, ReportParts::sized(20, 600),
                                                        ReportParts::primary(), "reportHeadline"));
        body->bodyLayout()->addSpacing(4);
    }
    for (const QString& bullet : seeing.bullets) {
        body->bodyLayout()->addWidget(new ElegantBulletRow(bullet));
    }
    layout->addWidget(body);
    return section;
}

QWidget* ReportDetailPage::buildStanding(const WhereYouStand& standing)
{
    QBoxLayout* layout = nullptr;
    QWidget* section = ReportParts::column(&layout, 8);
    section->setObjectName(u"reportStanding"_s);
    layout->addWidget(detailSectionLabel(u"Where you stand"_s));
    for (const GoalProgressItem& goal : standing.goals) {
        const ReportRules::Tone tone = ReportRules::goalStatusTone(goal.status);
        auto* goalCard = new ElegantCard(CardStyles::reportTight);
        goalCard->setAccentBar(accentOf(tone));
        goalCard->setOnTap([this, id = goal.goalId] { open(ReportRules::goalLocation(id)); });
        goalCard->setAccessibleName(goal.name);
        goalCard->setObjectName(u"reportGoal"_s);
        QBoxLayout* first = nullptr;
        QWidget* firstRow = ReportParts::row(&first, 8);
        first->addWidget(ReportParts::text(goal.name, ReportParts::sized(16, 600)), 1);
        if (!goal.statusLabel.isEmpty()) {
            first->addWidget(ReportParts::text(goal.statusLabel, ReportParts::sized(12, 700),
                                               ReportParts::tone(elegantOf(tone))),
                             0, Qt::AlignTop);
        }
        goalCard->bodyLayout()->addWidget(firstRow);
        const std::optional<QString> horizon = ReportRules::daysToHorizonLabel(goal);
        if (!goal.metricName.isEmpty() || horizon) {
            QBoxLayout* second = nullptr;
            QWidget* secondRow = ReportParts::row(&second, 8);
            if (!goal.metricName.isEmpty()) {
                second->addWidget(
                    ReportParts::text(ReportRules::metricLine(goal), TextStyles::bodyMedium,
                                      ReportParts::secondary(), "reportMetricLine", 2),
                    1);
            } else {
                second->addStretch(1);
            }
            if (horizon) {
                second->addWidget(ReportParts::text(*horizon, ReportParts::sized(12),
                                                    ReportParts::tertiary(), "reportHorizon"),
                                  0, Qt::AlignTop);
            }
            goalCard->bodyLayout()->addWidget(secondRow);
        }
        layout->addWidget(goalCard);
    }
    return section;
}

QWidget* ReportDetailPage::buildMoved(const WhatMoved& moved)
{
    QBoxLayout* layout = nullptr;
    QWidget* section = ReportParts::column(&layout, 8);
    section->setObjectName(u"reportMoved"_s);
    layout->addWidget(detailSectionLabel(u"What moved this period"_s));
    auto* body = new ElegantCard(CardStyles::reportTight);
    bool first = true;
    const auto divide = [&] {
        if (!first) {
            body->bodyLayout()->addSpacing(6);
            // A rule in the placeholder colour, square, across the card.
            auto* line = new SkeletonBlock({SkeletonShape::bar(QRectF(0, 0, 0, 1), 0)},
                                           SkeletonStyles::reportBar, 1);
            line->setFixedHeight(1);
            body->bodyLayout()->addWidget(line);
            body->bodyLayout()->addSpacing(6);
        }
        first = false;
    };
    if (!moved.notes.isEmpty()) {
        divide();
        body->bodyLayout()->addWidget(
            ReportParts::text(u"Notes"_s, TextStyles::labelSmallStrong, ReportParts::secondary()));
        for (const WhatMovedNote& note : moved.notes) {
            auto* noteRow = new ElegantCard(CardStyles::reportNested);
            noteRow->setOnTap([this, id = note.id] { open(ReportRules::noteLocation(id)); });
            noteRow->setAccessibleName(note.title);
            noteRow->setObjectName(u"reportNote"_s);
            noteRow->bodyLayout()->addWidget(
                ReportParts::text(note.title, ReportParts::sized(16, 600)));
            if (const QString snippet = note.snippet.value_or(QString()).trimmed();
                !snippet.isEmpty()) {
                noteRow->bodyLayout()->addWidget(ReportParts::text(
                    snippet, TextStyles::bodyMedium, ReportParts::secondary(), nullptr, 3));
            }
            body->bodyLayout()->addWidget(noteRow);
        }
    }
    if (!moved.mentions.isEmpty()) {
        divide();
        body->bodyLayout()->addWidget(ReportParts::text(u"Mentions"_s, TextStyles::labelSmallStrong,
                                                        ReportParts::secondary()));
        for (const WhatMovedMention& mention : moved.mentions) {
            auto* mentionRow = new ElegantCard(CardStyles::reportNested);
            mentionRow->setOnTap([this, id = mention.conversationId] {
                open(ReportRules::conversationLocation(id));
            });
            mentionRow->setAccessibleName(mention.title);
            mentionRow->setObjectName(u"reportMention"_s);
            QBoxLayout* head = nullptr;
            QWidget* headRow = ReportParts::row(&head, 8);
            head->addWidget(ReportParts::text(mention.title, ReportParts::sized(16, 600)), 1);
            if (const QString sentiment = mention.sentiment.value_or(QString()).trimmed();
                !sentiment.isEmpty()) {
                auto* chip = new ElegantToneChip(sentiment,
                                                 elegantOf(ReportRules::sentimentTone(sentiment)));
                chip->setObjectName(u"reportSentiment"_s);
                head->addWidget(chip, 0, Qt::AlignTop);
            }
            mentionRow->bodyLayout()->addWidget(headRow);
            if (const QString snippet = mention.snippet.trimmed(); !snippet.isEmpty()) {
                mentionRow->bodyLayout()->addWidget(ReportParts::text(
                    snippet, TextStyles::bodyMedium, ReportParts::secondary(), nullptr, 3));
            }
            body->bodyLayout()->addWidget(mentionRow);
        }
    }
    if (const std::optional<QString> counters = ReportRules::countersLine(moved)) {
        divide();
        body->bodyLayout()->addWidget(ReportParts::text(
            *counters, TextStyles::bodyMedium, ReportParts::secondary(), "reportCounters"));
    }
    layout->addWidget(body);
    return section;
}

QWidget* ReportDetailPage::buildWhoElse(const WhoElseMoved& who)
{
    QBoxLayout* layout = nullptr;
    QWidget* section = ReportParts::column(&layout, 8);
    section->setObjectName(u"reportWhoElse"_s);
    layout->addWidget(detailSectionLabel(ReportRules::whoElseMovedTitle(who.framing)));
    for (const TouchedSubjectActivity& subject : who.touchedSubjects) {
        auto* subjectCard = new ElegantCard(CardStyles::reportTight);
        subjectCard->setObjectName(u"reportTouched"_s);
        QBoxLayout* head = nullptr;
        QWidget* headRow = ReportParts::row(&head, 8);
        head->addWidget(ReportParts::text(subject.subjectName, ReportParts::sized(16, 600)), 1);
        if (const QString label = ReportRules::relationshipLabel(subject.relationship);
            !label.isEmpty()) {
            head->addWidget(new ElegantToneChip(label, elegantOf(ReportRules::relationshipTone(
                                                           subject.relationship))),
                            0, Qt::AlignTop);
        }
        subjectCard->bodyLayout()->addWidget(headRow);
        if (const QString headline = subject.briefHeadline.value_or(QString()).trimmed();
            !headline.isEmpty()) {
            subjectCard->bodyLayout()->addWidget(
                ReportParts::text(headline, ReportParts::sized(16)));
        }
        for (const QString& bullet : subject.briefBullets) {
            subjectCard->bodyLayout()->addWidget(new ElegantBulletRow(bullet));
        }
        if (subject.untracked) {
            subjectCard->bodyLayout()->addWidget(
                ReportParts::text(u"Not being tracked closely \u2014 tap to start tracking."_s,
                                  TextStyles::bodySmall.withItalic(), ReportParts::tertiary()));
        }
        layout->addWidget(subjectCard);
    }
    return section;
}

QWidget* ReportDetailPage::buildNext(const WhatIdDoNext& next, ReportPeriod period)
{
    QBoxLayout* layout = nullptr;
    QWidget* section = ReportParts::column(&layout, 8);
    section->setObjectName(u"reportNext"_s);
    layout->addWidget(detailSectionLabel(ReportRules::nextStepsTitle(period)));
    if (next.actions.isEmpty()) {
        layout->addWidget(detailMessageCard(
            u"I don't have specific suggestions for the next period \u2014 the briefing is calm."_s,
            QString(), "reportCalm"));
        return section;
    }
    for (const NextWeekAction& action : next.actions) {
        const ReportRules::Tone tone = ReportRules::actionTone(action.tone);
        auto* actionCard = new ElegantCard(CardStyles::reportRowSpaced);
        actionCard->setAccentBar(accentOf(tone));
        actionCard->setObjectName(u"reportAction"_s);
        auto* chip =
            new ElegantToneChip(ReportRules::actionChipLabel(action.tone), elegantOf(tone));
        chip->setSolid(true);
        actionCard->bodyLayout()->addWidget(chip, 0, Qt::AlignTop);
        QBoxLayout* texts = nullptr;
        QWidget* textBox = ReportParts::column(&texts, 4);
        texts->addWidget(ReportParts::text(action.title, ReportParts::sized(16, 600)));
        if (const QString rationale = action.rationale.trimmed(); !rationale.isEmpty()) {
            texts->addWidget(
                ReportParts::text(rationale, TextStyles::bodyMedium, ReportParts::secondary()));
        }
        actionCard->bodyLayout()->addWidget(textBox, 1);
        layout->addWidget(actionCard);
    }
    return section;
}
