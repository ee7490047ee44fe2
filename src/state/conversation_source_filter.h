#pragma once

#include "models/api_enums.h"

#include <QList>
#include <QString>

#include <optional>

// What the conversation list can be filtered by: the sources a user can pick, in the order the
// filter offers them, and the "source" query value of a selection.
class ConversationSourceFilter final {
public:
    ConversationSourceFilter() = delete;

    struct Option {
        ConversationSource source;
        // "assets/icons/<name>.svg".
        QString iconAsset;
        QString label;
    };

    // The eight offered sources, in their fixed order.
    [[nodiscard]] static const QList<Option>& options();
    // The option of `source`; nothing for a source the filter does not offer.
    [[nodiscard]] static std::optional<Option> optionFor(ConversationSource source);
    // The wire names of `selected` joined by "," in the given (selection) order; nothing when
    // the selection is empty.
    [[nodiscard]] static std::optional<QString>
    queryValue(const QList<ConversationSource>& selected);
};
