#include "widgets/pending_action/decision_draft_detail.h"

#include "models/decision_draft_payload.h"
#include "services/net/repository_conventions.h"
#include "services/rest/pending_actions/decision_compose_error.h"
#include "state/navigation_sink.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/loading_indicator.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"
#include "utils/settled.h"
#include "widgets/home_v2/recipient_ask.h"
#include "widgets/pending_action/call_outcome_card.h"
#include "widgets/pending_action/pending_action_parts.h"
#include "widgets/unified_markdown_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace PendingActionParts;
namespace Draft = DecisionDraftPayload;

namespace {

const QString kDraftSomethingWrong = QStringLiteral("Something went wrong. Try again.");

StyledTextLabel* draftSectionLabel(const QString& label)
{
    auto* section = text(label.toUpper(), TextStyles::sectionLabel, secondaryText());
    section->setObjectName(QStringLiteral("draftSectionLabel"));
    return section;
}

ClampedTextLabel* draftItalic(const QString& line, const QString& name)
{
    auto* label = new ClampedTextLabel(line, TextStyles::cardText, secondaryText());
    label->setItalic(true);
    label->setObjectName(name);
    label->setAccessibleName(line);
    return label;
}

// A bordered pill: the filled accent while selected.
CleanButton* draftPill(const QString& label, bool selected, std::function<void()> onPressed)
{
    auto* button =
        new CleanButton(label, selected ? CleanButtonVariant::primary : CleanButtonVariant::outline,
                        std::move(onPressed));
    button->setAccessibleName(label);
    button->setPadding(QMarginsF(16, 8, 16, 8));
    return button;
}

// Only an in-app path: one that begins with a single "/".
bool draftIsInAppRoute(const QString& route)
{
    return route.startsWith(QLatin1Char('/')) && !route.startsWith(QLatin1String("//")) &&
           !route.contains(QLatin1Char('\\'));
}

} // namespace

DecisionDraftDetail::DecisionDraftDetail(Inputs inputs, Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("decisionDraftDetail"));
    if (!m_env.push) {
        m_env.push = [](const QString& location) { NavigationSink::instance().push(location); };
    }
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

DecisionDraftDetail::~DecisionDraftDetail() = default;

RecipientAsk* DecisionDraftDetail::recipientAsk() const
{
    return m_recipientAsk.data();
}

void DecisionDraftDetail::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    rebuild();
}

void DecisionDraftDetail::setBusy(bool busy)
{
    m_busy = busy;
    rebuild();
}

std::optional<QString> DecisionDraftDetail::effectiveAmbiguityChoice() const
{
    const Draft::Draft draft = Draft::read(m_inputs.payload);
    if (!draft.ambiguity || !m_ambiguityChoice ||
        !draft.ambiguity->options.contains(*m_ambiguityChoice)) {
        return std::nullopt;
    }
    return m_ambiguityChoice;
}

bool DecisionDraftDetail::ambiguityResolved() const
{
    // A choice counts only while the ambiguity still offers it.
    return !Draft::read(m_inputs.payload).ambiguity || effectiveAmbiguityChoice().has_value();
}

void DecisionDraftDetail::rebuild()
{
    const std::optional<QString> missing = Draft::deriveMissing(m_inputs.payload);
    if (m_recipientAsk && (!missing || m_recipientAsk->kind() != *missing)) {
        m_recipientAsk->hide();
        m_recipientAsk->deleteLater();
        m_recipientAsk = nullptr;
    }
    if (m_recipientAsk) {
        // Kept: taken out of the old content before that goes.
        m_recipientAsk->setParent(nullptr);
    }
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content =
        Draft::read(m_inputs.payload).isOptionsPhase() ? buildOptionsView() : buildDraftedView();
    m_layout->addWidget(m_content);
}

