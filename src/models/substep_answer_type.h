#pragma once

#include <QString>

// The inline renderers of a module beat, by the beat's "answerType" wire value.
enum class SubstepAnswerType {
    singleSelect,
    multiSelect,
    text,
    oauth,
    fileUpload,
    apiKeyPaste,
    goalProposal,
    strategyProposal,
};

namespace SubstepAnswerTypes {

// The value of an exact wire value ("single-select", ...). Any other text, one differing only
// in case or hyphens included, throws std::invalid_argument naming the text.
[[nodiscard]] SubstepAnswerType fromWire(const QString& wire);

} // namespace SubstepAnswerTypes
