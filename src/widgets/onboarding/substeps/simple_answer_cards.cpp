#include "widgets/onboarding/substeps/multi_select_card.h"
#include "widgets/onboarding/substeps/single_select_card.h"
#include "widgets/onboarding/substeps/text_edit_card.h"

#include "models/question_card_option.h"
#include "models/question_response.h"
#include "theme/ui/elegant/question_card/prose_question.h"
#include "theme/ui/elegant/question_card/question_card.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

QList<QuestionCardOption> simpleCardOptions(const Json& config)
{
    QList<QuestionCardOption> options;
    for (const QString& option : SubstepConfig::texts(config, "options")) {
        options.append(QuestionCardOption(option, option));
    }
    return options;
}

std::optional<QString> simpleCardRationale(const Json& config)
{
    const QString rationale = SubstepConfig::text(config, "rationale");
    return rationale.isEmpty() ? std::nullopt : std::optional<QString>(rationale);
}

// Lays `card` out as the only child of `host`.
void simpleCardMount(QWidget* host, QWidget* card)
{
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
}

// Hands one answer on. Copy the callback first: the walker may delete the card inside it.
void simpleCardCommit(const SubstepCommit& onCommit, Json outputs)
{
    const SubstepCommit commit = onCommit;
    if (commit) {
        commit(SubstepResult{std::move(outputs)});
    }
}

} // namespace

SingleSelectCard::SingleSelectCard(SubstepDescriptor descriptor, SubstepCommit onCommit,
                                   QWidget* parent)
    : QWidget(parent)
    , m_onCommit(std::move(onCommit))
{
    const Json& config = descriptor.config;
    QuestionCard::Params params;
    params.kind = QuestionCardKind::radio;
    params.question = SubstepConfig::text(config, "question");
    params.options = simpleCardOptions(config);
    params.rationale = simpleCardRationale(config);
    const QString fallback = SubstepConfig::text(config, "default");
    if (SubstepConfig::texts(config, "options").contains(fallback)) {
        params.initialValue = fallback;
    }
    m_card = new QuestionCard(params, [this](const QuestionResponse& response) {
        if (response.selectedValues().isEmpty()) {
            return;
        }
        simpleCardCommit(m_onCommit,
                         Json{{"picked", response.selectedValues().first().toStdString()}});
    });
    simpleCardMount(this, m_card);
}

MultiSelectCard::MultiSelectCard(SubstepDescriptor descriptor, SubstepCommit onCommit,
                                 QWidget* parent)
    : QWidget(parent)
    , m_onCommit(std::move(onCommit))
{
    const Json& config = descriptor.config;
    QuestionCard::Params params;
    params.kind = QuestionCardKind::multiSelect;
    params.question = SubstepConfig::text(config, "question");
    params.options = simpleCardOptions(config);
    params.rationale = simpleCardRationale(config);
    params.minSelections = SubstepConfig::integer(config, "minSelections");
    params.maxSelections = SubstepConfig::integer(config, "maxSelections");
    m_card = new QuestionCard(params, [this](const QuestionResponse& response) {
        if (response.selectedValues().isEmpty()) {
            return;
        }
        Json picked = Json::array();
        for (const QString& value : response.selectedValues()) {
            picked.push_back(value.toStdString());
        }
        simpleCardCommit(m_onCommit, Json{{"picked", std::move(picked)}});
    });
    simpleCardMount(this, m_card);
}

TextEditCard::TextEditCard(SubstepDescriptor descriptor, SubstepCommit onCommit, QWidget* parent)
    : QWidget(parent)
    , m_onCommit(std::move(onCommit))
{
    setObjectName(QStringLiteral("text-edit-") + descriptor.substepId);
    const Json& config = descriptor.config;
    ProseQuestion::Params params;
    params.question = SubstepConfig::text(config, "question");
    params.rationale = simpleCardRationale(config);
    params.placeholder = SubstepConfig::text(config, "placeholder",
                                             QString::fromUtf8(ProseQuestion::kDefaultPlaceholder));
    params.minLines = static_cast<int>(SubstepConfig::integer(config, "minLines").value_or(3));
    params.maxLines = static_cast<int>(SubstepConfig::integer(config, "maxLines").value_or(6));
    params.maxLines = std::max(params.maxLines, params.minLines);
    params.draft = SubstepConfig::text(config, "draft");
    m_card = new ProseQuestion(params, [this](const QuestionResponse& response) {
        const QString text = response.freeText().value_or(QString()).trimmed();
        if (text.isEmpty()) {
            return;
        }
        simpleCardCommit(m_onCommit, Json{{"text", text.toStdString()}});
    });
    simpleCardMount(this, m_card);
}