QWidget* DecisionDraftDetail::buildOptionsView()
{
    const Draft::Draft draft = Draft::read(m_inputs.payload);
    auto* view = column();
    view->setObjectName(QStringLiteral("decisionDraftOptions"));
    QVBoxLayout* layout = columnLayout(view);

    auto* situationCard = cleanCard();
    QVBoxLayout* situation = cardBody(situationCard);
    situation->addWidget(heading(QStringLiteral("Needs your direction")));
    addGap(situation, 12);
    situation->addWidget(draftSectionLabel(QStringLiteral("What I am seeing")));
    addGap(situation, 6);
    auto* seen = text(draft.situation.isEmpty()
                          ? QStringLiteral("I need to know how you'd like to reach out before I "
                                           "can draft anything.")
                          : draft.situation,
                      TextStyles::cardText);
    seen->setObjectName(QStringLiteral("decisionDraftSituation"));
    situation->addWidget(seen);
    layout->addWidget(situationCard);
    addGap(layout, 12);

    auto* choiceCard = cleanCard();
    QVBoxLayout* choice = cardBody(choiceCard);
    choice->addWidget(draftSectionLabel(QStringLiteral("Pick how to reach out")));
    addGap(choice, 10);
    QPointer<DecisionDraftDetail> self(this);
    if (draft.hasConnectHint) {
        auto* notice =
            text(QStringLiteral("Connect an account to act on this."), TextStyles::cardText);
        notice->setObjectName(QStringLiteral("decisionDraftConnectNotice"));
        choice->addWidget(notice);
        const QString route = draft.connectRoute;
        if (!route.isEmpty()) {
            auto* settings =
                new TextActionButton(QStringLiteral("Go to settings"), TextStyles::labelStrong,
                                     brandInk(), [self, route] {
                                         if (self && draftIsInAppRoute(route)) {
                                             self->m_env.push(route);
                                         }
                                     });
            settings->setObjectName(QStringLiteral("decisionDraftGoToSettings"));
            settings->setAccessibleName(QStringLiteral("Go to settings"));
            settings->setPadding(QMarginsF(0, 6, 0, 6));
            choice->addWidget(leftAligned(settings));
        }
    } else if (!draft.options.isEmpty()) {
        auto* buttons = new QWidget;
        auto* flow = new WrapLayout(buttons, 8, 8);
        const bool enabled = m_inputs.showActions && !m_inputs.hostBusy && !m_busy;
        for (const ActionOption& option : draft.options) {
            const QString label = option.label.isEmpty() ? option.channel : option.label;
            auto* button = draftPill(label, false,
                                     enabled ? std::function<void()>([self, option] {
                                         if (self) {
                                             AsyncErrors::detach(self->pickChannel(option));
                                         }
                                     })
                                             : std::function<void()>());
            button->setObjectName(QStringLiteral("decisionDraftChannel"));
            flow->addWidget(button);
        }
        choice->addWidget(buttons);
    } else {
        choice->addWidget(draftItalic(QStringLiteral("Nothing lined up to act on yet. Check back "
                                                     "once there's a way to reach out."),
                                      QStringLiteral("decisionDraftNoOptions")));
    }
    if (m_busy) {
        addGap(choice, 10);
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(8);
        rowLayout->addWidget(new LoadingIndicator(14, 2));
        rowLayout->addWidget(
            text(QStringLiteral("Putting together a reply…"), TextStyles::caption, secondaryText()),
            1);
        row->setObjectName(QStringLiteral("decisionDraftComposing"));
        choice->addWidget(row);
    } else if (m_composeError) {
        addGap(choice, 10);
        auto* error = text(*m_composeError, TextStyles::caption,
                           [](const QWidget* w) { return AppTheme::tokens(w).toneCritical; });
        error->setObjectName(QStringLiteral("decisionDraftComposeError"));
        choice->addWidget(error);
    }
    layout->addWidget(choiceCard);

    if (!draft.decisionIds().isEmpty()) {
        addGap(layout, 12);
        layout->addWidget(buildDecisionLinks(QStringLiteral("Rules behind this")));
    }
    if (m_inputs.showActions) {
        addGap(layout, 12);
        auto* decline = new TextActionButton(
            QStringLiteral("Decline"), TextStyles::labelStrong, secondaryText(),
            m_inputs.hostBusy ? std::function<void()>() : [self] {
                if (self && self->m_inputs.decline) {
                    AsyncErrors::detach(self->m_inputs.decline());
                }
            });
        decline->setObjectName(QStringLiteral("decisionDraftDecline"));
        decline->setAccessibleName(QStringLiteral("Decline"));
        decline->setPadding(QMarginsF(12, 8, 12, 8));
        layout->addWidget(endAligned({decline}));
    }
    return view;
}

