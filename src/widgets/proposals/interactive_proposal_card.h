#pragma once

#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "widgets/proposals/proposal_field_schema.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

// The phase of an editable proposal card; cards start in editing and enter no other phase.
enum class InteractiveProposalState { editing };

// The shell of every editable proposal: the heading row (with an optional trailing control),
// an optional large title with a short accent bar, what the agent heard the user say, an
// optional badge, one block per schema field (label in capitals, optional description, the
// field's control, its error) and an optional column after the fields; all on the design
// system's card (padding 20, standard elevation, radius 6). Keeps no state: the kind's card
// state builds it anew whenever something changes.
class InteractiveProposalCard final : public ElegantCard {
    Q_OBJECT
public:
    struct Config {
        QList<ProposalFieldSchema> schema = {};
        QString heading = {};
        QString heardText = {};
        // Field key to error message.
        QHash<QString, QString> fieldErrors = {};
        // Each taken over when given.
        QWidget* badge = nullptr;
        QWidget* afterFields = nullptr;
        QWidget* headingTrailing = nullptr;
        QString heroTitle = {};
    };

    static constexpr double kPadding = 20;

    explicit InteractiveProposalCard(Config config, QWidget* parent = nullptr);

    [[nodiscard]] QString heading() const { return m_heading; }
    [[nodiscard]] QString heroTitle() const { return m_heroTitle; }
    // The keys of the field blocks shown, in order.
    [[nodiscard]] QStringList fieldKeys() const { return m_keys; }
    // The block of `key` (label, description, control, error), or null.
    [[nodiscard]] QWidget* fieldBlock(const QString& key) const;

private:
    QString m_heading;
    QString m_heroTitle;
    QStringList m_keys;
    QHash<QString, QPointer<QWidget>> m_blocks;
};
