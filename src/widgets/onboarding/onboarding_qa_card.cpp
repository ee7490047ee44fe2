#include "widgets/onboarding/onboarding_qa_card.h"

#include "models/question_card_option.h"
#include "state/onboarding/onboarding_qa_controller.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/question_card/question_option_pill.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"
#include "utils/text_controller.h"
#include "widgets/onboarding/onboarding_input_field.h"
#include "widgets/onboarding/substeps/oauth_provider_parts.h"
#include "widgets/onboarding/substeps/oauth_substep_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace QACardParts {

constexpr QMarginsF kFramePadding{20, 20, 20, 20};
// An answer chip moves to its picked look over this long.
constexpr int kChipBlendMs = 120;

StyledTextLabel* text(const QString& value, const TextStyle& style,
                      StyledTextLabel::ColorSource color)
{
    auto* label = new StyledTextLabel(value, style, std::move(color));
    label->setWordWrap(true);
    return label;
}

QColor primaryText(const QWidget* w)
{
    return AppTheme::txtPrimary(w);
}

QColor secondaryText(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

QColor errorText(const QWidget* w)
{
    return AppTheme::tokens(w).statusDanger;
}

QWidget* column(double spacing, QVBoxLayout** layout)
{
    auto* widget = new QWidget;
    auto* box = new QVBoxLayout(widget);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(ZoomScope::pxi(widget, spacing));
    *layout = box;
    return widget;
}

// `widget` at the right end of a row.
QHBoxLayout* trailing(QWidget* widget)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(widget, 0, Qt::AlignVCenter);
    return row;
}

// The small light spinner that stands in for a button while its action runs.
QWidget* miniSpinner(const QString& name)
{
    auto* spinner = new IndeterminateSpinner(18, 2);
    spinner->setColorSource([](const QWidget* w) { return AppTheme::txtSecondary(w); });
    spinner->setAccessibleName(QStringLiteral("Working"));
    spinner->setObjectName(name);
    return spinner;
}

PrimaryButton* button(const QString& label, const QString& name, std::function<void()> onPressed,
                      const ButtonStyle& style = ButtonStyles::primary)
{
    auto* button = new PrimaryButton(style, label, std::move(onPressed));
    button->setObjectName(name);
    button->setAccessibleName(label);
    return button;
}

} // namespace QACardParts

OnboardingQACard::OnboardingQACard(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("onboarding-qa-card"));
    OnboardingQAController::Params controller = m_params;
    m_controller = new OnboardingQAController(std::move(controller), this);

    auto* frame = new CleanContainer;
    m_frame = frame;
    frame->setPadding(QACardParts::kFramePadding);
    frame->setFixedLogicalWidth(CleanContainer::kFill);
    auto* holder = new QWidget;
    m_body = new QVBoxLayout(holder);
    m_body->setContentsMargins(0, 0, 0, 0);
    frame->setChild(holder);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    connect(m_controller, &OnboardingQAController::changed, this, [this] { refresh(); });
    connect(m_controller, &OnboardingQAController::finished, this,
            [this](const QANextResponse& turn) {
                const auto onDone = m_params.onDone;
                if (onDone) {
                    onDone(turn);
                }
            });
    refresh();
    m_controller->start();
}

OnboardingQACard::~OnboardingQACard() = default;

PrimaryButton* OnboardingQACard::continueButton() const
{
    return m_continue.data();
}

PrimaryButton* OnboardingQACard::sendButton() const
{
    return m_send.data();
}

void OnboardingQACard::refresh()
{
    const OnboardingQAController& c = *m_controller;
    const auto flag = [](bool on, char mark) {
        return on ? QString(QLatin1Char(mark)) : QString();
    };
    const QString builtFrom =
        QStringList{QString::number(c.turnSerial()),      flag(c.isLoading(), 'L'),
                    c.error().value_or(QString()),        flag(c.isSubmitting(), 'S'),
                    flag(c.isFreeTextOpen(), 'F'),        flag(c.isLaunched(), 'O'),
                    flag(c.isCheckingConnection(), 'C'),  c.connectError().value_or(QString()),
                    c.connectNotice().value_or(QString())}
            .join(QChar(0x1F));
    if (!m_view || builtFrom != m_builtFrom) {
        m_builtFrom = builtFrom;
        rebuild();
    }
    updateInPlace();
}

