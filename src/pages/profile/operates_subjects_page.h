#pragma once

#include "models/subject.h"
#include "state/profile/operates_subjects_controller.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ScopeContextViewModel;
class ScreenFrame;
class QVBoxLayout;

// "What you run": the operated subjects of the root scope holder, sorted by name and grouped by
// their category as sent, each renamed or removed in place; new ones come from the two add
// dialogs. Keeps no list of its own: it rebuilds whenever the holder notifies.
class OperatesSubjectsPage final : public QWidget {
    Q_OBJECT
public:
    // What the page opens; empty members take the dialogs.
    struct Environment {
        std::function<QCoro::Task<std::optional<Subject>>(QWidget* context, QString category)>
            openAdd;
        // The page's reads and writes over `scope` (the builder's; empty: a controller of its
        // own).
        std::function<std::unique_ptr<OperatesSubjectsController>()> controller;
    };

    explicit OperatesSubjectsPage(ScopeContextViewModel& scope, Environment environment = {},
                                  QWidget* parent = nullptr);
    ~OperatesSubjectsPage() override;

    [[nodiscard]] bool isLoading() const { return m_subjects->isLoading(); }
    QCoro::Task<void> reload();
    QCoro::Task<void> openAddFlow(std::optional<QString> category = std::nullopt);
    QCoro::Task<void> renameSubject(Subject subject, QString text);
    QCoro::Task<void> removeSubject(Subject subject);

    // "constituency", "branch", "site", "farm", else "place" (after upper-casing).
    [[nodiscard]] static QString categorySingular(const QString& category);
    // "CONSTITUENCYS": the singular capitalised, an "s", all upper case.
    [[nodiscard]] static QString groupHeading(const QString& category);
    [[nodiscard]] static bool isCanonicalCategory(const QString& category);
    // Sorted by lower-cased name, then grouped by the category text exactly as received, in
    // the order of each group's first member.
    [[nodiscard]] static QList<std::pair<QString, QList<Subject>>>
    groupByCategory(const QList<Subject>& subjects);

private:
    void rebuild();

    ScopeContextViewModel* m_scope;
    Environment m_env;
    // The reads and writes of the subjects; the page's child.
    OperatesSubjectsController* m_subjects = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
    ScreenFrame* m_frame = nullptr;
};
