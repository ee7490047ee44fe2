#include "widgets/onboarding/research_identity_cards.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/tinted_choice_chip.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/rebuilt_part.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "widgets/onboarding/research_step_widgets.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

QColor identityLinkColor(const QWidget* w)
{
    return AppTheme::tokens(w).brandAdapted;
}

void identitySwap(QVBoxLayout* layout, QWidget*& shown, QWidget* fresh)
{
    QPointer<QWidget> current(shown);
    swapRebuiltPart(current, fresh, layout);
    shown = fresh;
}

} // namespace

// ---- identity verification --------------------------------------------------------------

IdentityVerifyCard::IdentityVerifyCard(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("identity-verify-card"));
    m_context = new TextController(QString(), this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (m_params.hint) {
        m_hint = m_params.hint;
        render();
    } else {
        render();
        AsyncErrors::detach(fetchHint());
    }
}

IdentityVerifyCard::~IdentityVerifyCard() = default;

QList<std::pair<QString, QString>> IdentityVerifyCard::hintRows(const IdentityHint& hint)
{
    QList<std::pair<QString, QString>> rows;
    if (hint.name) {
        rows.append({QStringLiteral("Name"), *hint.name});
    }
    for (const IdentityHintHandle& handle : hint.handles) {
        const QString value =
            handle.handle.startsWith(u'@') ? handle.handle : QStringLiteral("@") + handle.handle;
        rows.append({handle.platform, value});
    }
    if (hint.website) {
        static const QRegularExpression scheme(QStringLiteral("^https?://"));
        static const QRegularExpression slash(QStringLiteral("/$"));
        QString site = *hint.website;
        site.remove(scheme);
        site.remove(slash);
        rows.append({QStringLiteral("Website"), site});
    }
    if (hint.roleLabel) {
        rows.append({QStringLiteral("Role"), *hint.roleLabel});
    }
    return rows;
}

QCoro::Task<void> IdentityVerifyCard::fetchHint()
{
    QPointer<IdentityVerifyCard> self(this);
    m_loading = true;
    render();
    // A copy: it stays alive while the request runs, even when the card closes.
    const FetchHint fetch = m_params.fetchHint;
    std::optional<IdentityHint> hint;
    if (fetch) {
        QCoro::Task<std::optional<IdentityHint>> fetching = fetch();
        hint = co_await std::move(fetching);
    }
    if (!self) {
        co_return;
    }
    m_hint = std::move(hint);
    m_loading = false;
    render();
}

void IdentityVerifyCard::confirm()
{
    if (m_confirmed) {
        return;
    }
    m_confirmed = true;
    render();
    if (m_params.onConfirmed) {
        const auto onConfirmed = m_params.onConfirmed;
        onConfirmed();
    }
}

void IdentityVerifyCard::setAddingContext(bool adding)
{
    if (m_submitting) {
        return;
    }
    m_addingContext = adding;
    render();
}

void IdentityVerifyCard::submitContext()
{
    const QString text = m_context->text().trimmed();
    if (text.isEmpty() || m_submitting) {
        return;
    }
    AsyncErrors::detach(sendContext(text));
}

QCoro::Task<void> IdentityVerifyCard::sendContext(QString text)
{
    QPointer<IdentityVerifyCard> self(this);
    m_submitting = true;
    render();
    m_sendFailed = false;
    const SendContext send = m_params.sendContext;
    bool failed = false;
    try {
        if (send) {
            const nlohmann::ordered_json context = text.toStdString();
            QCoro::Task<void> sending = send(context);
            co_await std::move(sending);
        }
    } catch (...) {
        failed = true;
    }
    if (!self) {
        co_return;
    }
    m_submitting = false;
    if (failed) {
        // Not stored: the research would run without it, so the user may try again.
        m_sendFailed = true;
        render();
        co_return;
    }
    confirm();
}