void OnboardingQACard::rebuild()
{
    if (m_view) {
        m_view->hide();
        m_body->removeWidget(m_view);
        m_view->deleteLater();
    }
    m_chips.clear();
    m_continue = nullptr;
    m_send = nullptr;
    const OnboardingQAController& c = *m_controller;
    if (c.isLoading()) {
        m_viewName = QStringLiteral("loading");
        m_view = loadingView();
    } else if (c.error()) {
        m_viewName = QStringLiteral("error");
        m_view = errorView(*c.error());
    } else if (c.turn() && c.turn()->done()) {
        m_viewName = QStringLiteral("done");
        m_view = doneView(*c.turn());
    } else {
        m_viewName = QStringLiteral("question");
        m_view = questionView(c.turn().value_or(QANextResponse()));
    }
    m_view->setObjectName(QStringLiteral("qa-view-") + m_viewName);
    m_body->addWidget(m_view);
    // The surface measures its content once: wrapped text and chips ask for their height at the
    // width they get only when the surface knows they are there.
    m_frame->setPadding(QACardParts::kFramePadding);
}

void OnboardingQACard::updateInPlace()
{
    for (const QPointer<QuestionOptionPill>& chip : m_chips) {
        if (chip) {
            chip->setSelected(m_controller->isChosen(chip->option().value()));
        }
    }
    if (m_continue) {
        m_continue->setOnPressed(
            m_controller->canContinueWithChips() && !m_controller->isSubmitting()
                ? std::function<void()>([this] { m_controller->continueWithChips(); })
                : std::function<void()>());
    }
    if (m_send) {
        m_send->setOnPressed(m_controller->canSendTellMe()
                                 ? std::function<void()>([this] { m_controller->sendTellMe(); })
                                 : std::function<void()>());
    }
}

QWidget* OnboardingQACard::loadingView()
{
    using namespace QACardParts;
    QVBoxLayout* box = nullptr;
    QWidget* view = column(0, &box);
    view->setAccessibleName(QStringLiteral("Loading the next question"));
    box->addWidget(text(QString::fromUtf8(kLoadingLine), AppTheme::bodyMedium, secondaryText));
    box->addWidget(new ScaledGap(14));
    box->addWidget(new ShimmerLoader(std::nullopt, 14, 4));
    box->addWidget(new ScaledGap(8));
    box->addWidget(new ShimmerLoader(260, 14, 4), 0, Qt::AlignLeft);
    box->addWidget(new ScaledGap(18));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(ZoomScope::pxi(view, 8));
    for (const double width : {110.0, 130.0, 96.0}) {
        buttons->addWidget(new ShimmerLoader(width, 36, 8));
    }
    buttons->addStretch(1);
    box->addLayout(buttons);
    return view;
}

QWidget* OnboardingQACard::errorView(const QString& error)
{
    using namespace QACardParts;
    auto* view = new QWidget;
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ZoomScope::pxi(view, 12));
    auto* line = text(error, AppTheme::bodyMedium, errorText);
    line->setObjectName(QStringLiteral("qa-error"));
    row->addWidget(line, 1);
    row->addWidget(button(
                       QStringLiteral("Retry"), QStringLiteral("qa-retry"),
                       [this] { m_controller->fetchNext(); }, ButtonStyles::quiet),
                   0, Qt::AlignVCenter);
    return view;
}

QWidget* OnboardingQACard::doneView(const QANextResponse& turn)
{
    using namespace QACardParts;
    QVBoxLayout* box = nullptr;
    QWidget* view = column(10, &box);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(ZoomScope::pxi(view, 8));
    head->addWidget(new LineIconView(AppIcons::circleCheck, 20,
                                     [](const QWidget* w) { return AppTheme::successClr(w); }),
                    0, Qt::AlignVCenter);
    head->addWidget(text(QStringLiteral("All set"), TextStyles::titleMediumStrong, primaryText), 1);
    box->addLayout(head);
    if (turn.summary() && !turn.summary()->isEmpty()) {
        auto* summary = text(*turn.summary(), AppTheme::bodyMedium, secondaryText);
        summary->setObjectName(QStringLiteral("qa-summary"));
        box->addWidget(summary);
    }
    const QList<QANextResponse::ExtractedRow> rows = turn.extractedRows();
    if (!rows.isEmpty()) {
        box->addWidget(new ScaledGap(4));
        box->addWidget(text(QStringLiteral("Here's what I'll work from:"), TextStyles::labelStrong,
                            primaryText));
        for (int index = 0; index < std::min<int>(kExtractedRowsShown, int(rows.size())); ++index) {
            const QANextResponse::ExtractedRow& entry = rows.at(index);
            auto* line = new QWidget;
            line->setObjectName(QStringLiteral("qa-extracted-row"));
            line->setAccessibleName(entry.label + QStringLiteral(": ") + entry.value);
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(ZoomScope::pxi(line, 8));
            auto* key = text(entry.label, AppTheme::bodyMedium, secondaryText);
            key->setFixedWidth(ZoomScope::pxi(line, 112));
            row->addWidget(key, 0, Qt::AlignTop);
            row->addWidget(text(entry.value, AppTheme::bodyMedium, primaryText), 1);
            box->addWidget(line);
        }
    }
    return view;
}

