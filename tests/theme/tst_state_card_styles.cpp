#include "support/test_registry.h"

#include "theme/control_styles.h"

#include <QTest>

namespace {

// The state-card records as each was written out in full: a record derived from another must
// come out with the same values in every field.
namespace Written {
inline constexpr StateCardStyle pageError{&KeldTokens::statusDanger,
                                          0.5,
                                          64,
                                          &KeldTokens::txtPrimary,
                                          TextStyles::headlineMedium,
                                          &KeldTokens::txtSecondary,
                                          TextStyles::bodyMedium};
// The same in the middle of the body, as much room above as below (a detail page's failed load).
inline constexpr StateCardStyle pageErrorCentred{.icon = &KeldTokens::statusDanger,
                                                 .iconOpacity = 0.5,
                                                 .iconSize = 64,
                                                 .title = &KeldTokens::txtPrimary,
                                                 .titleStyle = TextStyles::headlineMedium,
                                                 .message = &KeldTokens::txtSecondary,
                                                 .messageStyle = TextStyles::bodyMedium,
                                                 .topStretch = 1,
                                                 .bottomStretch = 1};
// A quiet load error: the tertiary mark (48) over the message in secondary text and the page's
// retry link, 12 apart, in the middle of the body.
inline constexpr StateCardStyle quietError{.icon = &KeldTokens::txtTertiary,
                                           .iconSize = 48,
                                           .title = &KeldTokens::txtPrimary,
                                           .titleStyle = TextStyles::headlineMedium,
                                           .message = &KeldTokens::txtSecondary,
                                           .messageStyle = TextStyles::bodyMedium,
                                           .margins = {12, 12, 12, 12},
                                           .spacing = 12,
                                           .topStretch = 1,
                                           .bottomStretch = 1};
// A record that is not there (or could not be read): a quiet tertiary mark (36) over a card
// heading and the message, 10 apart, with the way back as a primary button.
inline constexpr StateCardStyle notFound{.icon = &KeldTokens::txtTertiary,
                                         .iconSize = 36,
                                         .title = &KeldTokens::txtPrimary,
                                         .titleStyle = TextStyles::cardHeading,
                                         .message = &KeldTokens::txtSecondary,
                                         .messageStyle = TextStyles::bodyMedium,
                                         .margins = {24, 24, 24, 24},
                                         .spacing = 10};
// The error of the supporter pages: the danger mark (40) at half strength over the message in
// default text and the retry button, 12 apart, in the middle of the body.
inline constexpr StateCardStyle supporterError{.icon = &KeldTokens::statusDanger,
                                               .iconOpacity = 0.5,
                                               .iconSize = 40,
                                               .title = &KeldTokens::txtPrimary,
                                               .titleStyle = TextStyles::headlineMedium,
                                               .message = &KeldTokens::txtPrimary,
                                               .messageStyle = TextStyles::bodyMedium,
                                               .margins = {24, 32, 24, 32},
                                               .spacing = 12,
                                               .topStretch = 1,
                                               .bottomStretch = 1};
// The carded states of the scheduled-work pages: the warning mark (28) over a card heading and
// the message, "Try again" under them, in a card at most 480 wide; the empty card in the accent
// mark (32) with an optional text link, at most 520 wide.
inline constexpr StateCardStyle scheduledError{.icon = &KeldTokens::toneWarning,
                                               .iconSize = 28,
                                               .title = &KeldTokens::txtPrimary,
                                               .titleStyle = TextStyles::cardHeading,
                                               .message = &KeldTokens::txtSecondary,
                                               .messageStyle = TextStyles::bodyMedium,
                                               .margins = {0, 0, 0, 0},
                                               .spacing = 10,
                                               .topStretch = 0,
                                               .bottomStretch = 1,
                                               .carded = true,
                                               .cardMaxWidth = 480,
                                               .bodyMargins = {24, 48, 24, 24}};
inline constexpr StateCardStyle scheduledEmpty{.icon = &KeldTokens::accent,
                                               .iconSize = 32,
                                               .title = &KeldTokens::txtPrimary,
                                               .titleStyle = TextStyles::cardHeading,
                                               .message = &KeldTokens::txtSecondary,
                                               .messageStyle = TextStyles::bodyMedium,
                                               .margins = {8, 16, 8, 16},
                                               .spacing = 10,
                                               .topStretch = 0,
                                               .bottomStretch = 1,
                                               .carded = true,
                                               .cardMaxWidth = 520,
                                               .bodyMargins = {24, 32, 24, 24},
                                               .textAction = true};
// The goals, subjects and input-streams pages: a 40 mark over a card heading, the message and
// the page's buttons side by side, in a card across the band (at most 620).
inline constexpr StateCardStyle goalsNotice{.icon = &KeldTokens::accentAdapted,
                                            .iconSize = 40,
                                            .title = &KeldTokens::txtPrimary,
                                            .titleStyle = TextStyles::cardHeading,
                                            .message = &KeldTokens::txtSecondary,
                                            .messageStyle = TextStyles::bodyMedium,
                                            .margins = {24, 28, 24, 28},
                                            .spacing = 10,
                                            .topStretch = 0,
                                            .bottomStretch = 1,
                                            .carded = true,
                                            .cardMaxWidth = 620,
                                            .bodyMargins = {16, 16, 16, 16},
                                            .cardFillsWidth = true};
// The same card with the warning mark (a load that failed).
inline constexpr StateCardStyle goalsWarning{.icon = &KeldTokens::accent,
                                             .iconSize = 40,
                                             .title = &KeldTokens::txtPrimary,
                                             .titleStyle = TextStyles::cardHeading,
                                             .message = &KeldTokens::txtSecondary,
                                             .messageStyle = TextStyles::bodyMedium,
                                             .margins = {24, 28, 24, 28},
                                             .spacing = 10,
                                             .topStretch = 0,
                                             .bottomStretch = 1,
                                             .carded = true,
                                             .cardMaxWidth = 620,
                                             .bodyMargins = {16, 16, 16, 16},
                                             .cardFillsWidth = true};
// The strategies list without a play: the accent mark (36) over a card heading, the message
// and the page's button, in a card across the band (at most 560).
inline constexpr StateCardStyle strategiesEmpty{.icon = &KeldTokens::accentAdapted,
                                                .iconSize = 36,
                                                .title = &KeldTokens::txtPrimary,
                                                .titleStyle = TextStyles::cardHeading,
                                                .message = &KeldTokens::txtSecondary,
                                                .messageStyle = TextStyles::bodyMedium,
                                                .margins = {24, 28, 24, 28},
                                                .spacing = 10,
                                                .topStretch = 0,
                                                .bottomStretch = 1,
                                                .carded = true,
                                                .cardMaxWidth = 560,
                                                .bodyMargins = {16, 16, 16, 16},
                                                .cardFillsWidth = true};
// A strategy that is not there any more: the tertiary mark (44) over a card heading, the message
// and the way back, 10 apart, in the body's upper middle.
inline constexpr StateCardStyle strategyMissing{.icon = &KeldTokens::txtTertiary,
                                                .iconSize = 44,
                                                .title = &KeldTokens::txtPrimary,
                                                .titleStyle = TextStyles::cardHeading,
                                                .message = &KeldTokens::txtSecondary,
                                                .messageStyle = TextStyles::bodyMedium,
                                                .margins = {24, 24, 24, 24},
                                                .spacing = 10};
// The load error of the contact and list pages: the brand mark (40) over a small headline and
// the message, in a plain body's margins and spacing, a little above the middle; the list's
// parts 10 apart.
inline constexpr StateCardStyle contactLoadError{.icon = &KeldTokens::brand,
                                                 .iconSize = 40,
                                                 .title = &KeldTokens::txtPrimary,
                                                 .titleStyle = TextStyles::headlineSmall,
                                                 .message = &KeldTokens::txtSecondary,
                                                 .messageStyle = TextStyles::bodyMedium,
                                                 .margins = {9, 9, 9, 9},
                                                 .spacing = 6};
inline constexpr StateCardStyle listLoadError{.icon = &KeldTokens::brand,
                                              .iconSize = 40,
                                              .title = &KeldTokens::txtPrimary,
                                              .titleStyle = TextStyles::headlineSmall,
                                              .message = &KeldTokens::txtSecondary,
                                              .messageStyle = TextStyles::bodyMedium,
                                              .margins = {9, 9, 9, 9},
                                              .spacing = 10};
// A step of a walk-through that stalled: the message as a headline over the reason in secondary
// text and a legible accent Retry link, 10 apart and 40 below the top, with the zoom.
inline constexpr StateCardStyle stalledStep{.icon = &KeldTokens::txtTertiary,
                                            .title = &KeldTokens::txtPrimary,
                                            .titleStyle = TextStyles::headlineMedium,
                                            .message = &KeldTokens::txtSecondary,
                                            .messageStyle = TextStyles::bodyMedium,
                                            .margins = {0, 40, 0, 0},
                                            .spacing = 10,
                                            .topStretch = 0,
                                            .bottomStretch = 0,
                                            .textAction = true,
                                            .actionStyle = TextStyles::labelLarge.withWeight(600),
                                            .legibleAction = true,
                                            .followsZoom = true};
// The load error of the subjects page: a section label over the message, the Retry button (44
// high) beside them, in an accented card across the band (at most 1280).
inline constexpr StateCardStyle subjectsError{.icon = &KeldTokens::txtTertiary,
                                              .title = &KeldTokens::txtPrimary,
                                              .titleStyle = TextStyles::sectionLabel,
                                              .message = &KeldTokens::txtSecondary,
                                              .messageStyle = TextStyles::cardText,
                                              .margins = {20, 18, 20, 18},
                                              .spacing = 6,
                                              .topStretch = 0,
                                              .bottomStretch = 1,
                                              .carded = true,
                                              .cardMaxWidth = 1280,
                                              .bodyMargins = {16, 16, 16, 16},
                                              .cardFillsWidth = true,
                                              .actionBeside = true,
                                              .actionHeight = 44,
                                              .cardAccent = &KeldTokens::accent};
// The failed load of a live feed: its message in card text over a "Try again" link in strong
// accent, 8 apart at the left of a flat box (the card's fill, the light edge, corners of 8)
// padded by 16, at the top of the body.
inline constexpr StateCardStyle feedPanelError{.icon = &KeldTokens::txtTertiary,
                                               .title = &KeldTokens::txtPrimary,
                                               .titleStyle = TextStyles::cardHeading,
                                               .message = &KeldTokens::txtPrimary,
                                               .messageStyle = TextStyles::cardText,
                                               .margins = {16, 16, 16, 16},
                                               .spacing = 8,
                                               .topStretch = 0,
                                               .bottomStretch = 0,
                                               .textAction = true,
                                               .actionStyle = TextStyles::labelStrong,
                                               .leftAligned = true,
                                               .panelFill = &KeldTokens::bgCard,
                                               .panelBorder = &KeldTokens::borderLight};
// A compiled report that could not be shown: the danger mark (40) over a row heading and the
// failure in card text, 12 apart, centred in the middle of the body.
inline constexpr StateCardStyle reportLoadError{.icon = &KeldTokens::statusDanger,
                                                .iconSize = 40,
                                                .title = &KeldTokens::txtPrimary,
                                                .titleStyle = TextStyles::rowHeading,
                                                .message = &KeldTokens::txtSecondary,
                                                .messageStyle = TextStyles::cardText,
                                                .margins = {24, 48, 24, 48},
                                                .spacing = 12,
                                                .topStretch = 1,
                                                .bottomStretch = 1};
// A thread the service no longer keeps: the secondary mail mark (48) over a card heading and the
// message in card text, 16 apart, in the middle of the body.
inline constexpr StateCardStyle threadGone{.icon = &KeldTokens::txtSecondary,
                                           .iconSize = 48,
                                           .title = &KeldTokens::txtPrimary,
                                           .titleStyle = TextStyles::cardHeading,
                                           .message = &KeldTokens::txtSecondary,
                                           .messageStyle = TextStyles::cardText,
                                           .margins = {0, 0, 0, 0},
                                           .spacing = 16,
                                           .topStretch = 1,
                                           .bottomStretch = 1};
// The failed load of an inbox's accounts: the secondary warning mark (32) over the message in
// card text and a "Retry" button, 4 apart, in the middle of the body.
inline constexpr StateCardStyle inboxLoadError{.icon = &KeldTokens::txtSecondary,
                                               .iconSize = 32,
                                               .title = &KeldTokens::txtPrimary,
                                               .titleStyle = TextStyles::cardHeading,
                                               .message = &KeldTokens::txtSecondary,
                                               .messageStyle = TextStyles::cardText,
                                               .margins = {0, 0, 0, 0},
                                               .spacing = 4,
                                               .topStretch = 1,
                                               .bottomStretch = 1};
// The failed load of the broadcast pages: the danger mark (64) at half strength over the message
// in large default text and an accent "Try Again" link, 12 apart, in the body's upper middle.
inline constexpr StateCardStyle broadcastError{.icon = &KeldTokens::statusDanger,
                                               .iconOpacity = 0.5,
                                               .iconSize = 64,
                                               .title = &KeldTokens::txtPrimary,
                                               .titleStyle = TextStyles::headlineMedium,
                                               .message = &KeldTokens::txtPrimary,
                                               .messageStyle = TextStyles::bodyLarge,
                                               .margins = {0, 0, 0, 0},
                                               .spacing = 12,
                                               .textAction = true};
// The failed load of a team member: the secondary mark (48) over the message in secondary text
// and the retry button, 16 apart, in the body's upper middle.
inline constexpr StateCardStyle teamMemberError{.icon = &KeldTokens::txtSecondary,
                                                .iconSize = 48,
                                                .title = &KeldTokens::txtPrimary,
                                                .titleStyle = TextStyles::headlineMedium,
                                                .message = &KeldTokens::txtSecondary,
                                                .messageStyle = TextStyles::bodyMedium};
// The message cards of a layout's drill-down: the secondary mark (28) over a title and the
// message at the left, 8 apart, in a card across the body, "Try again" a link in the primary
// text, with the zoom.
inline constexpr StateCardStyle layoutMessage{.icon = &KeldTokens::txtSecondary,
                                              .iconSize = 28,
                                              .title = &KeldTokens::txtPrimary,
                                              .titleStyle = TextStyles::nameTitle.withSpacing(0),
                                              .message = &KeldTokens::txtSecondary,
                                              .messageStyle = TextStyles::menuLabel,
                                              .margins = {0, 0, 0, 0},
                                              .spacing = 8,
                                              .topStretch = 0,
                                              .bottomStretch = 0,
                                              .carded = true,
                                              .textAction = true,
                                              .actionStyle = TextStyles::buttonLabel.withSpacing(0),
                                              .leftAligned = true,
                                              .followsZoom = true,
                                              .actionColour = &KeldTokens::txtPrimary,
                                              .spansBand = true};
// A tracker without a tracked source: the kind's mark (64) in the tertiary text colour at half
// strength over a small headline in the label's own colour and the hint in secondary card text,
// 12 apart, in the middle of the body.
inline constexpr StateCardStyle trackerEmpty{.icon = &KeldTokens::txtTertiary,
                                             .iconOpacity = 0.5,
                                             .iconSize = 64,
                                             .titleStyle = TextStyles::headlineSmall,
                                             .message = &KeldTokens::txtSecondary,
                                             .messageStyle = TextStyles::cardText,
                                             .margins = {24, 48, 24, 48},
                                             .spacing = 12,
                                             .topStretch = 1,
                                             .bottomStretch = 1};
// A competitor that could not be read: the secondary mark (40) over the message in secondary
// text and an adapted accent "Try again" link, in a plain body's margins and spacing with 12
// more under the mark and 8 more above the link, a third of the way down.
inline constexpr StateCardStyle competitorError{.icon = &KeldTokens::txtSecondary,
                                                .iconSize = 40,
                                                .title = &KeldTokens::txtPrimary,
                                                .titleStyle = TextStyles::headlineSmall,
                                                .message = &KeldTokens::txtSecondary,
                                                .messageStyle = TextStyles::bodyMedium,
                                                .margins = {9, 9, 9, 9},
                                                .spacing = 6,
                                                .topStretch = 1,
                                                .bottomStretch = 2,
                                                .textAction = true,
                                                .markSpace = 12,
                                                .actionSpace = 8,
                                                .adaptedAction = true};
// The failed check of a set-up wizard's step, in the step's own column: the danger mark (40)
// over the headline, the message in secondary text and the way back as a primary button, 12
// apart with the zoom, the stretches left to the column.
inline constexpr StateCardStyle setupCheckError{.icon = &KeldTokens::statusDanger,
                                                .iconSize = 40,
                                                .title = &KeldTokens::txtPrimary,
                                                .titleStyle = TextStyles::headlineMedium,
                                                .message = &KeldTokens::txtSecondary,
                                                .messageStyle = TextStyles::bodyMedium,
                                                .margins = {0, 0, 0, 0},
                                                .spacing = 12,
                                                .topStretch = 0,
                                                .bottomStretch = 0,
                                                .followsZoom = true};
// The states of a connection's settings, as cards across the page's column (cardedStateCard):
// a row heading over the message in secondary text and the page's button at the left, 10 apart with
// the zoom; the error card with the accent edge.
inline constexpr StateCardStyle connectionSettingsEmpty{.title = &KeldTokens::txtPrimary,
                                                        .titleStyle = TextStyles::rowHeading,
                                                        .message = &KeldTokens::txtSecondary,
                                                        .messageStyle = TextStyles::cardText,
                                                        .margins = {0, 0, 0, 0},
                                                        .spacing = 10,
                                                        .topStretch = 0,
                                                        .bottomStretch = 0,
                                                        .leftAligned = true,
                                                        .followsZoom = true};
inline constexpr StateCardStyle connectionSettingsError{.title = &KeldTokens::txtPrimary,
                                                        .titleStyle = TextStyles::rowHeading,
                                                        .message = &KeldTokens::txtSecondary,
                                                        .messageStyle = TextStyles::cardText,
                                                        .margins = {0, 0, 0, 0},
                                                        .spacing = 10,
                                                        .topStretch = 0,
                                                        .bottomStretch = 0,
                                                        .leftAligned = true,
                                                        .followsZoom = true,
                                                        .cardAccent = &KeldTokens::accent};
// The load error of the notification settings, as a card across the column with the accent
// edge (cardedStateCard): a section label over the failure in secondary card text and the page's
// own retry link at the left, 8 apart with the zoom.
inline constexpr StateCardStyle notificationsSettingsError{.title = &KeldTokens::txtPrimary,
                                                           .titleStyle = TextStyles::sectionLabel,
                                                           .message = &KeldTokens::txtSecondary,
                                                           .messageStyle = TextStyles::cardText,
                                                           .margins = {0, 0, 0, 0},
                                                           .spacing = 8,
                                                           .topStretch = 0,
                                                           .bottomStretch = 0,
                                                           .leftAligned = true,
                                                           .followsZoom = true,
                                                           .cardAccent = &KeldTokens::accent};
// What must be in place before a set-up wizard starts, as a card across the step
// (cardedStateCard): the accent mark (22) beside a strong label over the detail in small secondary
// text, 4 apart, the mark 12 from them.
inline constexpr StateCardStyle setupPrerequisite{.icon = &KeldTokens::accent,
                                                  .iconSize = 22,
                                                  .title = &KeldTokens::txtPrimary,
                                                  .titleStyle = TextStyles::labelStrong,
                                                  .message = &KeldTokens::txtSecondary,
                                                  .messageStyle = TextStyles::bodySmall,
                                                  .margins = {0, 0, 0, 0},
                                                  .spacing = 4,
                                                  .topStretch = 0,
                                                  .bottomStretch = 0,
                                                  .leftAligned = true,
                                                  .iconBeside = true};
// The narrow home without cards: the secondary mark (44) at 40 % over a name title and the
// follow-up in secondary field text, centred, the mark 16 and the texts 10 apart, in a tap block
// (corners of 16, padded by 16) inside 24 × 32 of room.
inline constexpr StateCardStyle homeEmpty{
    .icon = &KeldTokens::txtSecondary,
    .iconOpacity = 0.4,
    .iconSize = 44,
    .title = &KeldTokens::txtPrimary,
    .titleStyle = TextStyles::nameTitle.withSpacing(0.0).withHeight(1.35),
    .message = &KeldTokens::txtSecondary,
    .messageStyle = TextStyles::fieldText.withSpacing(0.0),
    .margins = {16, 16, 16, 16},
    .spacing = 10,
    .topStretch = 0,
    .bottomStretch = 0,
    .bodyMargins = {24, 32, 24, 32},
    .markSpace = 6,
    .tapRadius = 16};
// The narrow home's failed load, as a card (cardedStateCard): the failure in field text over the
// hint in a secondary caption, 8 apart at the left.
inline constexpr StateCardStyle homeFailure{.title = &KeldTokens::txtPrimary,
                                            .titleStyle = TextStyles::fieldText.withSpacing(0.0),
                                            .message = &KeldTokens::txtSecondary,
                                            .messageStyle = TextStyles::caption,
                                            .margins = {0, 0, 0, 0},
                                            .spacing = 8,
                                            .topStretch = 0,
                                            .bottomStretch = 0,
                                            .leftAligned = true};
// The messages of the onboarding plan steps, as cards across the step's column
// (cardedStateCard): a row heading over the message in secondary card text and the page's button
// at the left, 8 apart and 4 more above the button; the accented card with the accent edge.
inline constexpr StateCardStyle planMessage{.title = &KeldTokens::txtPrimary,
                                            .titleStyle = TextStyles::rowHeading,
                                            .message = &KeldTokens::txtSecondary,
                                            .messageStyle = TextStyles::cardText,
                                            .margins = {0, 0, 0, 0},
                                            .spacing = 8,
                                            .topStretch = 0,
                                            .bottomStretch = 0,
                                            .leftAligned = true,
                                            .actionSpace = 4};
inline constexpr StateCardStyle planAccentMessage{.title = &KeldTokens::txtPrimary,
                                                  .titleStyle = TextStyles::rowHeading,
                                                  .message = &KeldTokens::txtSecondary,
                                                  .messageStyle = TextStyles::cardText,
                                                  .margins = {0, 0, 0, 0},
                                                  .spacing = 8,
                                                  .topStretch = 0,
                                                  .bottomStretch = 0,
                                                  .leftAligned = true,
                                                  .cardAccent = &KeldTokens::accent,
                                                  .actionSpace = 4};
// What an onboarding plan step has done, as a card with the success edge (cardedStateCard): the
// success mark (20) beside a row title over the detail in secondary card text, 4 apart, the mark
// 10 from them.
inline constexpr StateCardStyle planSuccess{.icon = &KeldTokens::statusSuccess,
                                            .iconSize = 20,
                                            .title = &KeldTokens::txtPrimary,
                                            .titleStyle = TextStyles::rowTitle,
                                            .message = &KeldTokens::txtSecondary,
                                            .messageStyle = TextStyles::cardText,
                                            .margins = {0, 0, 0, 0},
                                            .spacing = 4,
                                            .topStretch = 0,
                                            .bottomStretch = 0,
                                            .leftAligned = true,
                                            .cardAccent = &KeldTokens::statusSuccess,
                                            .iconBeside = true,
                                            .iconGap = 10};
} // namespace Written

} // namespace

