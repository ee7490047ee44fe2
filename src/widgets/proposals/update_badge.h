#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class StyledTextLabel;

// The kind's noun and the verb of an UpdateBadge.
struct UpdateBadgeWording {
    QString noun = QStringLiteral("goal");
    QString verb = QStringLiteral("update");
};

// Tells the user that a proposal changes an item they already have: a small blue info icon and,
// in 14 px weight 500 secondary, "I found "<name>" already — I'll update it in place." or, with
// no name (or a blank one), "I found this <noun> already — I'll update it in place.". The noun
// names the card's kind ("goal", "stream", "rule", "widget"); a card may say another verb
// ("refresh").
class UpdateBadge final : public QWidget {
    Q_OBJECT
public:
    using Wording = UpdateBadgeWording;

    explicit UpdateBadge(const std::optional<QString>& existingName, Wording wording = {},
                         QWidget* parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }

    [[nodiscard]] static QString textFor(const std::optional<QString>& existingName,
                                         const Wording& wording);

private:
    QString m_text;
};