QWidget* DecisionDraftDetail::buildDraftedView()
{
    const Draft::Draft draft = Draft::read(m_inputs.payload);
    auto* view = column();
    view->setObjectName(QStringLiteral("decisionDraftDrafted"));
    QVBoxLayout* layout = columnLayout(view);

    auto* draftCard = cleanCard();
    QVBoxLayout* body = cardBody(draftCard);
    QList<QWidget*> chips;
    if (!draft.channel.isEmpty()) {
        chips.append(chip({draft.channel.toUpper(), PendingActionTexts::Tone::neutral}, false));
    }
    // A kind that only names the channel again ("email" beside "EMAIL") adds nothing.
    if (!draft.artifactKind.isEmpty() &&
        draft.artifactKind.compare(draft.channel, Qt::CaseInsensitive) != 0) {
        chips.append(chip({draft.artifactKind, PendingActionTexts::Tone::neutral}, false));
    }
    if (!chips.isEmpty()) {
        auto* chipRow = new QWidget;
        auto* chipLayout = new QHBoxLayout(chipRow);
        chipLayout->setContentsMargins(0, 0, 0, 0);
        chipLayout->setSpacing(6);
        for (QWidget* c : chips) {
            chipLayout->addWidget(c);
        }
        chipLayout->addStretch(1);
        body->addWidget(chipRow);
        addGap(body, 10);
    }
    auto* title =
        heading(draft.draftBody.isEmpty() ? QStringLiteral("No draft available yet")
                                          : QStringLiteral("Draft ready for your review"));
    title->setObjectName(QStringLiteral("decisionDraftTitle"));
    body->addWidget(title);
    addGap(body, 12);
    body->addWidget(draftSectionLabel(QStringLiteral("How I would respond")));
    addGap(body, 6);
    if (draft.draftBody.isEmpty()) {
        body->addWidget(
            draftItalic(QStringLiteral("(no draft body)"), QStringLiteral("decisionDraftNoBody")));
    } else {
        UnifiedMarkdownWidget::Options options;
        options.variant = MarkdownWidgetVariant::conversation;
        auto* markdown = new UnifiedMarkdownWidget(draft.draftBody, options);
        markdown->setObjectName(QStringLiteral("decisionDraftBody"));
        body->addWidget(markdown);
    }
    layout->addWidget(draftCard);

    QPointer<DecisionDraftDetail> self(this);
    if (const std::optional<QString> missing = Draft::deriveMissing(m_inputs.payload)) {
        if (!m_recipientAsk) {
            RecipientAsk::Inputs ask;
            ask.kind = *missing;
            ask.contactName =
                draft.recipient ? draft.recipient->name.value_or(QString()) : QString();
            ask.suggestions =
                draft.recipient ? draft.recipient->suggestions : QList<RecipientSuggestion>();
            ask.onSave = [self](std::optional<QString> phone, std::optional<QString> email,
                                std::optional<QString> adoptedFrom) {
                if (self) {
                    AsyncErrors::detach(self->supplyRecipient(phone, email, adoptedFrom));
                }
            };
            ask.onSkip = [self] {
                if (self) {
                    self->handleRecipientCancel();
                }
            };
            m_recipientAsk = new RecipientAsk(std::move(ask));
        }
        m_recipientAsk->setBusy(m_busy);
        m_recipientAsk->setErrorText(m_recipientError.value_or(QString()));
        addGap(layout, 12);
        auto* askCard = cleanCard();
        cardBody(askCard)->addWidget(m_recipientAsk);
        m_recipientAsk->show();
        layout->addWidget(askCard);
    }
    if (draft.call) {
        addGap(layout, 12);
        layout->addWidget(buildCallOutcomeCard(*draft.call, m_transcriptExpanded, [self] {
            if (self) {
                self->m_transcriptExpanded = !self->m_transcriptExpanded;
                self->rebuild();
            }
        }));
    }
    if (draft.ambiguity && !draft.ambiguity->question.isEmpty()) {
        addGap(layout, 12);
        auto* ambiguityCard = new ElegantCard;
        ambiguityCard->setObjectName(QStringLiteral("decisionDraftAmbiguity"));
        ambiguityCard->setAccent(AppTheme::tokens(this).accent);
        ambiguityCard->setPadding(QMarginsF(20, 20, 20, 20));
        QVBoxLayout* ambiguity = ambiguityCard->bodyLayout();
        ambiguity->setSpacing(0);
        ambiguity->addWidget(draftSectionLabel(QStringLiteral("A quick check first")));
        addGap(ambiguity, 6);
        auto* question = text(draft.ambiguity->question, TextStyles::cardText);
        question->setObjectName(QStringLiteral("decisionDraftQuestion"));
        ambiguity->addWidget(question);
        addGap(ambiguity, 10);
        if (draft.ambiguity->options.isEmpty()) {
            ambiguity->addWidget(draftItalic(QStringLiteral("(no options provided)"),
                                             QStringLiteral("decisionDraftNoChoices")));
        } else {
            auto* choices = new QWidget;
            auto* flow = new WrapLayout(choices, 8, 8);
            for (const QString& option : draft.ambiguity->options) {
                auto* button = draftPill(
                    option, m_ambiguityChoice == option,
                    m_inputs.hostBusy ? std::function<void()>() : [self, option] {
                        if (self) {
                            self->m_ambiguityChoice = option;
                            self->rebuild();
                        }
                    });
                button->setObjectName(QStringLiteral("decisionDraftChoice"));
                flow->addWidget(button);
            }
            ambiguity->addWidget(choices);
        }
        layout->addWidget(ambiguityCard);
    }
    if (!draft.decisionIds().isEmpty()) {
        addGap(layout, 12);
        layout->addWidget(buildDecisionLinks(QStringLiteral("Rules behind this draft")));
    }
    if (m_inputs.showActions) {
        addGap(layout, 16);
        layout->addWidget(buildActionRow());
    }
    return view;
}

