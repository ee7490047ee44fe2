#include "models/goal_enums.h"

GoalStatus goalStatusFromWire(const std::optional<QString>& text)
{
    if (!text) {
        return GoalStatus::pending;
    }
    const QString wire = text->toLower();
    if (wire == u"off_pace" || wire == u"off-pace") {
        return GoalStatus::offPace;
    }
    if (wire == u"on_pace" || wire == u"on-pace") {
        return GoalStatus::onPace;
    }
    if (wire == u"active") {
        return GoalStatus::active;
    }
    if (wire == u"achieved") {
        return GoalStatus::achieved;
    }
    if (wire == u"abandoned") {
        return GoalStatus::abandoned;
    }
    return GoalStatus::pending;
}

GoalHorizonKind goalHorizonKindFromWire(const std::optional<QString>& text)
{
    if (!text) {
        return GoalHorizonKind::ongoing;
    }
    const QString wire = text->toLower();
    if (wire == u"window") {
        return GoalHorizonKind::window;
    }
    if (wire == u"lifespan_of_anchor" || wire == u"lifespan-of-anchor") {
        return GoalHorizonKind::lifespanOfAnchor;
    }
    return GoalHorizonKind::ongoing;
}

GoalTargetKind goalTargetKindFromWire(const std::optional<QString>& text)
{
    return text && text->toLower() == u"qualitative" ? GoalTargetKind::qualitative
                                                     : GoalTargetKind::numeric;
}

GoalMetricDirection goalMetricDirectionFromWire(const std::optional<QString>& text)
{
    if (!text) {
        return GoalMetricDirection::higherIsBetter;
    }
    const QString wire = text->toLower();
    if (wire == u"lower_is_better" || wire == u"lower-is-better") {
        return GoalMetricDirection::lowerIsBetter;
    }
    return GoalMetricDirection::higherIsBetter;
}

QString goalStatusWire(GoalStatus value)
{
    switch (value) {
    case GoalStatus::pending:
        return QStringLiteral("pending");
    case GoalStatus::active:
        return QStringLiteral("active");
    case GoalStatus::offPace:
        return QStringLiteral("off_pace");
    case GoalStatus::onPace:
        return QStringLiteral("on_pace");
    case GoalStatus::achieved:
        return QStringLiteral("achieved");
    case GoalStatus::abandoned:
        return QStringLiteral("abandoned");
    }
    return QStringLiteral("pending");
}

QString goalHorizonKindWire(GoalHorizonKind value)
{
    switch (value) {
    case GoalHorizonKind::window:
        return QStringLiteral("window");
    case GoalHorizonKind::ongoing:
        return QStringLiteral("ongoing");
    case GoalHorizonKind::lifespanOfAnchor:
        return QStringLiteral("lifespan_of_anchor");
    }
    return QStringLiteral("ongoing");
}

QString goalTargetKindWire(GoalTargetKind value)
{
    return value == GoalTargetKind::qualitative ? QStringLiteral("qualitative")
                                                : QStringLiteral("numeric");
}

QString goalMetricDirectionWire(GoalMetricDirection value)
{
    return value == GoalMetricDirection::lowerIsBetter ? QStringLiteral("lower_is_better")
                                                       : QStringLiteral("higher_is_better");
}

QString enumText(GoalStatus value)
{
    switch (value) {
    case GoalStatus::pending:
        return QStringLiteral("GoalStatus.pending");
    case GoalStatus::active:
        return QStringLiteral("GoalStatus.active");
    case GoalStatus::offPace:
        return QStringLiteral("GoalStatus.offPace");
    case GoalStatus::onPace:
        return QStringLiteral("GoalStatus.onPace");
    case GoalStatus::achieved:
        return QStringLiteral("GoalStatus.achieved");
    case GoalStatus::abandoned:
        return QStringLiteral("GoalStatus.abandoned");
    }
    return QStringLiteral("GoalStatus.pending");
}

QString enumText(GoalHorizonKind value)
{
    switch (value) {
    case GoalHorizonKind::window:
        return QStringLiteral("GoalHorizonKind.window");
    case GoalHorizonKind::ongoing:
        return QStringLiteral("GoalHorizonKind.ongoing");
    case GoalHorizonKind::lifespanOfAnchor:
        return QStringLiteral("GoalHorizonKind.lifespanOfAnchor");
    }
    return QStringLiteral("GoalHorizonKind.ongoing");
}

QString enumText(GoalTargetKind value)
{
    return value == GoalTargetKind::qualitative ? QStringLiteral("GoalTargetKind.qualitative")
                                                : QStringLiteral("GoalTargetKind.numeric");
}

QString enumText(GoalMetricDirection value)
{
    return value == GoalMetricDirection::lowerIsBetter
               ? QStringLiteral("GoalMetricDirection.lowerIsBetter")
               : QStringLiteral("GoalMetricDirection.higherIsBetter");
}
