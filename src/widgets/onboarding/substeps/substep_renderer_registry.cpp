#include "widgets/onboarding/substeps/substep_renderer_registry.h"

#include "widgets/onboarding/substeps/api_key_paste_card.h"
#include "widgets/onboarding/substeps/file_upload_card.h"
#include "widgets/onboarding/substeps/goal_proposal_card.h"
#include "widgets/onboarding/substeps/multi_select_card.h"
#include "widgets/onboarding/substeps/oauth_substep_card.h"
#include "widgets/onboarding/substeps/single_select_card.h"
#include "widgets/onboarding/substeps/strategy_proposal_substep_card.h"
#include "widgets/onboarding/substeps/substep_stand_in_card.h"
#include "widgets/onboarding/substeps/text_edit_card.h"

#include <array>
#include <utility>

namespace {

using Builder = QWidget* (*)(const SubstepDescriptor&, SubstepCommit);

template <class Card>
QWidget* registryBuild(const SubstepDescriptor& descriptor, SubstepCommit commit)
{
    return new Card(descriptor, std::move(commit));
}

QWidget* registryStandIn(const SubstepDescriptor& descriptor, SubstepCommit commit)
{
    return new SubstepStandInCard(descriptor, std::move(commit));
}

constexpr std::array<std::pair<SubstepAnswerType, Builder>, 8> kRegistryBuilders{{
    {SubstepAnswerType::singleSelect, &registryBuild<SingleSelectCard>},
    {SubstepAnswerType::multiSelect, &registryBuild<MultiSelectCard>},
    {SubstepAnswerType::text, &registryBuild<TextEditCard>},
    {SubstepAnswerType::oauth, &registryBuild<OauthSubstepCard>},
    {SubstepAnswerType::fileUpload, &registryBuild<FileUploadCard>},
    {SubstepAnswerType::apiKeyPaste, &registryBuild<ApiKeyPasteCard>},
    {SubstepAnswerType::goalProposal, &registryBuild<OnboardingSubsteps::GoalProposalCard>},
    {SubstepAnswerType::strategyProposal, &registryBuild<StrategyProposalSubstepCard>},
}};

} // namespace

QWidget* SubstepRendererRegistry::build(const SubstepDescriptor& descriptor, SubstepCommit onCommit)
{
    for (const auto& [type, builder] : kRegistryBuilders) {
        if (type == descriptor.answerType) {
            return builder(descriptor, std::move(onCommit));
        }
    }
    return registryStandIn(descriptor, std::move(onCommit));
}