QWidget* DecisionDraftDetail::buildDecisionLinks(const QString& label)
{
    const Draft::Draft draft = Draft::read(m_inputs.payload);
    auto* linksCard = cleanCard();
    linksCard->setObjectName(QStringLiteral("decisionDraftRules"));
    QVBoxLayout* body = cardBody(linksCard);
    body->addWidget(draftSectionLabel(label));
    QPointer<DecisionDraftDetail> self(this);
    for (const QString& id : draft.decisionIds()) {
        addGap(body, 6);
        const QString linkLabel = Draft::decisionLinkLabel(id, m_inputs.decisionLabels);
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(8);
        rowLayout->addWidget(new LineIconView(AppIcons::flag, 16, brandInk()));
        rowLayout->addWidget(text(linkLabel, TextStyles::labelEmphasis, primaryText(), false), 1);
        rowLayout->addWidget(new LineIconView(AppIcons::chevronRight, 16, secondaryText()));
        auto* link = new TextActionButton(row, [self, id] {
            if (self) {
                self->m_env.push(QStringLiteral("/decisions/") +
                                 RepositoryConventions::pathSegment(id));
            }
        });
        link->setObjectName(QStringLiteral("decisionDraftRuleLink"));
        link->setAccessibleName(linkLabel);
        link->setPadding(QMarginsF(4, 6, 4, 6));
        body->addWidget(link);
    }
    return linksCard;
}

