#include "widgets/onboarding/substeps/research_confirm_card.h"

#include "models/pampering_hook.h"
#include "models/question_card_option.h"
#include "services/streams/transcription_state.h"
#include "state/voice_dictation_controller.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/question_card/question_option_pill.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/settled.h"
#include "utils/text_controller.h"
#include "widgets/onboarding/onboarding_flavor_strip.h"
#include "widgets/onboarding/onboarding_skeleton.h"
#include "widgets/onboarding/pampering_hook_strip.h"
#include "widgets/voice_dictation_waveform.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kResearchErrorCap = 240;

StyledTextLabel* researchText(const QString& text, const TextStyle& style, bool secondary = false)
{
    auto* label = new StyledTextLabel(text, style, [secondary](const QWidget* w) {
        return secondary ? AppTheme::txtSecondary(w) : AppTheme::txtPrimary(w);
    });
    label->setWordWrap(true);
    return label;
}

// The failure's own text for the error view, cut to a few lines' worth.
QString researchErrorText(std::exception_ptr error)
{
    QString text = AsyncErrors::describe(error);
    if (text.size() > kResearchErrorCap) {
        text = text.left(kResearchErrorCap) + QStringLiteral("…");
    }
    return text;
}

// The rounded box around the free-text field and the mic.
class ResearchInputBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = ZoomScope::px(this, 12);
        painter.setPen(QPen(AppTheme::bdrLight(this), 1));
        painter.setBrush(AppTheme::bgCard(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
};

} // namespace

ResearchConfirmCard::ResearchConfirmCard(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("research-") + m_params.moduleId + QLatin1Char('-') +
                  m_params.substepId);
    Q_ASSERT(m_params.generate && m_params.commit);
    m_text = new TextController(QString(), this);
    m_voice = new VoiceDictationController(m_text, this);
    connect(m_voice, &VoiceDictationController::changed, this,
            &ResearchConfirmCard::onVoiceChanged);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_hooks = new PamperingHookStrip({}, kKeepThreshold);
    m_column->addWidget(m_hooks);
    // The body goes between the strip and this stretch.
    m_column->addStretch(1);
    rebuild();
    AsyncErrors::detach(fetch());
}

ResearchConfirmCard::~ResearchConfirmCard() = default;

QStringList ResearchConfirmCard::pickedCandidates() const
{
    QStringList ids;
    if (!m_result) {
        return ids;
    }
    for (const SubstepCandidate& candidate : m_result->candidates) {
        if (m_kept.contains(candidate.id)) {
            ids.append(candidate.id);
        }
    }
    return ids;
}

QCoro::Task<void> ResearchConfirmCard::fetch()
{
    QPointer<ResearchConfirmCard> self(this);
    m_view = View::loading;
    m_error.reset();
    rebuild();
    const auto generate = m_params.generate;
    auto generating = settle([generate] { return generate(); });
    Settled<SubstepGenerateResult> settled = co_await std::move(generating);
    std::optional<SubstepGenerateResult> result = std::move(settled.value);
    std::optional<QString> failure;
    if (settled.failure) {
        failure = researchErrorText(settled.failure);
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        m_error = failure;
        m_view = View::error;
        rebuild();
        co_return;
    }
    m_result = std::move(result);
    m_kept.clear();
    for (const SubstepCandidate& candidate : m_result->candidates) {
        if (candidate.confidence >= kKeepThreshold) {
            m_kept.insert(candidate.id);
        }
    }
    m_hooks->setHooks(PamperingHook::listFrom(m_result->pamperingHookList()));
    m_view = View::result;
    rebuild();
}

void ResearchConfirmCard::retry()
{
    if (m_view == View::error) {
        AsyncErrors::detach(fetch());
    }
}

void ResearchConfirmCard::submit()
{
    if (m_view != View::result || m_saving) {
        return;
    }
    AsyncErrors::detach(commit());
}

QCoro::Task<void> ResearchConfirmCard::commit()
{
    QPointer<ResearchConfirmCard> self(this);
    m_saving = true;
    refreshResult();
    Json outputs = Json::object();
    Json picked = Json::array();
    for (const QString& id : pickedCandidates()) {
        picked.push_back(id.toStdString());
    }
    outputs["pickedCandidates"] = std::move(picked);
    const QString text = m_text->text().trimmed();
    if (!text.isEmpty()) {
        outputs["freeText"] = text.toStdString();
    }
    const auto commit = m_params.commit;
    auto committing = settle(
        [commit, outputs = std::move(outputs)]() mutable { return commit(std::move(outputs)); });
    const std::exception_ptr committed = (co_await std::move(committing)).failure;
    std::optional<QString> failure;
    if (committed) {
        failure = researchErrorText(committed);
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        m_error = failure;
        m_saving = false;
        m_view = View::error;
        rebuild();
        co_return;
    }
    // Stays saving until the walker replaces the card.
    const std::function<void()> done = m_params.onDone;
    if (done) {
        done();
    }
}

