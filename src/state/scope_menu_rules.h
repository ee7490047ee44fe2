#pragma once

#include "models/subject.h"

#include <QList>
#include <QString>

#include <utility>

// The ordering and wording shared by the scope column and the scope switcher.
class ScopeMenuRules final {
public:
    ScopeMenuRules() = delete;

    // Categories in the order of their first subject, each with its subjects in the given order.
    using Groups = QList<std::pair<QString, QList<Subject>>>;

    // Sorted by the lower-cased name, plain code-unit order; equal names keep their order.
    [[nodiscard]] static QList<Subject> alphabetical(const QList<Subject>& subjects);
    // Compared in capitals: "REGION" constituency, "ORGANIZATION" branch, "PLACE" site, "FARM"
    // farm, anything else (also empty) place.
    [[nodiscard]] static QString categorySingular(const QString& category);
    // The plural of the singular noun, first letter in capitals ("Sites", "Branches").
    [[nodiscard]] static QString categoryPluralTitle(const QString& category);
    // Grouped by the category text as written ("farm" and "FARM" are two groups).
    [[nodiscard]] static Groups groupByCategory(const QList<Subject>& sortedSubjects);
    // "What you run" for none, "Pick a <noun>" for one, "Pick a place you run" for several.
    [[nodiscard]] static QString headerLabel(const QStringList& categories);
    // "Add another place you run" when the categories, in capitals, differ; else "Add another "
    // and the one category's noun ("Add another place" without subjects).
    [[nodiscard]] static QString addAnotherLabel(const QList<Subject>& subjects);
};
