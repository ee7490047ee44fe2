#pragma once

#include "models/skill_catalog_item.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class ElegantSwitch;
class SetupListPage;

// "What I can make": the assistant's skills grouped by category, each switched on or off. A
// switch change shows at once, locks that skill's switch while it is under way and goes back,
// with one toast, when the service refuses it; other skills change in parallel.
class WhatIMakePage final : public QWidget {
    Q_OBJECT
public:
    explicit WhatIMakePage(QWidget* parent = nullptr);
    ~WhatIMakePage() override;

    QCoro::Task<void> load();
    QCoro::Task<void> toggle(QString key);

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const QList<SkillCatalogItem>& skills() const { return m_skills; }
    [[nodiscard]] const QSet<QString>& pendingKeys() const { return m_pending; }
    // The switch of a skill's card while it is built, else null.
    [[nodiscard]] ElegantSwitch* switchFor(const QString& key) const;
    [[nodiscard]] bool canManage() const;

    // The categories in the order of their first skill, each with its skills' indexes.
    [[nodiscard]] static QList<std::pair<QString, QList<int>>>
    groupByCategory(const QList<SkillCatalogItem>& skills);
    // The first UTF-16 unit upper-cased, the rest unchanged.
    [[nodiscard]] static QString categoryLabel(const QString& category);

private:
    void rebuild();
    void refreshSwitch(const QString& key);
    [[nodiscard]] QWidget* buildRow(int index);
    [[nodiscard]] QWidget* buildSkillCard(const SkillCatalogItem& skill);

    QList<SkillCatalogItem> m_skills;
    bool m_loading = true;
    std::optional<QString> m_error;
    QSet<QString> m_pending;
    // One entry per list row: a category label (skill -1) or a skill card.
    struct Row {
        QString label;
        int skill = -1;
    };
    QList<Row> m_rows;
    QHash<QString, QPointer<ElegantSwitch>> m_switches;
    QPointer<SetupListPage> m_page;
};
