#pragma once

#include "models/canonical_constituency.h"
#include "models/subject.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <memory>
#include <optional>

class ElegantSelect;
class ElegantTextField;
class ScopeContextViewModel;
class QVBoxLayout;

// Picks a constituency from the service's catalogue (country "IN" or "US", optional state and
// level filters, a name search on every keystroke), or enters a custom one by name. Closes with
// the subject the service created. A reply of an older search never replaces a newer one.
class CanonicalPickerDialog final : public QWidget {
    Q_OBJECT
public:
    CanonicalPickerDialog(ScopeContextViewModel& scope, QWidget* parent = nullptr);
    ~CanonicalPickerDialog() override;

    // Runs the dialog over the window of `context`; nothing when cancelled.
    [[nodiscard]] static QCoro::Task<std::optional<Subject>> show(QWidget* context,
                                                                  ScopeContextViewModel& scope);

    [[nodiscard]] const QString& country() const { return m_country; }
    [[nodiscard]] const std::optional<QString>& stateFilter() const { return m_state; }
    [[nodiscard]] const std::optional<QString>& levelFilter() const { return m_level; }
    [[nodiscard]] bool isSearching() const { return m_search.isPending(); }
    [[nodiscard]] bool isCustomMode() const { return m_custom; }
    [[nodiscard]] bool isAdding() const { return m_adding; }
    [[nodiscard]] const QList<CanonicalConstituency>& results() const { return m_results; }
    [[nodiscard]] ElegantTextField* nameField() const { return m_nameField; }
    [[nodiscard]] ElegantTextField* stateField() const { return m_stateField; }
    [[nodiscard]] ElegantTextField* levelField() const { return m_levelField; }
    [[nodiscard]] ElegantTextField* customField() const { return m_customField; }

    void setCountry(const QString& country);
    void setCustomMode(bool custom);
    QCoro::Task<void> runSearch();
    QCoro::Task<void> pick(CanonicalConstituency entry);
    QCoro::Task<void> submitCustom();
    // The second line of a result: the non-empty state, district and level joined by " · ".
    [[nodiscard]] static QString detailLine(const CanonicalConstituency& entry);

Q_SIGNALS:
    void finished(const std::optional<Subject>& subject);

private:
    void rebuild();
    void rebuildResults();
    void close(std::optional<Subject> subject);

    ScopeContextViewModel* m_scope;
    QString m_country = QStringLiteral("IN");
    std::optional<QString> m_state;
    std::optional<QString> m_level;
    bool m_custom = false;
    bool m_adding = false;
    QList<CanonicalConstituency> m_results;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_resultsSlot = nullptr;
    ElegantTextField* m_nameField = nullptr;
    ElegantTextField* m_stateField = nullptr;
    ElegantTextField* m_levelField = nullptr;
    ElegantTextField* m_customField = nullptr;
    QPointer<QWidget> m_searchBody;
    // The search under way; last, so that it ends first.
    PendingRequest m_search;
};

// Adds an operated subject of any other category by name. Closes with the created subject.
class DiscoveredAddDialog final : public QWidget {
    Q_OBJECT
public:
    DiscoveredAddDialog(ScopeContextViewModel& scope, QString category, QWidget* parent = nullptr);

    [[nodiscard]] static QCoro::Task<std::optional<Subject>>
    show(QWidget* context, ScopeContextViewModel& scope, QString category);

    // "ORGANIZATION" "branch", "PLACE" "site", "FARM" "farm", anything else "place" (after
    // upper-casing).
    [[nodiscard]] static QString singular(const QString& category);
    [[nodiscard]] ElegantTextField* nameField() const { return m_name; }
    [[nodiscard]] bool isAdding() const { return m_adding; }
    QCoro::Task<void> submit();

Q_SIGNALS:
    void finished(const std::optional<Subject>& subject);

private:
    void refreshButtons();

    ScopeContextViewModel* m_scope;
    QString m_category;
    ElegantTextField* m_name = nullptr;
    QWidget* m_cancel = nullptr;
    QWidget* m_add = nullptr;
    bool m_adding = false;
};
