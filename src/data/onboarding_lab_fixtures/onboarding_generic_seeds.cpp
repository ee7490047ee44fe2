#include "data/onboarding_lab_fixtures/onboarding_demo_seeds.h"

#include "data/onboarding_lab_fixtures/onboarding_seed_parts.h"
#include "data/persona_catalogue.h"

using Json = nlohmann::ordered_json;

namespace {

// The words the generic template is filled with for one profession type.
struct GenericSeedWords {
    std::string lower;
    std::string identityName;
    Json roleLabel;
};

GenericSeedWords genericSeedWords(const QString& professionType)
{
    const PersonaRole* role = findRoleByProfessionType(professionType);
    if (!role) {
        return {"your work", "You", nullptr};
    }
    const QString label = role->label;
    return {label.toLower().toStdString(), label.toStdString(), label.toStdString()};
}

Json genericCadenceOptions()
{
    return Json::array({{{"label", "Every hour"}, {"value", 60}},
                        {{"label", "Every 6 hours"}, {"value", 360}},
                        {{"label", "Once a day"}, {"value", 1440}}});
}

Json genericLocations(const QString& professionType)
{
    if (!isBusinessPersona(professionType)) {
        return Json::array();
    }
    Json locations = Json::array();
    locations.push_back({{"id", "location-1"},
                         {"name", "Main location"},
                         {"address", "1 Market Street"},
                         {"isPrimary", true}});
    if (professionType != QLatin1String("POULTRY_FARMER")) {
        locations.push_back({{"id", "location-2"},
                             {"name", "Second location"},
                             {"address", "22 Commerce Road"},
                             {"isPrimary", false}});
    }
    return locations;
}

Json genericResearchSubstep(const char* id, const char* title, const char* description,
                            const std::string& findings, Json candidates)
{
    return {{"id", id},
            {"title", title},
            {"description", description},
            {"findings", findings},
            {"candidates", std::move(candidates)}};
}

} // namespace