void ResearchConfirmCard::toggleCandidate(const QString& id)
{
    if (m_saving) {
        return;
    }
    if (m_kept.contains(id)) {
        m_kept.remove(id);
    } else {
        m_kept.insert(id);
    }
    refreshResult();
}

void ResearchConfirmCard::onVoiceChanged()
{
    const TranscriptionState state = m_voice->state();
    if (state == TranscriptionState::error) {
        const std::optional<QString> message = m_voice->error();
        if (message && message != m_lastDictationError) {
            m_lastDictationError = message;
            showError(this, *message);
        }
    } else {
        m_lastDictationError.reset();
    }
    refreshResult();
}

void ResearchConfirmCard::rebuild()
{
    // The old body may hold the control whose press led here: it goes after this turn.
    if (m_body) {
        m_body->hide();
        m_column->removeWidget(m_body);
        m_body->deleteLater();
        m_body = nullptr;
    }
    m_chips.clear();
    m_continue = nullptr;
    m_field = nullptr;
    m_waveform = nullptr;
    m_mic = nullptr;
    m_micHolder = nullptr;

    if (m_view == View::loading) {
        auto* loading = new QWidget;
        auto* column = new QVBoxLayout(loading);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(onboardingSkeleton());
        if (m_params.role) {
            auto* flavor = new OnboardingFlavorStrip(m_params.role);
            column->addWidget(flavor);
        }
        m_body = loading;
        m_column->insertWidget(1, m_body);
        return;
    }

    auto* card = new ElegantCard;
    QVBoxLayout* body = card->bodyLayout();
    body->setSpacing(ZoomScope::pxi(this, 10));
    m_body = card;
    m_column->insertWidget(1, card);

    if (m_view == View::error) {
        body->addWidget(researchText(m_params.title, AppTheme::headlineSmall));
        body->addWidget(researchText(QStringLiteral("We couldn't load this step right now."),
                                     AppTheme::bodyMedium));
        auto* detail = new ClampedTextLabel(
            m_error.value_or(QString()), AppTheme::labelSmall,
            [](const QWidget* w) { return AppTheme::txtTertiary(w); }, 3);
        detail->setObjectName(QStringLiteral("research-error-detail"));
        body->addWidget(detail);
        auto* retryButton = new PrimaryButton(QStringLiteral("Retry"), [this] { retry(); });
        retryButton->setObjectName(QStringLiteral("research-retry"));
        retryButton->setAccessibleName(QStringLiteral("Retry"));
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(retryButton);
        body->addLayout(row);
        return;
    }

    const SubstepGenerateResult& result = *m_result;
    const bool hasCandidates = !result.candidates.isEmpty();
    body->addWidget(
        researchText(QStringLiteral("Here's what we found about you"), AppTheme::headlineSmall));
    body->addWidget(researchText(QStringLiteral("We did a quick web look-up to save you the "
                                                "typing. Tap chips to keep, untap to drop."),
                                 AppTheme::bodyMedium, true));
    const QString summary = result.summary.value_or(QString());
    if (!summary.isEmpty()) {
        auto* line = new ClampedTextLabel(summary, AppTheme::bodyMedium, [](const QWidget* w) {
            return AppTheme::txtSecondary(w);
        });
        line->setItalic(true);
        line->setObjectName(QStringLiteral("research-summary"));
        body->addWidget(line);
    } else if (m_params.description && !m_params.description->isEmpty()) {
        auto* line = researchText(*m_params.description, AppTheme::bodyMedium, true);
        line->setObjectName(QStringLiteral("research-description"));
        body->addWidget(line);
    }
    if (hasCandidates) {
        body->addWidget(researchText(QStringLiteral("What we found. Tap to keep what's right"),
                                     AppTheme::labelMedium.withWeight(600)));
        auto* chips = new QWidget;
        auto* wrap = new WrapLayout(chips, 8, 8);
        for (const SubstepCandidate& candidate : result.candidates) {
            auto* chip = new QuestionOptionPill(QuestionCardOption(candidate.id, candidate.label),
                                                QuestionOptionPill::Look::multiSelect,
                                                m_kept.contains(candidate.id));
            chip->setObjectName(QStringLiteral("research-candidate-") + candidate.id);
            chip->setAccessibleName(candidate.label);
            const QString id = candidate.id;
            connect(chip, &QuestionOptionPill::tapped, this, [this, id] { toggleCandidate(id); });
            wrap->addWidget(chip);
            m_chips.append(chip);
        }
        body->addWidget(chips);
    }
    if (summary.contains(QStringLiteral("no signal"), Qt::CaseInsensitive)) {
        auto* notice = researchText(
            QStringLiteral("We couldn't find some basics: hometown, birth year, current role. If "
                           "those matter to you, drop them in below."),
            AppTheme::bodyMedium, true);
        notice->setObjectName(QStringLiteral("research-basics-notice"));
        body->addWidget(notice);
    }
    body->addWidget(researchText(hasCandidates
                                     ? QStringLiteral("Anything we missed?")
                                     : QStringLiteral("Tell us what you'd like us to know"),
                                 AppTheme::labelMedium.withWeight(600)));

    auto* box = new ResearchInputBox;
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(ZoomScope::pxi(this, 4), ZoomScope::pxi(this, 4),
                               ZoomScope::pxi(this, 12), ZoomScope::pxi(this, 4));
    auto* field = new ElegantTextField;
    field->setObjectName(QStringLiteral("research-free-text"));
    field->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    field->setMinLines(3);
    field->setMaxLines(6);
    const QString hint = hasCandidates
                             ? QStringLiteral("Add anything else worth knowing, or tap the mic to "
                                              "dictate.")
                             : QStringLiteral("Tell us in your own words, or tap the mic to "
                                              "dictate.");
    field->setHintText(hint);
    field->setAccessibleName(hint);
    field->setText(m_text->text());
    connect(field, &ElegantTextField::textEdited, m_text,
            [this](const QString& value) { m_text->setText(value); });
    connect(m_text, &TextController::textChanged, field, [field](const QString& value) {
        if (field->text() != value) {
            field->setText(value);
        }
    });
    m_field = field;
    boxRow->addWidget(field, 1);
    auto* waveform = new VoiceDictationWaveform(24);
    m_waveform = waveform;
    boxRow->addWidget(waveform, 1);
    m_micHolder = new QWidget;
    auto* micLayout = new QVBoxLayout(m_micHolder);
    micLayout->setContentsMargins(0, 0, 0, 0);
    boxRow->addWidget(m_micHolder, 0, Qt::AlignVCenter);
    body->addWidget(box);

    m_continue = new PrimaryButton(QStringLiteral("Continue"), [this] { submit(); });
    m_continue->setObjectName(QStringLiteral("research-continue"));
    m_continue->setAccessibleName(QStringLiteral("Continue"));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_continue);
    body->addLayout(row);
    refreshResult();
}

