#include "models/question_card_rules.h"

#include <QSet>

namespace {
std::optional<QString> trimmedOrNone(const QString& text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return trimmed;
}
} // namespace

qint64 QuestionCardRules::effectiveMin(std::optional<qint64> minSelections)
{
    return minSelections.value_or(1);
}

bool QuestionCardRules::multiSelectCanSubmit(qsizetype picked, std::optional<qint64> minSelections,
                                             bool allowFreeText, const QString& otherText)
{
    if (picked >= effectiveMin(minSelections)) {
        return true;
    }
    return allowFreeText && !otherText.trimmed().isEmpty();
}

QString QuestionCardRules::multiSelectHint(qsizetype picked, std::optional<qint64> minSelections,
                                           std::optional<qint64> maxSelections)
{
    if (maxSelections && picked > *maxSelections) {
        return QStringLiteral("Picked %1. The AI suggested up to %2 — you can still continue.")
            .arg(picked)
            .arg(*maxSelections);
    }
    const qint64 min = effectiveMin(minSelections);
    if (picked >= min) {
        return {};
    }
    if (!minSelections || *minSelections == 1) {
        return QStringLiteral("Pick at least one to continue.");
    }
    return QStringLiteral("Pick at least %1 to continue.").arg(min);
}

bool QuestionCardRules::radioCanSubmit(const std::optional<QString>& picked, bool allowFreeText,
                                       const QString& otherText)
{
    return picked.has_value() || (allowFreeText && !otherText.trimmed().isEmpty());
}

bool QuestionCardRules::proseCanSubmit(bool allowEmpty, const QString& text)
{
    return allowEmpty || !text.trimmed().isEmpty();
}

QuestionResponse QuestionCardRules::choiceResponse(const QStringList& picked,
                                                   const QString& otherText)
{
    return QuestionResponse(picked, trimmedOrNone(otherText), std::nullopt);
}

QuestionResponse QuestionCardRules::proseResponse(const QString& text)
{
    return QuestionResponse({}, text.trimmed(), std::nullopt);
}

QuestionResponse QuestionCardRules::confirmationResponse(bool confirmed)
{
    return QuestionResponse({}, std::nullopt, confirmed);
}

QList<QuestionCardOption>
QuestionCardRules::distinctOptions(const QList<QuestionCardOption>& options)
{
    QList<QuestionCardOption> distinct;
    QSet<QString> seen;
    for (const QuestionCardOption& option : options) {
        if (!seen.contains(option.value())) {
            seen.insert(option.value());
            distinct.append(option);
        }
    }
    return distinct;
}

std::optional<QString>
QuestionCardRules::initialRadioPick(const QList<QuestionCardOption>& options,
                                    const std::optional<QString>& initialValue)
{
    if (!initialValue) {
        return std::nullopt;
    }
    for (const QuestionCardOption& option : options) {
        if (option.value() == *initialValue) {
            return initialValue;
        }
    }
    return std::nullopt;
}