OnboardingDemoSeed genericFixtureFor(const QString& professionType)
{
    const GenericSeedWords words = genericSeedWords(professionType);
    const std::string& label = words.lower;
    Json seed = Json::object();
    seed["footprintLocations"] = genericLocations(professionType);
    seed["subjects"] = Json::array({{{"id", "subject-1"},
                                     {"label", "Your closest competitor"},
                                     {"kind", "competitor"},
                                     {"picked", true}},
                                    {{"id", "subject-2"},
                                     {"label", "The topic you post about most"},
                                     {"kind", "topic"},
                                     {"picked", true}},
                                    {{"id", "subject-3"},
                                     {"label", "A person you keep an eye on"},
                                     {"kind", "person"},
                                     {"picked", true}}});
    seed["competitors"] =
        Json::array({{{"id", "competitor-1"},
                      {"name", "Rival One"},
                      {"handle", "@rivalone"},
                      {"angle", "The most-cited comparison when people talk about " + label + "."},
                      {"picked", true}},
                     {{"id", "competitor-2"},
                      {"name", "Rival Two"},
                      {"handle", "@rivaltwo"},
                      {"angle", "A secondary comparison that comes up now and then."},
                      {"picked", true}},
                     {{"id", "competitor-3"},
                      {"name", "Rival Three"},
                      {"handle", "@rivalthree"},
                      {"angle", "A smaller, less frequent mention."},
                      {"picked", false}}});
    seed["importantDates"] = Json::array({{{"id", "date-1"},
                                           {"label", "Your next big launch"},
                                           {"date", isoDateDaysFromNow(30).toStdString()},
                                           {"picked", true}},
                                          {{"id", "date-2"},
                                           {"label", "An anniversary worth marking"},
                                           {"date", isoDateDaysFromNow(90).toStdString()},
                                           {"picked", true}}});
    seed["goals"] = Json::array(
        {{{"goalId", "goal-watch-1"},
          {"title", "Catch anything people say about " + label + " before it spreads"},
          {"nlIntent", "Watch for mentions of " + label + " and flag the ones that matter."},
          {"metric", "mentions caught"},
          {"rationale", "You said you hate hearing about a problem after everyone else."},
          {"lane", "WATCH"},
          {"picked", true}},
         {{"goalId", "goal-watch-2"},
          {"title", "Know what your competitors do every week"},
          {"nlIntent", "Watch competitor activity and summarize it weekly."},
          {"metric", "competitor moves tracked"},
          {"rationale", "You said you want to stop finding out about rivals' moves too late."},
          {"lane", "WATCH"},
          {"picked", true}},
         {{"goalId", "goal-machinery-1"},
          {"title", "Reply to messages in your voice without a backlog"},
          {"nlIntent", "Draft replies to waiting messages in my voice for me to approve."},
          {"metric", "drafts prepared"},
          {"rationale", "You said the inbox piling up costs you the most time."},
          {"lane", "MACHINERY"},
          {"picked", true}},
         {{"goalId", "goal-machinery-2"},
          {"title", "Keep a weekly content plan moving"},
          {"nlIntent", "Draft this week's posts and queue them for my review."},
          {"metric", "drafts queued"},
          {"rationale", "You said posting slips whenever the week gets busy."},
          {"lane", "MACHINERY"},
          {"picked", true}}});
    seed["connectionPlanRows"] = {
        {"connected",
         Json::array(
             {{{"provider", "twitter"},
               {"displayName", "X (Twitter)"},
               {"why", "Already connected. I am reading what people say about " + label + " here."},
               {"forGoalIds", Json::array({"goal-watch-1"})},
               {"maturity", "shipped"}}})},
        {"needed",
         Json::array({{{"provider", "linkedin"},
                       {"displayName", "LinkedIn"},
                       {"why", "I need this to watch what your competitors post."},
                       {"forGoalIds", Json::array({"goal-watch-2"})},
                       {"maturity", "shipped"}},
                      {{"provider", "gmail"},
                       {"displayName", "Gmail"},
                       {"why", "I need this to draft replies to the messages waiting for you."},
                       {"forGoalIds", Json::array({"goal-machinery-1"})},
                       {"maturity", "shipped"}}})},
        {"optional", Json::array({{{"provider", "instagram"},
                                   {"displayName", "Instagram"},
                                   {"why", "I can watch the comments there as well."},
                                   {"forGoalIds", Json::array()},
                                   {"maturity", "shipped"}}})}};
    seed["watchSections"] = Json::array(
        {{{"key", "news"},
          {"title", "News about you"},
          {"kind", "news"},
          {"rows", Json::array({{{"candidateId", "watch-news-1"},
                                 {"label", "Stories mentioning " + label},
                                 {"identifier", label},
                                 {"rationale", "I read the news so you hear about a story first."},
                                 {"defaultCadenceMinutes", 360},
                                 {"cadenceOptions", genericCadenceOptions()},
                                 {"forGoalIds", Json::array({"goal-watch-1"})}}})}},
         {{"key", "twitter"},
          {"title", "What people say on X"},
          {"kind", "twitter"},
          {"rows",
           Json::array({{{"candidateId", "watch-twitter-1"},
                         {"label", "Mentions of @yourhandle"},
                         {"identifier", "@yourhandle"},
                         {"rationale", "I read your mentions as they arrive."},
                         {"defaultCadenceMinutes", 0},
                         {"cadenceOptions", Json::array()},
                         {"forGoalIds", Json::array({"goal-watch-1", "goal-watch-2"})}}})}}});
    seed["planSheets"] = OnboardingSeedParts::planSheets(60, "Friendly and direct",
                                                         Json::array({"goal-machinery-2"}), 1, 2, 3,
                                                         {}, Json::array(), {});
    seed["rulesFlag"] =
        Json::array({{{"key", "urgent-mention"},
                      {"condition", "Someone influential mentions " + label + " negatively"},
                      {"matters", "critical"},
                      {"streams", Json::array({"twitter", "news"})},
                      {"action", "Flag it for you right away."},
                      {"selected", true}},
                     {{"key", "competitor-move"},
                      {"condition", "A competitor ships something new"},
                      {"matters", "important"},
                      {"streams", Json::array({"news", "linkedin"})},
                      {"action", "Bring it to your morning note."},
                      {"selected", true}},
                     {{"key", "routine-mention"},
                      {"condition", "A routine mention with nothing to act on"},
                      {"matters", "routine"},
                      {"streams", Json::array({"twitter"})},
                      {"action", "Log it quietly, no need to flag."},
                      {"selected", true}}});
    seed["rulesSkip"] = Json::array({{{"key", "spam-mentions"},
                                      {"condition", "Spam or bot replies"},
                                      {"streams", Json::array({"twitter"})},
                                      {"selected", true}}});
    seed["rulesJudgeText"] =
        "When in doubt, I lean toward flagging things for you rather than staying quiet.";
    seed["rulesFloorLabels"] =
        Json::array({"Never miss a critical mention", "Never send without your approval"});
    seed["personaConnections"] =
        Json::array({{{"provider", "twitter"},
                      {"recommended", true},
                      {"rationale", "Most of the conversation about " + label + " happens here."},
                      {"requirement", "required"}},
                     {{"provider", "linkedin"},
                      {"recommended", true},
                      {"rationale", "I can follow what your peers and rivals post here."},
                      {"requirement", "optional"}},
                     {{"provider", "gmail"},
                      {"recommended", false},
                      {"rationale", "I can draft replies to the mail waiting for you."},
                      {"requirement", "optional"}}});
    seed["researchSubsteps"] = Json::array(
        {genericResearchSubstep(
             "personal_background", "Your background", "What I found about your history.",
             "Been active in the " + label +
                 " space for a while, with a consistent presence across your channels.",
             Json::array({"You have been in the " + label + " space for a while",
                          "Your presence is consistent across your channels",
                          "People recognise your name in " + label})),
         genericResearchSubstep(
             "recent_activity", "Recent activity", "What you have been posting and saying.",
             "You post steadily, and engagement on your posts has been picking up.",
             Json::array({"You post steadily", "Engagement on your posts is picking up",
                          "Your recent posts drew more replies than before"})),
         genericResearchSubstep(
             "competitive_landscape", "Who you compete with", "Who else is in your space.",
             "Rival One and Rival Two are the comparisons people make most often.",
             Json::array({"Rival One is the most-cited comparison",
                          "Rival Two comes up as a secondary comparison",
                          "Rival Three is mentioned now and then"})),
         genericResearchSubstep(
             "audience", "Who follows you", "What I could tell about your audience.",
             "Your audience is engaged and keeps coming back to your posts.",
             Json::array({"Your audience is engaged", "Many of your followers come back often",
                          "Your replies come from a loyal core"}))});
    seed["ingestionRows"] = Json::array({{{"connector", "twitter"},
                                          {"state", "done"},
                                          {"count", 42},
                                          {"label", "Read 42 recent posts"}},
                                         {{"connector", "news"},
                                          {"state", "done"},
                                          {"count", 15},
                                          {"label", "Read 15 recent articles"}}});
    seed["identityHint"] = {
        {"name", words.identityName},
        {"handles", Json::array({{{"platform", "twitter"}, {"handle", "@yourhandle"}}})},
        {"website", nullptr},
        {"roleLabel", words.roleLabel}};
    return seed;
}

