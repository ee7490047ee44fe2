#include "state/widget_providers/sequence_cohort_pulse_widget_provider.h"

#include <nlohmann/json.hpp>

SequenceCohortPulseWidgetProvider::SequenceCohortPulseWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("sequence_cohort_pulse"), 15,
                           QStringLiteral("SequenceCohortPulseWidgetProvider"))
{
}

HomeWidget SequenceCohortPulseWidgetProvider::buildCard(const nlohmann::ordered_json& data) const
{
    const qint64 stalled = ModuleRead::count(data, "stalledCount");
    const qint64 needYou = ModuleRead::count(data, "needYouCount");
    const qint64 running = ModuleRead::count(data, "stillRunningCount");
    const qint64 total = ModuleRead::count(data, "totalInBatch");
    QString subtitle;
    if (stalled > 0) {
        subtitle =
            ModuleRead::counted(stalled, QStringLiteral("has been waiting a long time for you"),
                                QStringLiteral("have been waiting a long time for you"));
    } else if (needYou > 0) {
        subtitle = ModuleRead::counted(needYou, QStringLiteral("needs your go-ahead"),
                                       QStringLiteral("need your go-ahead"));
    } else if (running > 0) {
        subtitle = QString::number(running) + QStringLiteral(" still running");
    } else if (total > 0) {
        subtitle = QStringLiteral("All done");
    } else {
        subtitle = QStringLiteral("Nothing running yet");
    }
    HomeWidget::Fields fields = baseFields(QStringLiteral("sequence_cohort_pulse"), data);
    fields.title = QStringLiteral("Batch progress");
    fields.subtitle = subtitle;
    fields.priority = stalled > 0 || needYou > 0 ? WidgetPriority::high : WidgetPriority::medium;
    fields.icon = WidgetGlyphs::alarmClock;
    return HomeWidget(std::move(fields));
}