QWidget* DecisionDraftDetail::buildActionRow()
{
    const Draft::Draft draft = Draft::read(m_inputs.payload);
    const bool hostBusy = m_inputs.hostBusy;
    QPointer<DecisionDraftDetail> self(this);
    auto* decline = new TextActionButton(
        QStringLiteral("Decline"), TextStyles::labelStrong, secondaryText(),
        hostBusy ? std::function<void()>() : [self] {
            if (self && self->m_inputs.decline) {
                AsyncErrors::detach(self->m_inputs.decline());
            }
        });
    decline->setObjectName(QStringLiteral("decisionDraftDecline"));
    decline->setAccessibleName(QStringLiteral("Decline"));
    decline->setPadding(QMarginsF(12, 8, 12, 8));
    auto* refine = new TextActionButton(
        QStringLiteral("Refine"), TextStyles::labelStrong, brandInk(),
        hostBusy ? std::function<void()>() : [self] {
            if (self && self->m_inputs.refine) {
                AsyncErrors::detach(self->m_inputs.refine());
            }
        });
    refine->setObjectName(QStringLiteral("decisionDraftRefine"));
    refine->setAccessibleName(QStringLiteral("Refine"));
    refine->setPadding(QMarginsF(12, 8, 12, 8));
    const bool canApprove = !hostBusy && ambiguityResolved() && !draft.draftBody.isEmpty();
    auto* approve =
        new PrimaryButton(QStringLiteral("Approve"), canApprove ? std::function<void()>([self] {
                              if (self && self->m_inputs.approve) {
                                  const std::optional<QString> choice =
                                      self->effectiveAmbiguityChoice();
                                  const auto approve = self->m_inputs.approve;
                                  approve(choice);
                              }
                          })
                                                                : std::function<void()>());
    approve->setObjectName(QStringLiteral("decisionDraftApprove"));
    approve->setAccessibleName(QStringLiteral("Approve"));
    return endAligned({decline, refine, approve});
}

QCoro::Task<void> DecisionDraftDetail::pickChannel(ActionOption option)
{
    if (m_busy) {
        co_return;
    }
    QPointer<DecisionDraftDetail> self(this);
    m_composeError.reset();
    setBusy(true);
    std::optional<QString> error;
    try {
        const QString id = m_inputs.actionId;
        co_await m_env.compose(id, option.channel);
        if (!self) {
            co_return;
        }
        if (m_inputs.reload) {
            const auto reload = m_inputs.reload;
            co_await reload();
        }
    } catch (const DecisionComposeError& refusal) {
        const QString reason = refusal.reason().trimmed();
        error = reason.isEmpty() ? QStringLiteral("That didn't work. Try again.") : reason;
    } catch (...) {
        error = kDraftSomethingWrong;
    }
    if (!self) {
        co_return;
    }
    m_composeError = error;
    setBusy(false);
}

QCoro::Task<void> DecisionDraftDetail::supplyRecipient(std::optional<QString> phone,
                                                       std::optional<QString> email,
                                                       std::optional<QString> adoptedFrom)
{
    const Draft::Draft draft = Draft::read(m_inputs.payload);
    if (m_busy || !draft.recipient || !draft.recipient->contactId) {
        co_return;
    }
    QPointer<DecisionDraftDetail> self(this);
    m_recipientError.reset();
    setBusy(true);
    auto saving = settle([&] {
        return m_env.updateContact(*draft.recipient->contactId, email, phone, adoptedFrom);
    });
    Settled<std::optional<QString>> saved = co_await std::move(saving);
    // The server's own words when the host has them; anything else reads as generic.
    std::optional<QString> error;
    if (saved.failure) {
        error = kDraftSomethingWrong;
    } else if (saved.value && *saved.value) {
        error = (*saved.value)->isEmpty() ? kDraftSomethingWrong : **saved.value;
    }
    if (!self) {
        co_return;
    }
    m_recipientError = error;
    setBusy(false);
    if (error) {
        co_return;
    }
    if (const std::optional<QString> channel = draft.resolvedChannel()) {
        ActionOption option;
        option.channel = *channel;
        option.label = *channel;
        option.artifactKind = draft.artifactKind;
        co_await pickChannel(option);
    }
}

void DecisionDraftDetail::handleRecipientCancel()
{
    QPointer<DecisionDraftDetail> self(this);
    ElegantConfirmOptions options;
    options.body =
        QStringLiteral("I won't bring this up again unless the amount or the invoices change.");
    options.cancelLabel = QStringLiteral("Not now");
    options.destructive = true;
    AsyncErrors::detach(
        [](QPointer<DecisionDraftDetail> self, ElegantConfirmOptions options) -> QCoro::Task<void> {
            const std::optional<bool> answer =
                co_await showElegantConfirm(self, QStringLiteral("Drop this follow-up?"),
                                            QStringLiteral("Drop it"), std::move(options));
            if (!self || answer != true || !self->m_inputs.decline) {
                co_return;
            }
            const auto decline = self->m_inputs.decline;
            co_await decline();
        }(self, std::move(options)));
}
