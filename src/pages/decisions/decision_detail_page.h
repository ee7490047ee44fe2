#pragma once

#include "pages/decisions/widgets/decision_scope_picker.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/kit/phase_binding.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class DecisionDetailController;
class PageStates;
class ScreenFrame;
class SingleEntityScreenContext;

// One standing rule at "/decisions/:id": its status, condition, scope, response options,
// importance and alert switch, all editable by a user who may change rules, then how it fired
// lately and where it came from.
class DecisionDetailPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<DecisionDetailController> controller;
        bool canManage = true;
        DecisionSubjectsLoader loadSubjects;
        // Replaces the location ("/decisions" after a delete or from the not-found state).
        std::function<void(const QString& location)> replaceLocation;
        // Where the page publishes its screen context, and its route path.
        ScreenContextRegistrar::Lookup screenContext;
        QString routePath;
    };

    explicit DecisionDetailPage(Environment environment, QWidget* parent = nullptr);
    ~DecisionDetailPage() override;

    [[nodiscard]] DecisionDetailController& controller() const { return *m_env.controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] const SingleEntityScreenContext* screenContext() const
    {
        return m_screenContext.get();
    }
    [[nodiscard]] bool isEditingCondition() const { return m_editingCondition; }
    [[nodiscard]] ElegantTextField* conditionField() const { return m_conditionField; }

    void startEditingCondition();
    void cancelEditingCondition();
    QCoro::Task<void> saveCondition();
    // Opens the option sheet for the option at `index`, or to add one.
    QCoro::Task<void> openActionEditor(std::optional<qsizetype> index);
    // Asks, then deletes the rule.
    QCoro::Task<void> deleteRule();

private:
    void refresh();
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildHeroCard();
    [[nodiscard]] QWidget* buildImportanceSection();
    [[nodiscard]] QWidget* buildReachMeSection();
    [[nodiscard]] QWidget* buildExecutionsSection();
    [[nodiscard]] QWidget* buildProvenanceFooter();

    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    PhaseSource m_phases;
    // The condition editor is open (the page's own interface state; its text lives below).
    bool m_editingCondition = false;
    QString m_conditionDraft;
    QPointer<ElegantTextField> m_conditionField;
    // Set while the part is built for an editor just opened, which then takes the focus.
    bool m_focusConditionField = false;
    std::unique_ptr<SingleEntityScreenContext> m_screenContext;
};