void IdentityVerifyCard::render()
{
    if (m_loading || m_confirmed || !m_hint || m_hint->isEmpty()) {
        identitySwap(m_layout, m_shown, new QWidget);
        return;
    }
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* title = ResearchUi::label(m_params.title, TextStyles::cardHeading);
    title->setObjectName(QStringLiteral("identity-title"));
    column->addWidget(title);
    if (!m_params.subtitle.isEmpty()) {
        column->addWidget(
            ResearchUi::label(m_params.subtitle, TextStyles::cardText, ResearchUi::Ink::secondary));
    }
    auto* panel = new QWidget;
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    for (const auto& [label, value] : hintRows(*m_hint)) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("identity-hint-row"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        auto* key =
            ResearchUi::label(label, TextStyles::labelSmallStrong, ResearchUi::Ink::tertiary);
        key->setObjectName(QStringLiteral("identity-hint-label"));
        key->setFixedWidth(80);
        row->addWidget(key, 0, Qt::AlignTop);
        auto* shown = ResearchUi::label(value, TextStyles::cardText);
        shown->setObjectName(QStringLiteral("identity-hint-value"));
        row->addWidget(shown, 1);
        rows->addWidget(line);
    }
    auto* panelCard = new ElegantCard(panel);
    panelCard->setElevation(ElegantElevation::flat);
    column->addWidget(panelCard);
    if (!m_addingContext) {
        auto* yes = new PrimaryButton(QStringLiteral("Yes, that's me"), [this] { confirm(); });
        yes->setObjectName(QStringLiteral("identity-confirm"));
        yes->setAccessibleName(QStringLiteral("Yes, that's me"));
        yes->setWidth(PrimaryButton::kFill);
        column->addWidget(yes);
        auto* more =
            new TextActionButton(QStringLiteral("Add more context"), TextStyles::actionLabel,
                                 &identityLinkColor, [this] { setAddingContext(true); });
        more->setObjectName(QStringLiteral("identity-add-context"));
        more->setAccessibleName(QStringLiteral("Add more context"));
        column->addWidget(more, 0, Qt::AlignHCenter);
    } else {
        auto* field = new ElegantTextField;
        field->setObjectName(QStringLiteral("identity-context-field"));
        field->setKeyboardType(ElegantTextField::KeyboardType::multiline);
        field->setMinLines(2);
        field->setMaxLines(4);
        field->setHintText(QString::fromUtf8(kContextHint));
        field->setAccessibleName(QStringLiteral("More context"));
        field->setText(m_context->text());
        field->setEnabled(!m_submitting);
        connect(field, &ElegantTextField::textEdited, m_context,
                [this](const QString& value) { m_context->setText(value); });
        column->addWidget(field);
        if (m_sendFailed) {
            auto* error = ResearchUi::label(QString::fromUtf8(kSendFailed), TextStyles::cardText,
                                            ResearchUi::Ink::error);
            error->setObjectName(QStringLiteral("identity-send-error"));
            column->addWidget(error);
        }
        auto* actions = new QHBoxLayout;
        actions->addStretch(1);
        auto* cancel =
            new TextActionButton(QStringLiteral("Cancel"), TextStyles::actionLabel,
                                 &identityLinkColor, [this] { setAddingContext(false); });
        cancel->setObjectName(QStringLiteral("identity-cancel"));
        cancel->setAccessibleName(QStringLiteral("Cancel"));
        cancel->setEnabled(!m_submitting);
        actions->addWidget(cancel);
        if (m_submitting) {
            auto* spinner = new IndeterminateSpinner(18, 2);
            spinner->setObjectName(QStringLiteral("identity-sending"));
            spinner->setAccessibleName(QStringLiteral("Sending"));
            actions->addWidget(spinner);
        } else {
            auto* go = new PrimaryButton(QStringLiteral("Look me up"), [this] { submitContext(); });
            go->setObjectName(QStringLiteral("identity-look-up"));
            go->setAccessibleName(QStringLiteral("Look me up"));
            actions->addWidget(go);
        }
        column->addLayout(actions);
    }
    auto* card = new ElegantCard(inner);
    card->setElevation(ElegantElevation::lifted);
    card->setRadius(16);
    identitySwap(m_layout, m_shown, card);
}

// ---- operates candidates ----------------------------------------------------------------

OperatesCandidatesCard::OperatesCandidatesCard(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("operates-candidates-card"));
    for (int i = 0; i < m_params.candidates.candidates().size(); ++i) {
        m_selected.append(i);
    }
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    render();
}

QString OperatesCandidatesCard::heading(const OperatesCandidates& candidates)
{
    const bool region = candidates.hintedCategory() == QLatin1String("REGION");
    const QString noun = region ? QStringLiteral("constituencies") : QStringLiteral("places");
    const QString singular = region ? QStringLiteral("constituency") : QStringLiteral("place");
    if (candidates.isCanonical()) {
        const QString state = candidates.state().value_or(QString());
        if (!state.isEmpty()) {
            return QStringLiteral("Got it — ") + state + QStringLiteral(". Which ") + noun + u'?';
        }
        return QStringLiteral("Which ") + noun + u'?';
    }
    const qsizetype n = candidates.candidates().size();
    if (n != 1) {
        return QStringLiteral("I noticed you run ") + QString::number(n) + u' ' + noun +
               QStringLiteral(". Should I track each one for you?");
    }
    return QStringLiteral("I see ") + candidates.candidates().first().name() +
           QStringLiteral(". Is that your only ") + singular + u'?';
}

