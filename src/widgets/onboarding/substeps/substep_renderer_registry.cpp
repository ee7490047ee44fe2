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

using Builder = QWidget* (*)(const SubstepDescriptor&, SubstepCommit, const SubstepCalls&);

template <class Card>
QWidget* registryBuild(const SubstepDescriptor& descriptor, SubstepCommit commit,
                       const SubstepCalls&)
{
    return new Card(descriptor, std::move(commit));
}

QWidget* registryOauth(const SubstepDescriptor& descriptor, SubstepCommit commit,
                       const SubstepCalls& calls)
{
    return new OauthSubstepCard(descriptor, std::move(commit), calls.fetchConnections);
}

QWidget* registryFileUpload(const SubstepDescriptor& descriptor, SubstepCommit commit,
                            const SubstepCalls& calls)
{
    return new FileUploadCard(descriptor, std::move(commit), calls.upload);
}

QWidget* registryStandIn(const SubstepDescriptor& descriptor, SubstepCommit commit)
{
    return new SubstepStandInCard(descriptor, std::move(commit));
}

constexpr std::array<std::pair<SubstepAnswerType, Builder>, 8> kRegistryBuilders{{
    {SubstepAnswerType::singleSelect, &registryBuild<SingleSelectCard>},
    {SubstepAnswerType::multiSelect, &registryBuild<MultiSelectCard>},
    {SubstepAnswerType::text, &registryBuild<TextEditCard>},
    {SubstepAnswerType::oauth, &registryOauth},
    {SubstepAnswerType::fileUpload, &registryFileUpload},
    {SubstepAnswerType::apiKeyPaste, &registryBuild<ApiKeyPasteCard>},
    {SubstepAnswerType::goalProposal, &registryBuild<OnboardingSubsteps::GoalProposalCard>},
    {SubstepAnswerType::strategyProposal, &registryBuild<StrategyProposalSubstepCard>},
}};

} // namespace

QWidget* SubstepRendererRegistry::build(const SubstepDescriptor& descriptor, SubstepCommit onCommit,
                                        const SubstepCalls& calls)
{
    for (const auto& [type, builder] : kRegistryBuilders) {
        if (type == descriptor.answerType) {
            return builder(descriptor, std::move(onCommit), calls);
        }
    }
    return registryStandIn(descriptor, std::move(onCommit));
}
