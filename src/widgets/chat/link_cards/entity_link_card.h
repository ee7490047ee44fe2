#pragma once

#include "services/link_classifier.h"
#include "theme/app_icons.h"

#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

// What the entity card shows of a fetched record.
struct EntityLinkSummary {
    QString name;
    QString description;
};

// The card of a link to a record of the application (a task, a goal, a note…). It fetches the
// record when created: a skeleton row while fetching, then a row with the kind's icon, the
// record's name (else the link's label) and its description, whose tap pushes the link onto
// the router; when the fetch fails or finds nothing, the label as a plain link.
class EntityLinkCard final : public QWidget {
    Q_OBJECT
public:
    // Gives the record's summary, nothing when there is none; may throw.
    using Fetcher =
        std::function<QCoro::Task<std::optional<EntityLinkSummary>>(LinkKind kind, QString id)>;
    // The process-wide fetcher; an empty one restores the default.
    static void setFetcher(Fetcher fetcher);

    enum class State { loading, loaded, failed };

    EntityLinkCard(LinkKind kind, QString entityId, QString url, QString label,
                   QWidget* parent = nullptr);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] static AppIcon iconFor(LinkKind kind);
    [[nodiscard]] QWidget* row() const { return m_row; }

Q_SIGNALS:
    void stateChanged(EntityLinkCard::State state);

private:
    void showRow(QWidget* row);
    void showSkeleton();
    void showLoaded(const EntityLinkSummary& summary);
    void showFallback();
    QCoro::Task<void> fetch();

    LinkKind m_kind;
    QString m_entityId;
    QString m_url;
    QString m_label;
    State m_state = State::loading;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_row = nullptr;
};