void ResearchConfirmCard::refreshResult()
{
    if (m_view != View::result || !m_continue) {
        return;
    }
    for (QuestionOptionPill* chip : m_chips) {
        chip->setSelected(m_kept.contains(chip->option().value()));
    }
    m_continue->setText(m_saving ? QStringLiteral("Saving…") : QStringLiteral("Continue"));
    if (m_saving) {
        m_continue->setOnPressed({});
    } else {
        m_continue->setOnPressed([this] { submit(); });
    }
    const TranscriptionState state = m_voice->state();
    const bool recording = state == TranscriptionState::recording;
    m_field->setVisible(!recording);
    m_waveform->setVisible(recording);

    if (m_mic) {
        m_mic->hide();
        m_micHolder->layout()->removeWidget(m_mic);
        m_mic->deleteLater();
        m_mic = nullptr;
    }
    const bool busy = state == TranscriptionState::connecting ||
                      state == TranscriptionState::stopping ||
                      state == TranscriptionState::transcribing;
    const auto micColor = [recording, busy](const QWidget* w) {
        return recording || busy ? AppTheme::tokens(w).accent : AppTheme::txtTertiary(w);
    };
    QWidget* glyph = nullptr;
    if (busy) {
        auto* spinner = new IndeterminateSpinner(16, 2);
        spinner->setColorSource(micColor);
        glyph = spinner;
    } else {
        glyph = new LineIconView(recording ? AppIcons::close : AppIcons::mic, 20, micColor);
    }
    auto* mic = new TextActionButton(glyph, [this] { m_voice->toggle(); });
    mic->setObjectName(QStringLiteral("research-mic"));
    mic->setAccessibleName(recording ? QStringLiteral("Stop dictation")
                                     : QStringLiteral("Dictate"));
    m_mic = mic;
    m_micHolder->layout()->addWidget(mic);
}