QWidget* OnboardingQACard::questionView(const QANextResponse& turn)
{
    using namespace QACardParts;
    const OnboardingQAController& c = *m_controller;
    QVBoxLayout* box = nullptr;
    QWidget* view = column(16, &box);
    auto* question =
        text(turn.question().value_or(QString()), AppTheme::headlineSmall, primaryText);
    question->setObjectName(QStringLiteral("qa-question"));
    box->addWidget(question);

    const QAAnswerType type = turn.effectiveAnswerType();
    const bool isSelect = type == QAAnswerType::singleSelect || type == QAAnswerType::multiSelect;
    if (type == QAAnswerType::oauth && turn.requiredConnection()) {
        box->addWidget(connectView(*turn.requiredConnection()));
    } else if (turn.showsChips()) {
        auto* chipsHolder = new QWidget;
        chipsHolder->setObjectName(QStringLiteral("qa-chips"));
        auto* wrap = new WrapLayout(chipsHolder, 8, 8);
        const auto look = QuestionOptionPill::Look::multiSelect;
        for (const QString& option : *turn.options()) {
            auto* chip = new QuestionOptionPill(QuestionCardOption(option, option), look,
                                                c.isChosen(option));
            chip->setEnabled(!c.isSubmitting());
            chip->setBlendMs(QACardParts::kChipBlendMs);
            connect(chip, &QuestionOptionPill::tapped, this,
                    [this, option] { m_controller->tapOption(option); });
            wrap->addWidget(chip);
            m_chips.append(chip);
        }
        // The runs the chips need at the width given.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        chipsHolder->setSizePolicy(policy);
        box->addWidget(chipsHolder);
    } else {
        OnboardingInputField::Params field;
        field.label = QStringLiteral("Your answer");
        field.maxLines = 3;
        field.busy = c.isSubmitting();
        field.onSubmit = [this](const QString& value) { m_controller->submitText(value); };
        auto* input = new OnboardingInputField(std::move(field));
        input->setObjectName(QStringLiteral("qa-text-") + c.stepId() + u'-' + c.substepId());
        box->addWidget(input);
    }
    if (turn.allowFreeText() && isSelect) {
        box->addWidget(freeTextView());
    }
    if (isSelect) {
        if (c.isSubmitting()) {
            box->addLayout(trailing(miniSpinner(QStringLiteral("qa-continue-busy"))));
        } else {
            m_continue = button(QStringLiteral("Continue"), QStringLiteral("qa-continue"), {});
            box->addLayout(trailing(m_continue));
        }
    }
    return view;
}

