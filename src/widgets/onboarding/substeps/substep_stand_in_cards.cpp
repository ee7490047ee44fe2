#include "widgets/onboarding/substeps/substep_stand_in_card.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;

// The card frame of a stand-in: heading, line, right-aligned skip button.
PrimaryButton* standInFrame(QWidget* host, const QString& heading, const QString& line,
                            std::function<void()> onSkip)
{
    auto* card = new ElegantCard;
    QVBoxLayout* body = card->bodyLayout();
    body->setSpacing(ZoomScope::pxi(host, 12));
    auto* title = new StyledTextLabel(heading, AppTheme::headlineSmall,
                                      [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    title->setWordWrap(true);
    body->addWidget(title);
    auto* text = new StyledTextLabel(line, AppTheme::bodyMedium,
                                     [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    text->setWordWrap(true);
    body->addWidget(text);
    auto* skip = new PrimaryButton(QStringLiteral("Skip for now"), std::move(onSkip));
    skip->setAccessibleName(QStringLiteral("Skip for now"));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(skip);
    body->addLayout(row);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    return skip;
}

QString standInHeading(const Json& config, const QString& fallback)
{
    const QString question = SubstepConfig::text(config, "question");
    if (!question.trimmed().isEmpty()) {
        return question;
    }
    const QString title = SubstepConfig::text(config, "title");
    return title.trimmed().isEmpty() ? fallback : title;
}

QString standInFallback(SubstepAnswerType type)
{
    switch (type) {
    case SubstepAnswerType::oauth:
        return QStringLiteral("Connect an account");
    case SubstepAnswerType::fileUpload:
        return QStringLiteral("Upload a file");
    case SubstepAnswerType::apiKeyPaste:
        return QStringLiteral("Paste an API key");
    case SubstepAnswerType::strategyProposal:
        return QStringLiteral("Your proposed strategy");
    default:
        return QStringLiteral("This step");
    }
}

} // namespace

SubstepStandInCard::SubstepStandInCard(SubstepDescriptor descriptor, SubstepCommit onCommit,
                                       QWidget* parent)
    : QWidget(parent)
    , m_onCommit(std::move(onCommit))
{
    setObjectName(QStringLiteral("substep-stand-in-") + descriptor.substepId);
    const SubstepAnswerType type = descriptor.answerType;
    m_skip = standInFrame(
        this, standInHeading(descriptor.config, standInFallback(type)),
        QStringLiteral("This step arrives in a later version of the app. Skip it for now; you "
                       "can set it up later from your settings."),
        [this, type] {
            const SubstepCommit commit = m_onCommit;
            if (commit) {
                commit(SubstepResult{skipOutputs(type)});
            }
        });
}

Json SubstepStandInCard::skipOutputs(SubstepAnswerType type)
{
    if (type == SubstepAnswerType::strategyProposal) {
        return Json{{"acceptedStrategyIds", Json::array()}, {"skipped", true}};
    }
    return Json{{"skipped", true}};
}
