#pragma once

#include "data/onboarding_lab_fixtures/onboarding_demo_seeds.h"

#include <string>

// Builders of the entries the detailed sample personas share in shape. Each returns a new value.
namespace OnboardingSeedParts {

using Json = nlohmann::ordered_json;

// An ISO time stamp so many days ahead.
[[nodiscard]] Json daysAhead(int days);
// Cadence options from minutes (60 "Every hour", 180 "Every 3 hours", 360 "Every 6 hours",
// 1440 "Once a day").
[[nodiscard]] Json cadences(std::initializer_list<int> minutes);
[[nodiscard]] Json texts(std::initializer_list<const char*> items);

[[nodiscard]] Json subject(const std::string& id, const std::string& label, const char* kind);
[[nodiscard]] Json competitor(const std::string& id, const std::string& name,
                              const std::string& handle, const std::string& angle, bool picked);
[[nodiscard]] Json importantDate(const std::string& id, const std::string& label, int days);
[[nodiscard]] Json goal(const std::string& goalId, const std::string& title,
                        const std::string& intent, const std::string& metric,
                        const std::string& rationale);
[[nodiscard]] Json connectionRow(const char* provider, const char* displayName,
                                 const std::string& why, Json goalIds);
[[nodiscard]] Json watchSection(const char* key, const std::string& title, const char* kind,
                                Json row);
[[nodiscard]] Json watchRow(const std::string& candidateId, const std::string& label,
                            const std::string& identifier, const std::string& rationale,
                            int cadence, Json options, Json goalIds);
// The reply sheet for goal-machinery-1 and the content plan with its one question (none when
// question is empty).
[[nodiscard]] Json planSheets(int replyWindow, const char* tone, Json contentGoalIds, int step1,
                              int step2, int step3, const std::string& question, Json options,
                              const std::string& answer);
[[nodiscard]] Json flagRule(const char* key, const std::string& condition, const char* matters,
                            Json streams, const char* action);
[[nodiscard]] Json skipRule(const char* key, const std::string& condition, Json streams);
[[nodiscard]] Json personaConnection(const char* provider, bool recommended,
                                     const std::string& rationale, const char* requirement);
// The four research substeps with their fixed ids, titles and descriptions.
[[nodiscard]] Json researchSubsteps(const std::string& background, Json backgroundClaims,
                                    const std::string& activity, Json activityClaims,
                                    const std::string& landscape, Json landscapeClaims,
                                    const std::string& audience, Json audienceClaims);
[[nodiscard]] Json ingestionRow(const char* connector, int count, const std::string& what);
[[nodiscard]] Json trackingSection(const char* key, const std::string& title, Json goalIds,
                                   const std::string& line, Json connect, Json rows);
// connectMode "single" with one provider.
[[nodiscard]] Json singleConnect(const char* provider, const char* displayName, bool connected);
[[nodiscard]] Json trackRow(const std::string& rowId, const std::string& source, Json identifier,
                            Json cadence, Json options, const std::string& why);
[[nodiscard]] Json dateRow(const std::string& rowId, const std::string& title, int days,
                           const char* recurrence, const std::string& why);
[[nodiscard]] Json catalogEntry(const char* key, const char* title, const std::string& line);
[[nodiscard]] Json decisionGroup(const char* key, const std::string& title, Json rows);
[[nodiscard]] Json decisionRow(const std::string& rowKey, const std::string& condition,
                               const char* severity, Json streams, Json actions);

} // namespace OnboardingSeedParts
