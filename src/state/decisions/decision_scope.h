#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the client understands of a standing rule's scope tags ("boundTo"): the key tables, the
// chip labels that sum a scope up, the picker's model (the scope turned into a mode with its
// selections and back) and the list page's scope filters. Pure; any tag list is accepted.
namespace DecisionScope {

struct KeyLabel {
    QString key;
    QString label;
};

// In display order.
[[nodiscard]] const QList<KeyLabel>& messageChannels();
[[nodiscard]] const QList<KeyLabel>& replyPlatforms();
// Keys with their display names.
[[nodiscard]] const QList<KeyLabel>& trackingPipelines();
[[nodiscard]] const QList<KeyLabel>& businessVendors();

// One label per chip, never empty: "Everywhere", "Every message channel", "News",
// "Twitter (filtered out)", "HubSpot", "2 people or topics", humanised unknown tags...
[[nodiscard]] QStringList chipLabels(const QStringList& tags);

enum class Mode { everywhere, messaging, engagement, tracking, business, subject };

// The picker's state: the scope classified when it opens, then changed by the user. Every
// category keeps its selection when the mode changes; only the selected mode is written.
class PickerModel final {
public:
    explicit PickerModel(QStringList initialTags);

    [[nodiscard]] Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }

    [[nodiscard]] const QStringList& messagingChannels() const { return m_messaging; }
    [[nodiscard]] const QStringList& engagementPlatforms() const { return m_engagement; }
    [[nodiscard]] const QStringList& trackingPipelines() const { return m_tracking; }
    [[nodiscard]] const QStringList& businessVendors() const { return m_business; }
    [[nodiscard]] const QStringList& subjectIds() const { return m_subjects; }
    [[nodiscard]] const QStringList& unknownTags() const { return m_unknown; }
    [[nodiscard]] bool trackingEverything() const { return m_trackingEverything; }
    [[nodiscard]] bool trackingKeep() const { return m_trackingKeep; }

    // Adds the key to its mode's selection, or takes it out.
    void toggleMessagingChannel(const QString& key);
    void toggleEngagementPlatform(const QString& key);
    void toggleTrackingPipeline(const QString& key);
    void toggleBusinessVendor(const QString& key);
    void toggleSubject(const QString& id);
    // Checking it empties the pipeline selection.
    void setTrackingEverything(bool everything);
    void setTrackingKeep(bool keep) { m_trackingKeep = keep; }

    [[nodiscard]] bool canSave() const;
    // The scope the current mode and selection write, unknown tags appended unchanged.
    [[nodiscard]] QStringList computeBoundTo() const;
    // The new scope, or nothing when it holds the same tags as the opening scope (as a set).
    [[nodiscard]] std::optional<QStringList> submit() const;
    // What saving in the current mode would drop of the categories the scope held.
    [[nodiscard]] QStringList droppedCategoryLabels() const;
    // "Saving will remove: a, b." or empty.
    [[nodiscard]] QString droppedWarning() const;

private:
    QStringList m_initial;
    Mode m_mode = Mode::everywhere;
    QStringList m_messaging;
    QStringList m_engagement;
    QStringList m_tracking;
    QStringList m_business;
    QStringList m_subjects;
    QStringList m_unknown;
    bool m_trackingEverything = false;
    bool m_trackingKeep = true;
    bool m_hadMessaging = false;
    bool m_hadEngagement = false;
    bool m_hadTracking = false;
    bool m_hadBusiness = false;
    bool m_hadSubject = false;
};

// One option of the list page's scope pill. The first option has no key and no test.
struct FilterOption {
    std::optional<QString> key;
    QString label;
    std::function<bool(const QStringList& tags)> matches;
};

// The 21 options in pill order, built once.
[[nodiscard]] const QList<FilterOption>& filterOptions();
// The option with this key, or null (also for no key).
[[nodiscard]] const FilterOption* filterOption(const std::optional<QString>& key);
// The pill's label: the option's, else "All places".
[[nodiscard]] QString filterLabel(const std::optional<QString>& key);

} // namespace DecisionScope
