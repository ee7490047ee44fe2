#pragma once

#include "models/skill_catalog_item.h"
#include "state/profile/what_i_make_controller.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <memory>
#include <optional>

class ElegantSwitch;
class SetupListPage;

// "What I can make": the assistant's skills grouped by category, each switched on or off. A
// switch change shows at once, locks that skill's switch while it is under way and goes back,
// with one toast, when the service refuses it; other skills change in parallel.
class WhatIMakePage final : public QWidget {
    Q_OBJECT
public:
    // Takes the controller over.
    explicit WhatIMakePage(std::unique_ptr<WhatIMakeController> controller,
                           QWidget* parent = nullptr);
    ~WhatIMakePage() override;

    QCoro::Task<void> load();
    QCoro::Task<void> toggle(QString key);

    [[nodiscard]] bool isLoading() const { return m_controller->isLoading(); }
    [[nodiscard]] const std::optional<QString>& error() const { return m_controller->error(); }
    [[nodiscard]] const QList<SkillCatalogItem>& skills() const { return m_controller->skills(); }
    [[nodiscard]] const QSet<QString>& pendingKeys() const { return m_controller->pendingKeys(); }
    // The switch of a skill's card while it is built, else null.
    [[nodiscard]] ElegantSwitch* switchFor(const QString& key) const;
    [[nodiscard]] bool canManage() const;

    // The categories in the order of their first skill, each with its skills' indexes.
    [[nodiscard]] static QList<std::pair<QString, QList<int>>>
    groupByCategory(const QList<SkillCatalogItem>& skills);
    // The first UTF-16 unit upper-cased, the rest unchanged.
    [[nodiscard]] static QString categoryLabel(const QString& category);

private:
    // The list rows of the data now.
    void rebuild();
    void refreshSwitch(const QString& key);
    [[nodiscard]] QWidget* buildRow(int index);
    [[nodiscard]] QWidget* buildSkillCard(const SkillCatalogItem& skill);

    std::unique_ptr<WhatIMakeController> m_controller;
    // One entry per list row: a category label (skill -1) or a skill card.
    struct Row {
        QString label;
        int skill = -1;
    };
    QList<Row> m_rows;
    QHash<QString, QPointer<ElegantSwitch>> m_switches;
    QPointer<SetupListPage> m_page;
};
