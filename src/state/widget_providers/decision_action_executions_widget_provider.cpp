#include "state/widget_providers/decision_action_executions_widget_provider.h"

#include <nlohmann/json.hpp>

DecisionActionExecutionsWidgetProvider::DecisionActionExecutionsWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("mandate_executions"), 11,
                           QStringLiteral("DecisionActionExecutionsProvider"))
{
}

HomeWidget
DecisionActionExecutionsWidgetProvider::buildCard(const nlohmann::ordered_json& data) const
{
    const qint64 executions = ModuleRead::count(data, "executionsCount");
    HomeWidget::Fields fields = baseFields(QStringLiteral("mandate_executions_recent"), data);
    fields.title = QStringLiteral("Engine Activity");
    fields.subtitle = executions == 0 ? QStringLiteral("No engine activity in the last 24h")
                                      : ModuleRead::counted(executions, QStringLiteral("execution"),
                                                            QStringLiteral("executions")) +
                                            QStringLiteral(" in the last 24h");
    fields.color = WidgetColors::blue;
    fields.icon = WidgetGlyphs::briefcase;
    fields.iconAsset = QStringLiteral("assets/icons/automated.svg");
    fields.actionLabel = QStringLiteral("View All");
    fields.actionRoute = QStringLiteral("/content");
    return HomeWidget(std::move(fields));
}
