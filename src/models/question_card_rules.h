#pragma once

#include "models/question_card_option.h"
#include "models/question_response.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// When each kind of question card may be submitted, the multi-select hint, and the response
// each kind builds. Free text is always judged and reported trimmed.
class QuestionCardRules final {
public:
    QuestionCardRules() = delete;

    // The least number of picks: `minSelections`, or 1 when none.
    [[nodiscard]] static qint64 effectiveMin(std::optional<qint64> minSelections);

    // The suggested maximum never blocks.
    [[nodiscard]] static bool multiSelectCanSubmit(qsizetype picked,
                                                   std::optional<qint64> minSelections,
                                                   bool allowFreeText, const QString& otherText);
    // The hint under the pills, from the number of picks alone; empty when there is none.
    [[nodiscard]] static QString multiSelectHint(qsizetype picked,
                                                 std::optional<qint64> minSelections,
                                                 std::optional<qint64> maxSelections);
    [[nodiscard]] static bool radioCanSubmit(const std::optional<QString>& picked,
                                             bool allowFreeText, const QString& otherText);
    [[nodiscard]] static bool proseCanSubmit(bool allowEmpty, const QString& text);

    // The picks in order and the trimmed "Other" text (none when blank).
    [[nodiscard]] static QuestionResponse choiceResponse(const QStringList& picked,
                                                         const QString& otherText);
    // The trimmed text; an allowed empty answer reports the empty text, not none.
    [[nodiscard]] static QuestionResponse proseResponse(const QString& text);
    [[nodiscard]] static QuestionResponse confirmationResponse(bool confirmed);

    // The options with distinct values: a later option repeating a value is left out, since a
    // pill is identified by its value.
    [[nodiscard]] static QList<QuestionCardOption>
    distinctOptions(const QList<QuestionCardOption>& options);
    // `initialValue` when some option has exactly that value, else none.
    [[nodiscard]] static std::optional<QString>
    initialRadioPick(const QList<QuestionCardOption>& options,
                     const std::optional<QString>& initialValue);
};