OnboardingDemoSeed genericNewFlowFixtureFor(const QString& professionType)
{
    const GenericSeedWords words = genericSeedWords(professionType);
    const std::string& label = words.lower;
    Json seed = Json::object();
    seed["trackingSections"] = Json::array(
        {{{"key", "news"},
          {"title", "Tracking News"},
          {"helpsWithGoalIds", Json::array({"goal-watch-1"})},
          {"helpsWithLine", "Helps you hear about a story before it spreads."},
          {"connectMode", "single"},
          {"connectProviders",
           Json::array({{{"provider", "news"}, {"displayName", "News"}, {"connected", false}}})},
          {"rows", Json::array({{{"rowId", "track-news-1"},
                                 {"source", "Stories mentioning " + label},
                                 {"identifier", label},
                                 {"cadenceMinutes", 360},
                                 {"cadenceOptions", genericCadenceOptions()},
                                 {"why", "I read the news so you hear about a story first."}}})}},
         {{"key", "twitter"},
          {"title", "Tracking X"},
          {"helpsWithGoalIds", Json::array({"goal-watch-1", "goal-watch-2"})},
          {"helpsWithLine", "Helps you catch mentions and replies as they land."},
          {"connectMode", "single"},
          {"connectProviders",
           Json::array(
               {{{"provider", "twitter"}, {"displayName", "X (Twitter)"}, {"connected", true}}})},
          {"rows", Json::array({{{"rowId", "track-twitter-1"},
                                 {"source", "Mentions of @yourhandle"},
                                 {"identifier", "@yourhandle"},
                                 {"cadenceMinutes", nullptr},
                                 {"cadenceOptions", Json::array()},
                                 {"why", "I read your mentions as they arrive."}}})}},
         {{"key", "dates"},
          {"title", "Important dates"},
          {"helpsWithGoalIds", Json::array()},
          {"helpsWithLine", "Helps you prepare for the moments that matter."},
          {"rows", Json::array({{{"rowId", "track-date-1"},
                                 {"title", "Your next big launch"},
                                 {"date", isoDateDaysFromNow(30).toStdString()},
                                 {"recurrence", "one-time"},
                                 {"why", "I remind you ahead so nothing sneaks up on you."}}})}}});
    seed["trackingCatalog"] =
        Json::array({{{"key", "calendar"},
                      {"title", "Your calendar"},
                      {"line", "I can catch the events on your calendar and prepare you for them."},
                      {"mode", "connect"}}});
    seed["decisionGroups"] = Json::array(
        {{{"key", "self"},
          {"title", "About you"},
          {"rows",
           Json::array({{{"rowKey", "decision-self-critical-mention"},
                         {"condition", "Someone influential mentions " + label + " negatively"},
                         {"severity", "critical"},
                         {"streams", Json::array({"X", "News"})},
                         {"actions", Json::array({"Flag it for you right away."})}},
                        {{"rowKey", "decision-self-routine-mention"},
                         {"condition", "A routine mention with nothing to act on"},
                         {"severity", "routine"},
                         {"streams", Json::array({"X"})},
                         {"actions", Json::array({"Log it quietly, no need to flag."})}}})}}});
    seed["decisionsFloorLabel"] = "I will always";
    seed["decisionsFloorItems"] =
        Json::array({"Never miss a critical mention", "Never send without your approval"});
    seed["decisionsJudgeText"] =
        "When in doubt, I lean toward flagging things for you rather than staying quiet.";
    return seed;
}
