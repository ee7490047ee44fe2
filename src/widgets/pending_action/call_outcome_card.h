#pragma once

#include <nlohmann/json.hpp>

#include <functional>

class QWidget;

// The outcome of a phone call placed for a decision draft: a card outlined in the tone of how
// the call went, its title, one line of outcome (with a progress mark while the call is being
// dialled), an optional diagnostic, and the transcript behind "Show what was said". Built
// afresh from the call map and the clock on every showing. `transcriptExpanded` is the host's
// flag; `toggleTranscript` flips it.
[[nodiscard]] QWidget* buildCallOutcomeCard(const nlohmann::ordered_json& call,
                                            bool transcriptExpanded,
                                            std::function<void()> toggleTranscript);