QWidget* OnboardingQACard::connectView(const QString& provider)
{
    using namespace QACardParts;
    const OnboardingQAController& c = *m_controller;
    const std::optional<OauthSubstepCard::ProviderMeta> meta = OauthSubstepCard::metaFor(provider);
    const std::optional<OnboardingQAController::ProviderLink> link =
        OnboardingQAController::providerLink(provider);
    if (!meta || !link) {
        auto* panel = new OauthPanel(true);
        auto* inner = new QVBoxLayout(panel);
        inner->setContentsMargins(ZoomScope::pxi(panel, 14), ZoomScope::pxi(panel, 12),
                                  ZoomScope::pxi(panel, 14), ZoomScope::pxi(panel, 12));
        auto* line = text(QStringLiteral("Unsupported provider: ") + provider,
                          AppTheme::labelMedium, errorText);
        line->setObjectName(QStringLiteral("qa-unsupported"));
        inner->addWidget(line);
        return panel;
    }
    const bool busy = c.isSubmitting() || c.isCheckingConnection();
    QVBoxLayout* box = nullptr;
    QWidget* view = column(10, &box);
    auto* panel = new OauthPanel(false);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(ZoomScope::pxi(panel, 14), ZoomScope::pxi(panel, 12),
                            ZoomScope::pxi(panel, 14), ZoomScope::pxi(panel, 12));
    row->setSpacing(ZoomScope::pxi(panel, 12));
    row->addWidget(new OauthProviderTile(meta->tile, meta->iconAsset), 0, Qt::AlignVCenter);
    QVBoxLayout* lines = nullptr;
    QWidget* textBlock = column(2, &lines);
    lines->addWidget(
        text(QStringLiteral("Connect with ") + link->label, TextStyles::labelStrong, primaryText));
    const QString subtitle =
        c.isLaunched()
            ? QStringLiteral("Authorize in your browser, then tap \"I've connected\" below.")
            : QStringLiteral("Opens ") + link->label +
                  QStringLiteral(" in your browser to authorize Quobel Keld.");
    auto* sub = text(subtitle, AppTheme::labelSmall, secondaryText);
    sub->setObjectName(QStringLiteral("qa-connect-subtitle"));
    lines->addWidget(sub);
    row->addWidget(textBlock, 1);
    const QString launchLabel =
        c.isLaunched() ? QStringLiteral("Open again") : QStringLiteral("Connect");
    row->addWidget(button(launchLabel, QStringLiteral("qa-connect-launch"),
                          busy ? std::function<void()>()
                               : std::function<void()>([this] { m_controller->launchConnect(); })),
                   0, Qt::AlignVCenter);
    box->addWidget(panel);
    if (c.connectError()) {
        auto* error = text(*c.connectError(), AppTheme::labelMedium, errorText);
        error->setObjectName(QStringLiteral("qa-connect-error"));
        box->addWidget(error);
    }
    if (c.connectNotice()) {
        auto* notice = text(*c.connectNotice(), AppTheme::labelMedium,
                            [](const QWidget* w) { return AppTheme::txtTertiary(w); });
        notice->setObjectName(QStringLiteral("qa-connect-notice"));
        box->addWidget(notice);
    }
    if (c.isLaunched()) {
        if (busy) {
            box->addLayout(trailing(miniSpinner(QStringLiteral("qa-connected-busy"))));
        } else {
            box->addLayout(trailing(button(QStringLiteral("I've connected ") + link->label,
                                           QStringLiteral("qa-connected"),
                                           [this] { m_controller->confirmConnected(); })));
        }
    }
    return view;
}

QWidget* OnboardingQACard::freeTextView()
{
    using namespace QACardParts;
    const OnboardingQAController& c = *m_controller;
    if (!c.isFreeTextOpen()) {
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ZoomScope::pxi(content, 6));
        row->addWidget(new LineIconView(AppIcons::pencil, 16, secondaryText), 0, Qt::AlignVCenter);
        row->addWidget(new StyledTextLabel(QString::fromUtf8(kTellMeLabel), TextStyles::labelStrong,
                                           secondaryText),
                       0, Qt::AlignVCenter);
        auto* open = new TextActionButton(
            content, c.isSubmitting() ? std::function<void()>() : std::function<void()>([this] {
                m_controller->openFreeText();
            }));
        open->setObjectName(QStringLiteral("qa-tell-me-open"));
        open->setAccessibleName(QString::fromUtf8(kTellMeLabel));
        open->setPadding({8, 6, 8, 6});
        auto* holder = new QWidget;
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(open);
        line->addStretch(1);
        return holder;
    }
    QVBoxLayout* box = nullptr;
    QWidget* view = column(8, &box);
    auto* field = new ElegantTextField;
    field->setObjectName(QStringLiteral("qa-tell-me-field"));
    field->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    field->setMinLines(2);
    field->setMaxLines(3);
    field->setHintText(QString::fromUtf8(kTellMeHint));
    field->setAccessibleName(QStringLiteral("Share more in your own words"));
    TextController* tellMe = c.tellMe();
    field->setText(tellMe->text());
    field->setAutofocus(true);
    field->setEnabled(!c.isSubmitting());
    connect(field, &ElegantTextField::textEdited, tellMe,
            [tellMe](const QString& value) { tellMe->setText(value); });
    connect(tellMe, &TextController::textChanged, field, [this, field](const QString& value) {
        if (field->text() != value) {
            field->setText(value);
        }
        updateInPlace();
    });
    box->addWidget(field);
    m_send =
        button(QStringLiteral("Send"), QStringLiteral("qa-tell-me-send"), {}, ButtonStyles::quiet);
    box->addLayout(trailing(m_send));
    return view;
}
