#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The answer a question card reports, the only thing it hands out. Immutable.
class QuestionResponse final {
public:
    QuestionResponse() = default;
    QuestionResponse(QStringList selectedValues, std::optional<QString> freeText,
                     std::optional<bool> confirmed)
        : m_selectedValues(std::move(selectedValues))
        , m_freeText(std::move(freeText))
        , m_confirmed(confirmed)
    {
    }

    // The values of the picked options in the order the user picked them; empty for written
    // and yes/no answers.
    [[nodiscard]] const QStringList& selectedValues() const { return m_selectedValues; }
    // The typed answer trimmed of surrounding white space; none when nothing was typed (a
    // written answer allowed to be empty reports the empty text instead).
    [[nodiscard]] const std::optional<QString>& freeText() const { return m_freeText; }
    // Set only by a yes/no card.
    [[nodiscard]] std::optional<bool> confirmed() const { return m_confirmed; }

    [[nodiscard]] bool operator==(const QuestionResponse&) const = default;

private:
    QStringList m_selectedValues;
    std::optional<QString> m_freeText;
    std::optional<bool> m_confirmed;
};