Q_DECLARE_METATYPE(const StateCardStyle*)
Q_DECLARE_METATYPE(const CardStyle*)

class TestStateCardStyles final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void derivedRecordsKeepTheirValues_data()
    {
        QTest::addColumn<const StateCardStyle*>("record");
        QTest::addColumn<const StateCardStyle*>("written");
        const auto row = [](const char* name, const StateCardStyle& record,
                            const StateCardStyle& written) {
            QTest::newRow(name) << &record << &written;
        };
        row("pageError", StateCardStyles::pageError, Written::pageError);
        row("pageErrorCentred", StateCardStyles::pageErrorCentred, Written::pageErrorCentred);
        row("quietError", StateCardStyles::quietError, Written::quietError);
        row("notFound", StateCardStyles::notFound, Written::notFound);
        row("supporterError", StateCardStyles::supporterError, Written::supporterError);
        row("scheduledError", StateCardStyles::scheduledError, Written::scheduledError);
        row("scheduledEmpty", StateCardStyles::scheduledEmpty, Written::scheduledEmpty);
        row("goalsNotice", StateCardStyles::goalsNotice, Written::goalsNotice);
        row("goalsWarning", StateCardStyles::goalsWarning, Written::goalsWarning);
        row("strategiesEmpty", StateCardStyles::strategiesEmpty, Written::strategiesEmpty);
        row("strategyMissing", StateCardStyles::strategyMissing, Written::strategyMissing);
        row("contactLoadError", StateCardStyles::contactLoadError, Written::contactLoadError);
        row("listLoadError", StateCardStyles::listLoadError, Written::listLoadError);
        row("stalledStep", StateCardStyles::stalledStep, Written::stalledStep);
        row("subjectsError", StateCardStyles::subjectsError, Written::subjectsError);
        row("feedPanelError", StateCardStyles::feedPanelError, Written::feedPanelError);
        row("reportLoadError", StateCardStyles::reportLoadError, Written::reportLoadError);
        row("threadGone", StateCardStyles::threadGone, Written::threadGone);
        row("inboxLoadError", StateCardStyles::inboxLoadError, Written::inboxLoadError);
        row("broadcastError", StateCardStyles::broadcastError, Written::broadcastError);
        row("teamMemberError", StateCardStyles::teamMemberError, Written::teamMemberError);
        row("layoutMessage", StateCardStyles::layoutMessage, Written::layoutMessage);
        row("trackerEmpty", StateCardStyles::trackerEmpty, Written::trackerEmpty);
        row("competitorError", StateCardStyles::competitorError, Written::competitorError);
        row("setupCheckError", StateCardStyles::setupCheckError, Written::setupCheckError);
        row("connectionSettingsEmpty", StateCardStyles::connectionSettingsEmpty,
            Written::connectionSettingsEmpty);
        row("connectionSettingsError", StateCardStyles::connectionSettingsError,
            Written::connectionSettingsError);
        row("notificationsSettingsError", StateCardStyles::notificationsSettingsError,
            Written::notificationsSettingsError);
        row("setupPrerequisite", StateCardStyles::setupPrerequisite, Written::setupPrerequisite);
        row("homeEmpty", StateCardStyles::homeEmpty, Written::homeEmpty);
        row("homeFailure", StateCardStyles::homeFailure, Written::homeFailure);
        row("planMessage", StateCardStyles::planMessage, Written::planMessage);
        row("planAccentMessage", StateCardStyles::planAccentMessage, Written::planAccentMessage);
        row("planSuccess", StateCardStyles::planSuccess, Written::planSuccess);
    }
    void derivedRecordsKeepTheirValues()
    {
        QFETCH(const StateCardStyle*, record);
        QFETCH(const StateCardStyle*, written);
        const StateCardStyle& a = *record;
        const StateCardStyle& b = *written;
        QVERIFY(a.icon == b.icon);
        QCOMPARE(a.iconOpacity, b.iconOpacity);
        QCOMPARE(a.iconSize, b.iconSize);
        QVERIFY(a.title == b.title);
        QVERIFY(a.titleStyle == b.titleStyle);
        QVERIFY(a.message == b.message);
        QVERIFY(a.messageStyle == b.messageStyle);
        QCOMPARE(a.margins, b.margins);
        QCOMPARE(a.spacing, b.spacing);
        QCOMPARE(a.topStretch, b.topStretch);
        QCOMPARE(a.bottomStretch, b.bottomStretch);
        QCOMPARE(a.carded, b.carded);
        QCOMPARE(a.cardMaxWidth, b.cardMaxWidth);
        QCOMPARE(a.bodyMargins, b.bodyMargins);
        QCOMPARE(a.cardFillsWidth, b.cardFillsWidth);
        QCOMPARE(a.textAction, b.textAction);
        QVERIFY(a.actionStyle == b.actionStyle);
        QCOMPARE(a.legibleAction, b.legibleAction);
        QCOMPARE(a.leftAligned, b.leftAligned);
        QCOMPARE(a.followsZoom, b.followsZoom);
        QVERIFY(a.panelFill == b.panelFill);
        QVERIFY(a.panelBorder == b.panelBorder);
        QCOMPARE(a.panelRadius, b.panelRadius);
        QCOMPARE(a.actionBeside, b.actionBeside);
        QCOMPARE(a.besideSpacing, b.besideSpacing);
        QCOMPARE(a.actionHeight, b.actionHeight);
        QVERIFY(a.cardAccent == b.cardAccent);
        QVERIFY(a.actionColour == b.actionColour);
        QCOMPARE(a.spansBand, b.spansBand);
        QCOMPARE(a.markSpace, b.markSpace);
        QCOMPARE(a.actionSpace, b.actionSpace);
        QCOMPARE(a.adaptedAction, b.adaptedAction);
        QCOMPARE(a.iconBeside, b.iconBeside);
        QCOMPARE(a.iconGap, b.iconGap);
        QCOMPARE(a.tapRadius, b.tapRadius);
    }

    // The report card's records: each is the report card (the card surface in a neutral hairline
    // 0.5 wide, corners of 8, no shadow, a 4-wide accent bar) at the written padding on every
    // side, body direction and spacing.
    void reportCardRecordsKeepTheirMeasures_data()
    {
        QTest::addColumn<const CardStyle*>("record");
        QTest::addColumn<double>("padding");
        QTest::addColumn<bool>("row");
        QTest::addColumn<double>("spacing");
        const auto row = [](const char* name, const CardStyle& record, double padding, bool across,
                            double spacing) {
            QTest::newRow(name) << &record << padding << across << spacing;
        };
        row("report", CardStyles::report, 16, false, 8);
        row("reportRow", CardStyles::reportRow, 16, true, 8);
        row("reportRowSpaced", CardStyles::reportRowSpaced, 16, true, 12);
        row("reportToggleRow", CardStyles::reportToggleRow, 10, true, 8);
        row("reportTight", CardStyles::reportTight, 16, false, 6);
        row("reportPlaceholder", CardStyles::reportPlaceholder, 16, false, 10);
        row("reportSpaced", CardStyles::reportSpaced, 16, false, 12);
        row("reportPanel", CardStyles::reportPanel, 20, false, 8);
        row("reportReading", CardStyles::reportReading, 20, false, 10);
        row("reportHero", CardStyles::reportHero, 20, false, 12);
        row("reportState", CardStyles::reportState, 24, false, 12);
        row("reportInset", CardStyles::reportInset, 12, false, 8);
        row("reportCompact", CardStyles::reportCompact, 12, false, 4);
        row("reportNested", CardStyles::reportNested, 10, false, 2);
    }
    void reportCardRecordsKeepTheirMeasures()
    {
        QFETCH(const CardStyle*, record);
        QFETCH(double, padding);
        QFETCH(bool, row);
        QFETCH(double, spacing);
        const CardStyle& s = *record;
        QVERIFY(s.fill == &KeldTokens::bgCard);
        QVERIFY(s.border == &KeldTokens::borderNeutral);
        QVERIFY(s.shadow1 == &KeldTokens::clearStroke);
        QVERIFY(s.shadow2 == &KeldTokens::clearStroke);
        QVERIFY(s.shadow3 == &KeldTokens::clearStroke);
        QCOMPARE(s.radius, 8.0);
        QCOMPARE(s.borderWidth, 0.5);
        QCOMPARE(s.padding, QMarginsF(padding, padding, padding, padding));
        QCOMPARE(s.body, row ? Qt::Horizontal : Qt::Vertical);
        QCOMPARE(s.spacing, spacing);
        QCOMPARE(s.accentBarWidth, 4.0);
    }
};

KELD_TEST(TestStateCardStyles);
#include "tst_state_card_styles.moc"
