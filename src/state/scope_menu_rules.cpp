#include "state/scope_menu_rules.h"

#include <QSet>

#include <algorithm>

QList<Subject> ScopeMenuRules::alphabetical(const QList<Subject>& subjects)
{
    QList<Subject> sorted = subjects;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Subject& a, const Subject& b) {
        return a.name().toLower().compare(b.name().toLower(), Qt::CaseSensitive) < 0;
    });
    return sorted;
}

QString ScopeMenuRules::categorySingular(const QString& category)
{
    const QString upper = category.toUpper();
    if (upper == QLatin1String("REGION")) {
        return QStringLiteral("constituency");
    }
    if (upper == QLatin1String("ORGANIZATION")) {
        return QStringLiteral("branch");
    }
    if (upper == QLatin1String("PLACE")) {
        return QStringLiteral("site");
    }
    if (upper == QLatin1String("FARM")) {
        return QStringLiteral("farm");
    }
    return QStringLiteral("place");
}

QString ScopeMenuRules::categoryPluralTitle(const QString& category)
{
    const QString singular = categorySingular(category);
    QString plural;
    if (singular.endsWith(QLatin1Char('y'))) {
        plural = singular.chopped(1) + QStringLiteral("ies");
    } else if (singular.endsWith(QLatin1String("ch"))) {
        plural = singular + QStringLiteral("es");
    } else {
        plural = singular + QLatin1Char('s');
    }
    return plural.left(1).toUpper() + plural.mid(1);
}

ScopeMenuRules::Groups ScopeMenuRules::groupByCategory(const QList<Subject>& sortedSubjects)
{
    Groups groups;
    for (const Subject& subject : sortedSubjects) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& g) { return g.first == subject.category(); });
        if (group == groups.end()) {
            groups.append({subject.category(), {subject}});
        } else {
            group->second.append(subject);
        }
    }
    return groups;
}

QString ScopeMenuRules::headerLabel(const QStringList& categories)
{
    if (categories.isEmpty()) {
        return QStringLiteral("What you run");
    }
    if (categories.size() == 1) {
        return QStringLiteral("Pick a ") + categorySingular(categories.first());
    }
    return QStringLiteral("Pick a place you run");
}

QString ScopeMenuRules::addAnotherLabel(const QList<Subject>& subjects)
{
    QSet<QString> distinct;
    for (const Subject& subject : subjects) {
        distinct.insert(subject.category().toUpper());
    }
    if (distinct.size() > 1) {
        return QStringLiteral("Add another place you run");
    }
    const QString category = subjects.isEmpty() ? QString() : subjects.first().category();
    return QStringLiteral("Add another ") + categorySingular(category);
}