void OperatesCandidatesCard::toggle(int index)
{
    if (m_saving || index < 0 || index >= m_params.candidates.candidates().size()) {
        return;
    }
    if (!m_selected.removeOne(index)) {
        m_selected.append(index);
    }
    render();
}

void OperatesCandidatesCard::dismiss()
{
    if (!m_saving && m_params.onDismiss) {
        const auto onDismiss = m_params.onDismiss;
        onDismiss();
    }
}

void OperatesCandidatesCard::commit()
{
    if (m_saving || m_selected.isEmpty()) {
        return;
    }
    AsyncErrors::detach(runCommit());
}

QCoro::Task<void> OperatesCandidatesCard::runCommit()
{
    QPointer<OperatesCandidatesCard> self(this);
    m_saving = true;
    m_error.reset();
    render();
    const QList<int> picks = m_selected;
    const QList<OperatesCandidate> candidates = m_params.candidates.candidates();
    const QString category = m_params.candidates.hintedCategory();
    const AddOperates add = m_params.addOperates;
    bool failed = false;
    for (const int index : picks) {
        if (m_saved.contains(index)) {
            continue;
        }
        const OperatesCandidate& candidate = candidates.at(index);
        try {
            const bool byId = candidate.canonicalId() && !candidate.canonicalId()->isEmpty();
            const std::optional<QString> canonicalId =
                byId ? candidate.canonicalId() : std::optional<QString>();
            const std::optional<QString> byCategory =
                byId ? std::optional<QString>() : std::optional<QString>(category);
            const std::optional<QString> byName =
                byId ? std::optional<QString>() : std::optional<QString>(candidate.name());
            QCoro::Task<void> adding = add(canonicalId, byCategory, byName);
            co_await std::move(adding);
        } catch (...) {
            failed = true;
        }
        if (!self) {
            co_return;
        }
        if (failed) {
            break;
        }
        m_saved.append(index);
    }
    if (failed) {
        m_saving = false;
        m_error = QString::fromUtf8(kSaveFailed);
        render();
        co_return;
    }
    render();
    if (m_params.onDone) {
        const auto onDone = m_params.onDone;
        onDone();
    }
}

void OperatesCandidatesCard::render()
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* title = ResearchUi::label(heading(m_params.candidates), TextStyles::cardHeading);
    title->setObjectName(QStringLiteral("operates-candidates-heading"));
    column->addWidget(title);
    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(chips, 8, 8);
    const QList<OperatesCandidate>& candidates = m_params.candidates.candidates();
    for (int i = 0; i < candidates.size(); ++i) {
        TintedChoiceChip::Content content;
        content.label = candidates.at(i).name();
        content.selected = m_selected.contains(i);
        content.tint = AppTheme::tokens(this).accent.rgba();
        auto* chip = new TintedChoiceChip(content, [this, i] { toggle(i); });
        chip->setObjectName(QStringLiteral("operates-candidate-chip"));
        wrap->addWidget(chip);
    }
    column->addWidget(chips);
    if (m_error) {
        auto* error = ResearchUi::label(*m_error, TextStyles::cardText, ResearchUi::Ink::error);
        error->setObjectName(QStringLiteral("operates-candidates-error"));
        column->addWidget(error);
    }
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* later = new TextActionButton(QStringLiteral("Decide later"), TextStyles::actionLabel,
                                       &identityLinkColor, [this] { dismiss(); });
    later->setObjectName(QStringLiteral("operates-decide-later"));
    later->setAccessibleName(QStringLiteral("Decide later"));
    later->setEnabled(!m_saving);
    actions->addWidget(later);
    const QString label = m_saving ? QStringLiteral("Saving…") : QStringLiteral("Track these");
    auto* track = new PrimaryButton(label, [this] { commit(); });
    track->setObjectName(QStringLiteral("operates-track"));
    track->setAccessibleName(label);
    track->setEnabled(!m_saving && !m_selected.isEmpty());
    actions->addWidget(track);
    column->addLayout(actions);
    auto* card = new ElegantCard(inner);
    card->setElevation(ElegantElevation::lifted);
    card->setAccent(AppTheme::tokens(this).accent);
    card->setRadius(16);
    identitySwap(m_layout, m_shown, card);
}
