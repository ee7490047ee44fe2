#include "models/substep_answer_type.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::array<std::pair<const char*, SubstepAnswerType>, 8> kSubstepAnswerWires{{
    {"single-select", SubstepAnswerType::singleSelect},
    {"multi-select", SubstepAnswerType::multiSelect},
    {"text", SubstepAnswerType::text},
    {"oauth", SubstepAnswerType::oauth},
    {"file-upload", SubstepAnswerType::fileUpload},
    {"api-key-paste", SubstepAnswerType::apiKeyPaste},
    {"goal-proposal", SubstepAnswerType::goalProposal},
    {"strategy-proposal", SubstepAnswerType::strategyProposal},
}};

} // namespace

SubstepAnswerType SubstepAnswerTypes::fromWire(const QString& wire)
{
    for (const auto& [name, type] : kSubstepAnswerWires) {
        if (wire == QLatin1String(name)) {
            return type;
        }
    }
    throw std::invalid_argument("Unknown sub-step answer type: " + wire.toStdString());
}
